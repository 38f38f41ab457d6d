// The texts a save shows: why a file could not be written, and where an
// unfinished save left the text it was writing.
#pragma once

#include <string>
#include <vector>

#include "platform/FileSave.h"
#include "platform/SaveCopies.h"

// "Cannot Create File: " and the path, then on lines of their own the
// system's reason, when there is one, and where the new text is kept.
std::string CannotCreateFileMessage(const std::string& path, const SaveFailure& failure);

// Names the copies an unfinished save of path left beside it (or in the
// user's private folder for copies), one a line, each with whether it holds
// the whole text; "" when there are none.
std::string CopiesLeftMessage(const std::string& path, const std::vector<LeftCopy>& copies);
