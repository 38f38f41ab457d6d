// A form's copied picture against what its window shows, over the check
// boxes and radio buttons: the copy draws the mark in a plain style of its
// own, but everywhere else in the button's box (the label, its width and the
// background under it) every pixel is the screen's.
#pragma once

#include <gtest/gtest.h>

#include "forms/Button.h"
#include "forms/CxDialog.h"
#include "platform/ControlOptions.h"
#include "platform/Image.h"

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
