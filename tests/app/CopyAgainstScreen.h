// A form's copied picture against what its window shows: over the check
// boxes and radio buttons, and over the text panes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "forms/Button.h"
#include "forms/CxDialog.h"
#include "forms/EditBox.h"
#include "platform/ControlOptions.h"
#include "platform/Image.h"
#include "platform/UiTestDriver.h"

// The copy draws a button's mark in a plain style of its own, but everywhere
// else in the button's box (the label, its width and the background under
// it) every pixel is the screen's.
inline void ExpectMarkButtonsAsOnScreen(CxDialog& form, const Image& copy, const Image& screen)
{
    ASSERT_EQ(copy.Width(), screen.Width());
    ASSERT_EQ(copy.Height(), screen.Height());
    int compared = 0;
    for (CxObject* object : form.Objects(FormListKind::Buttons)) {
        auto* button = dynamic_cast<CxButton*>(object);
        if (!button || !button->visible || button->kind < kCheckBox || button->kind > kRadioButton)
            continue;
        const Rect box = button->GetControl()->Geometry();
        const Rect mark = CheckMarkLayoutOf(button->kind != kCheckBox, box.Width(), box.Height(), button->mainFont)
                              .mark.Offset(box.left, box.top)
                              .Deflated(-1);
        int differing = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (!mark.Contains({x, y}) && copy.GetPixel(x, y) != screen.GetPixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0) << "pixels that differ beside the mark of \"" << button->caption << "\"";
        ++compared;
    }
    EXPECT_GT(compared, 0) << "the form has check boxes or radio buttons";
}

// The text lines an area of a pane shows, top to bottom, each as the block
// of pixels around its ink (whatever is not the pane's background).
struct PaneLine {
    int width = 0;
    std::vector<COLORREF> pixels;
    bool operator==(const PaneLine&) const = default;
};

// Widens [left, right) by the ink of row y within the area; false when the
// row has none.
inline bool AddRowInk(const Image& image, const Rect& area, int y, COLORREF background, int& left, int& right)
{
    bool inked = false;
    for (int x = area.left; x < area.right; ++x)
        if (image.GetPixel(x, y) != background) {
            left = std::min(left, x);
            right = std::max(right, x + 1);
            inked = true;
        }
    return inked;
}

inline std::vector<PaneLine> PaneLinesShown(const Image& image, const Rect& area, COLORREF background)
{
    std::vector<PaneLine> lines;
    for (int y = area.top; y < area.bottom; ++y) {
        int left = area.right, right = area.left, end = y;
        while (end < area.bottom && AddRowInk(image, area, end, background, left, right))
            ++end;
        if (end == y)
            continue;
        PaneLine line{right - left, {}};
        for (int r = y; r < end; ++r)
            for (int x = left; x < right; ++x)
                line.pixels.push_back(image.GetPixel(x, r));
        lines.push_back(std::move(line));
        y = end;
    }
    return lines;
}

// A copied pane shows the lines its control shows, from the line the
// control is scrolled to: pixel for pixel the same text, line by line. On
// the screen only the area inside the frame and scroll bars counts; the
// copy's lines keep a pitch of their own, so there the whole box counts but
// for the last column and row, which its fill leaves out.
inline void ExpectPaneLinesAsOnScreen(CxEditBox& pane, const Image& copy, const Image& screen)
{
    const Control& control = *pane.GetControl();
    const Rect box = control.Geometry();
    const Rect filled{box.left, box.top, box.right - 1, box.bottom - 1};
    const std::vector<PaneLine> copied = PaneLinesShown(copy, filled, pane.currentBackground);
    const std::vector<PaneLine> shown = PaneLinesShown(screen, EditTextArea(control), pane.currentBackground);
    ASSERT_FALSE(shown.empty()) << "the pane shows text";
    ASSERT_GE(copied.size(), shown.size()) << "the copy shows every line the screen does";
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(copied[i] == shown[i]) << "line " << i << " of the pane's view: copied " << copied[i].width
                                           << " pixels wide, shown " << shown[i].width;
}
