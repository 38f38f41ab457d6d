// Where the pictures named in form records are found. Record names may come
// with another system's backslash folders and in another letter case than
// the file on disk; only the file name part counts, and it is looked for in
// one folder: exactly first, then without regard to letter case. Paths are
// never upper- or lower-cased.
#pragma once

#include <string>

// The picture data folder: the program folder (case kept) plus "DATAF/".
std::string GetDataFolder();

// The text after the last '\' or '/' of a record's picture name; this also
// keeps "..\" and "../" from leaving the folder it is looked up in.
std::string PictureFileName(const std::string& recordName);

// The path of the picture `name` (a plain file name) in `folder` (empty or
// ending in '/'): folder + name when that file exists, else the entry of the
// folder whose name equals `name` without regard to ASCII letter case, the
// first in byte order when several do; empty when there is none.
std::string FindPictureFile(const std::string& folder, const std::string& name);
