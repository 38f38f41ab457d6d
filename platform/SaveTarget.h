// The file a save of a path writes: the end of the path's chain of symbolic
// links, followed as a save follows them. A save and the start-up tidy of the
// copies a save leaves both go through here, so that the copies are looked
// for where they were written.
#pragma once

#include <string>

// The path a chain of symbolic links ends at, also when its target does not
// exist (a save then creates the target); path itself when it is no link.
// As the kernel's protection of shared folders does, a link in a folder that
// is sticky and writable by everyone (as /tmp is) is followed only when it is
// the user's own or the folder owner's: another user's link there could
// point the text anywhere. False for a loop of links, and for a link that is
// not followed (reason then says so).
bool FindSaveTarget(const std::string& path, std::string& target, std::string& reason);

// The file a save of path writes; path itself where a save writes nothing
// (a loop of links, a link it does not follow).
std::string SaveTargetOf(const std::string& path);
