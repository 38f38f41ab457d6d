// Whole-file reading for the script and configuration files and the console
// driver (saving them is platform/FileSave.h). Failures are return values: a
// path that names a folder, a file that vanishes or a device that fails never
// throws.
#pragma once

#include <iosfwd>
#include <string>

// The stream's remaining bytes; false when reading failed part way.
bool ReadWholeStream(std::istream& in, std::string& contents);
// False when the file cannot be opened or read (a folder, for one);
// contents is changed only on success.
bool ReadWholeFile(const std::string& path, std::string& contents);
// ReadWholeFile for a regular file only (symbolic links followed): false for
// a folder, a device, a pipe or a socket, whose reading may wait for a
// writer or never end, and which a later save would replace.
bool ReadRegularFile(const std::string& path, std::string& contents);
