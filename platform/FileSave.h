// Saving a whole file (a script, the configuration) through the operating
// system's file calls, so that a save keeps what the file was: its owner,
// permissions, access-control entries, group and hard links, and never lets
// anyone else read the text while it is written.
#pragma once

#include <sys/types.h>

#include <string>

// Why a save did not happen, beyond the path it could not write.
struct SaveFailure {
    // What the system said when it refused the file or the text
    // ("Permission denied", "Is a directory", "No such file or directory",
    // "File too large", "No space left on device"), "Not a regular file" for
    // a pipe, a device or a socket, or that a link is not followed.
    std::string reason;
    // The whole copy that holds the new text when even putting the old text
    // back into the file failed; empty in every other case.
    std::string newTextKeptIn;
};

// Replaces the file's contents, or creates it; true once path holds
// contents. A symbolic link is followed, also to a target that does not
// exist yet, which is then created; but, as the kernel's protection of
// shared folders does, a link in a folder that is sticky and writable by
// everyone (as /tmp is) is followed only when it is the user's own or the
// folder owner's: another user's link there could point the text anywhere
// (platform/SaveTarget.h).
//
// Only a regular file is replaced: a folder, a pipe, a device or a socket is
// refused without being opened, and so is a file the user may not write
// (on a read-only disk, or write-protected: one whose permissions let no one
// write is refused even to root). The new text goes to a copy beside the old
// file (platform/SaveCopies.h), which is given the old file's owner and
// group before any text goes into it and stays readable by its owner alone
// until all of it is on the disk, so that no one else can open, or lock, a
// copy an interrupted save leaves; then it takes the old file's
// access-control entries and permissions and is renamed over the old file.
// A new file's copy takes the permissions a file created there gets only
// then, too. No step needs a name beside the file to stay free: whatever
// another user puts there, the copy takes another name. A full disk or any
// other failure leaves the old file as it was and nothing beside it.
//
// A file with more than one name (hard links), one whose owner or group the
// new file cannot take on, or one the user may write in a folder the user
// may not (no copy can be made beside it), is written into instead, so that
// every name keeps the file as it was: the new text is first put whole on
// the disk in a copy beside it, or, where the folder refuses that copy, in
// the user's private folder for copies (platform/PrivateCopyFolder.h), where
// the next start or Open looks too; then it is written into the file. When that write fails, the old
// text is put back; when even that fails, the copy is kept and named in
// failure->newTextKeptIn.
bool WriteWholeFile(const std::string& path, const std::string& contents, SaveFailure* failure = nullptr);

// Makes a write beyond the process's file-size limit fail with "File too
// large" instead of ending the process by the limit's signal (SIGXFSZ), so
// that a save under such a limit is refused like one on a full disk. The
// programs the process starts get the signal's default disposition. The
// program calls it first thing.
void LetWritesFailAtTheFileSizeLimit();

// The call that writes bytes at an offset into a file (pwrite); a test puts
// a failing one in its place to see what a save does when a write fails.
extern ssize_t (*SaveWriteCall)(int fd, const void* data, size_t size, off_t offset);
