#include "app/SaveMessages.h"

#include <algorithm>

#include "platform/FileHandle.h"
#include "platform/SaveTarget.h"

std::string CannotCreateFileMessage(const std::string& path, const SaveFailure& failure)
{
    std::string text = "Cannot Create File: " + path;
    if (!failure.reason.empty())
        text += "\n" + failure.reason;
    if (!failure.newTextKeptIn.empty())
        text += "\nThe new text is in " + failure.newTextKeptIn;
    return text;
}

std::string CopiesLeftMessage(const std::string& path, const std::vector<LeftCopy>& copies)
{
    if (copies.empty())
        return {};
    // A copy that a save in place kept in the user's private folder for
    // copies (the file's folder refused it) is not beside the file.
    const std::string folder = FolderOf(SaveTargetOf(path));
    const bool beside = std::all_of(copies.begin(), copies.end(),
                                    [&](const LeftCopy& copy) { return FolderOf(copy.path) == folder; });
    std::string text = "An unfinished Save of " + path + " left its new text " + (beside ? "beside it:" : "in:");
    for (const LeftCopy& copy : copies)
        text += "\n" + copy.path + (copy.whole ? " (whole)" : " (not whole)");
    return text;
}
