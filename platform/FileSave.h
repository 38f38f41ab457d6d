// Saving a whole file (a script, the configuration) through the operating
// system's file calls, so that a save keeps what the file was: its owner,
// permissions, access-control entries, group and hard links, and never lets
// anyone else read the text while it is written.
#pragma once

#include <string>

// Replaces the file's contents, or creates it; true once path holds
// contents. A symbolic link is followed, also to a target that does not
// exist yet, which is then created.
//
// Only a regular file is replaced: a folder, a pipe, a device or a socket is
// refused without being opened, and so is a file the user may not write
// (write-protected, or on a read-only disk). The new text goes to a new file
// beside the old one (a short name, so that every name the system allows can
// be saved), which is created readable by its owner alone and is given the
// old file's group, access-control entries and permissions before any text
// goes into it; once all of it is on the disk it is renamed over the old
// file. A full disk or any other failure leaves the old file as it was.
//
// A file with more than one name (hard links), or one whose owner the new
// file cannot take on, is written into instead, so that every name keeps
// the file: the new text is first put safely on the disk beside it, then
// written into the file. When that write fails, the old text is put back.
// When even that fails, the copy beside it is kept and newTextKeptIn (when
// given) receives its path; it is empty in every other case.
bool WriteWholeFile(const std::string& path, const std::string& contents, std::string* newTextKeptIn = nullptr);
