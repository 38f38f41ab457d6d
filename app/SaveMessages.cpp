#include "app/SaveMessages.h"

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
    std::string text = "An unfinished Save of " + path + " left its new text beside it:";
    for (const LeftCopy& copy : copies)
        text += "\n" + copy.path + (copy.whole ? " (whole)" : " (not whole)");
    return text;
}
