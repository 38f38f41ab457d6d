// Where a save keeps its copy of the new text when the file's own folder
// refuses it: a file the user may write in a folder the user may not (a
// shared project folder of another user's) is written in place, and the
// copy that holds the whole new text meanwhile goes to a folder of this
// user's own, readable by the user alone. That is
// "quorvantis/save-copies/" under the user's state folder ($XDG_STATE_HOME,
// or ~/.local/state), or, where that cannot be made (a user without a home
// of their own), "quorvantis-save-copies-" and the user's number in
// /var/tmp, which also lasts from one start of the system to the next.
// Either holds one folder for each folder of files, named after a hash of
// that folder's full path. A copy there keeps the name it would have had
// beside the file (platform/SaveCopies.h), so that the copies of one file
// are told apart from those of another as beside the file, and the tidy at
// start-up and Open finds them from the file's path alone.
#pragma once

#include <string>
#include <vector>

// The private folders (each with a closing '/') for copies of files in
// target's folder, in the order a save tries them; none when target's
// folder cannot be told.
std::vector<std::string> PrivateCopyFoldersOf(const std::string& target);

// Makes folder (one of PrivateCopyFoldersOf) and the folders above it that
// are missing, each readable by this user alone. False, with errno set, when
// it cannot be made, or when it or the folder of this user's own above it
// in /var/tmp is no folder of this user's (EACCES): a copy goes nowhere
// another user could have prepared.
bool MakePrivateCopyFolder(const std::string& folder);

// Whether folder (one of PrivateCopyFoldersOf) is there and is one a save
// of this user's may have used: the tidy looks nowhere else, so that
// another user cannot show this user files of theirs as copies.
bool IsPrivateCopyFolder(const std::string& folder);
