// The copies a save writes beside a file before the file itself changes.
//
// A copy is named after the file: its name, "~new-" and six random letters
// or digits ("report.QVX~new-k3Xa9Q"), so that one an interrupted save left
// behind shows what it belongs to. While the text goes in, the name ends in
// ".part" as well; that ending goes once the whole text is on the disk. The
// file is not touched while a ".part" copy of its save exists, so a save cut
// short (the program killed, the power gone) leaves either the file as it
// was beside a ".part" copy, or a whole copy of the new text.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Creates a new ".part" copy beside target with mode (the umask applies),
// open for writing and locked while it is open, so that no other program
// takes it for one left behind; its path goes to partPath. -1 when none can
// be created.
int CreateCopyBeside(const std::string& target, mode_t mode, std::string& partPath);

// The name a ".part" copy takes once its whole text is on the disk.
std::string WholeCopyPath(const std::string& partPath);

struct LeftCopy {
    std::string path;
    bool whole = false;
};

// The copies beside path that an unfinished save left and that hold text
// found nowhere else; fileText is the file's own. The others are removed so
// that they do not pile up: a whole copy whose text is the file's or that of
// a copy kept, and a ".part" copy whose text begins the file's or that of a
// copy kept. Only regular files of this user with one name are looked at,
// and none that a save still has open. Whole copies come first.
std::vector<LeftCopy> TidyCopiesLeftBeside(const std::string& path, const std::string& fileText);

// Removes every copy an unfinished save left beside path, whatever it holds:
// for a file the program writes anew each time (its configuration), none
// holds anything to keep. Copies a save still has open stay.
void RemoveCopiesLeftBeside(const std::string& path);
