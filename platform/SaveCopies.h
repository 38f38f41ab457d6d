// The copies a save writes beside a file before the file itself changes.
//
// A copy is named after the file: its name, "~new-" and six random letters
// or digits ("report.QVX~new-k3Xa9Q"), so that one an interrupted save left
// behind shows what it belongs to. While the text goes in, the name ends in
// ".part" as well; that ending goes once the whole text is on the disk. The
// file is not touched while a ".part" copy of its save exists, so a save cut
// short (the program killed, the power gone) leaves either the file as it
// was beside a ".part" copy, or a whole copy of the new text. (On a file
// system that can neither rename without replacing nor make hard links, the
// ending stays: a ".part" copy there may hold the whole text.) A save in
// place of a file whose folder refuses the copy puts it, named the same, in
// the user's private folder for copies (platform/PrivateCopyFolder.h).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Creates a new ".part" copy beside target with mode (the umask applies),
// open for writing and locked from before anyone else could take it for one
// left behind: a name that another program locked first, or removed before
// the lock was taken, is given up for a fresh one. Its path goes to
// partPath. -1 when none can be created.
int CreateCopyBeside(const std::string& target, mode_t mode, std::string& partPath);

// CreateCopyBeside, with the copy in this user's private folder for the
// copies of files in target's folder (platform/PrivateCopyFolder.h), made
// where it is missing; the next one where the first cannot be made. For a
// save in place of a file whose own folder the user may not write.
int CreateCopyInPrivateFolder(const std::string& target, mode_t mode, std::string& partPath);

// Gives the ".part" copy at partPath the name of a whole copy, replacing
// nothing: when its own name without ".part" is taken (by anyone, with
// anything), a fresh one. On a file system that can neither rename without
// replacing nor make hard links (some FUSE file systems), the copy keeps its
// ".part" name, which is its own. The new path goes to wholePath; false,
// with errno set, when the copy cannot be renamed.
bool NameWholeCopy(const std::string& partPath, std::string& wholePath);

// The name a ".part" copy takes first once its whole text is on the disk.
std::string WholeCopyPath(const std::string& partPath);

struct LeftCopy {
    std::string path;
    bool whole = false;
};

// The copies that an unfinished save of path left and that hold text found
// nowhere else; fileText is the file's own. They are looked for where a save
// writes them: beside the file that path's symbolic links lead to, as a save
// follows them (platform/SaveTarget.h), and in the user's private folders
// for the copies of that file's folder. Copies of this user and of the
// file's owner are looked at (root's save hands its copy to the owner), and
// only regular files with one name that no save has open. The others are
// removed so that they do not pile up, where this user may have made them (a
// copy of their own, or any for root): a whole copy whose text is the
// file's or that of a copy kept, and a ".part" copy whose text begins the
// file's or that of a copy kept. A copy this user may not read is named.
// Whole copies come first. The copies are opened one at a time and compared
// in pieces, so that neither their number nor their size meets the limit of
// open files or of memory.
std::vector<LeftCopy> TidyCopiesLeftBeside(const std::string& path, const std::string& fileText);

// Removes every copy an unfinished save of path left, whatever it holds,
// where this user may have made it: for a file the program writes anew each
// time (its configuration), none holds anything to keep. Copies a save
// still has open stay.
void RemoveCopiesLeftBeside(const std::string& path);

// Test hooks, empty in the program: called right after a new copy has its
// name and before it is locked, and when the tidy has read a copy and not
// yet decided on it, so that a test can act there as another program would.
extern void (*CopyNamedHook)(const std::string& partPath);
extern void (*LeftCopyReadHook)(const std::string& copyPath);

// The rename that gives a ".part" copy its whole name without replacing
// anything (RenameNoReplace in the program); a test puts one in its place
// that fails as on a file system that has neither such renames nor hard
// links.
extern bool (*WholeNameCall)(const std::string& from, const std::string& to);
