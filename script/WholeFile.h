// Whole-file reading and writing for the script and configuration files and
// the console driver. Failures are return values: a path that names a
// folder, a file that vanishes or a device that fails never throws.
#pragma once

#include <iosfwd>
#include <string>

// The stream's remaining bytes; false when reading failed part way.
bool ReadWholeStream(std::istream& in, std::string& contents);
// False when the file cannot be opened or read (a folder, for one);
// contents is changed only on success.
bool ReadWholeFile(const std::string& path, std::string& contents);
// False when the file cannot be created or written.
bool WriteWholeFile(const std::string& path, const std::string& contents);
