// Whole-file reading for the script and configuration files and the console
// drivers (saving them is platform/FileSave.h). Failures are return values: a
// path that names a folder, a file that vanishes, a device that fails or a
// file larger than the program reads whole never throws.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

// The largest file read whole: far beyond any script, list or form a person
// writes, and small enough that the program holds its text several times
// over (the editor, the lines, the text to save) under a tight address-space
// limit. A larger file is refused, never read into memory.
constexpr std::size_t MaxWholeFileBytes = std::size_t{16} << 20;

// The reason a file too large to read whole is refused with, as the system
// says it ("File too large").
std::string TooLargeReason();

// The stream's remaining bytes; false when reading failed part way, or when
// there are more than MaxWholeFileBytes of them (reason then gets
// TooLargeReason(); it is left alone for every other failure, whose path
// says it all).
bool ReadWholeStream(std::istream& in, std::string& contents, std::string* reason = nullptr);
// False when the file cannot be opened or read (a folder, for one), or is
// too large (see ReadWholeStream); contents is changed only on success.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string* reason = nullptr);
// ReadWholeFile for a regular file only (symbolic links followed): false for
// a folder, a device, a pipe or a socket, whose reading may wait for a
// writer or never end, and which a later save would replace.
bool ReadRegularFile(const std::string& path, std::string& contents, std::string* reason = nullptr);

// Whether the regular file at path holds exactly text, compared in pieces:
// a file of another size differs without being read, whatever its size.
enum class FileComparison { Same, Different, Unreadable };
FileComparison CompareFileWith(const std::string& path, const std::string& text);

// Reads the next line of in (without its LF) into line, holding no more
// than maxBytes of it: a longer line is TooLong, and reading stops there.
enum class LineRead { Line, End, TooLong };
LineRead ReadLineWithin(std::istream& in, std::string& line, std::size_t maxBytes);
