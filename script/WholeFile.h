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
// ReadWholeFile for a regular file only (symbolic links followed): false for
// a folder, a device, a pipe or a socket, whose reading may wait for a
// writer or never end, and which a later save would replace.
bool ReadRegularFile(const std::string& path, std::string& contents);
// Replaces the file's contents, or creates it. The text goes to a new file
// in the same folder first, which is renamed over the old one only once all
// of it was written: a full disk or any other failure leaves the old file
// as it was, removes the new one and returns false. A symbolic link is
// followed, and the new file takes the old one's permissions. A file that
// the user may not write (write-protected, or on a read-only disk) is left
// alone, and the result is false.
bool WriteWholeFile(const std::string& path, const std::string& contents);
