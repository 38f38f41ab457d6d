// A message box stays within the screen whatever the number of lines of its
// message (the copies an unfinished save left are named one a line, and may
// be thousands): the box and the button that answers it can be reached, and
// every line can still be read in its details. A short message shows whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"

namespace {

std::string NumberedLines(int count)
{
    std::string text = "An unfinished Save of /tmp/a.QVX left its new text beside it:";
    for (int i = 1; i < count; ++i)
        text += "\n/tmp/a.QVX~new-" + std::to_string(100000 + i) + " (whole)";
    return text;
}

bool Within(const Rect& inner, const Rect& outer)
{
    return !inner.IsEmpty() && inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(TallMessageBoxTest, TheBoxAndItsButtonStayOnTheScreen)
{
    EnsurePlatformApplication();
    ResetServices();
    const struct {
        const char* name;
        int lines;
        bool shownWhole;
    } cases[] = {
        {"one line", 1, true},
        {"three lines", 3, true},
        {"1,500 lines", 1500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = NumberedLines(c.lines);
        ShownMessageBox shown;
        AnswerNextMessageBox(IDOK, [&](const ShownMessageBox& box) { shown = box; });
        EXPECT_EQ(ShowMessageBox(text), IDOK);
        ASSERT_FALSE(shown.screen.IsEmpty());
        EXPECT_TRUE(Within(shown.frame, shown.screen))
            << "frame " << shown.frame.Width() << "x" << shown.frame.Height() << " at " << shown.frame.left << ","
            << shown.frame.top << " on a screen of " << shown.screen.Width() << "x" << shown.screen.Height();
        EXPECT_TRUE(Within(shown.button, shown.screen));
        if (c.shownWhole) {
            EXPECT_EQ(shown.text, text);
        } else {
            // The first lines, then how many more the details hold.
            EXPECT_EQ(shown.text.substr(0, 80), text.substr(0, 80));
            EXPECT_NE(shown.text.find("more lines in Show Details"), std::string::npos) << shown.text;
        }
    }
}

} // namespace
