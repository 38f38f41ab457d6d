/*
 * Builds and draws the one-line title under a form and finds the pixel area a printed form's
 * background covers. FormTitleTexts turns a title mode into a left text and an optional right
 * text, and DrawFormTitleLine then draws both into the same title rectangle. PrintedFormArea
 * widens the logical box before mapping it with the form transform.
 */
#include "forms/FormTitleLine.h"

#include "forms/CaptionMarkup.h"

namespace {

// Separates the form name from the notice line in title modes 2 and 3.
const char* const CreditLabel = " - ";

} // namespace

void FormTitleTexts(int titleMode, const std::string& programName, const std::string& formName,
                    const std::string& companyLine, const std::string& noticeLine, std::string& left,
                    std::string& right)
{
    // Both outputs are cleared first, so mode 0 or any unknown mode yields two empty texts, which
    // DrawFormTitleLine then skips.
    left.clear();
    right.clear();
    switch (titleMode) {
    // Example: program "P" and form "F" give "Program P - Form F".
    case 1: left = "Program " + programName + " - Form " + formName; break;
    case 2: left = programName + " - Form: " + formName + CreditLabel + noticeLine; break;
    case 3:
        left = companyLine;
        right = "Form " + formName + CreditLabel + noticeLine;
        break;
    default: break;
    }
}

void DrawFormTitleLine(DeviceContext& dc, const Rect& titleRect, const std::string& left, const std::string& right,
                       COLORREF colour)
{
    // Nothing is drawn, and the colour and background mode are left untouched, when both texts are
    // empty.
    if (left.empty() && right.empty())
        return;
    dc.SetTextColor(colour);
    dc.SetBkMode(BackgroundMode::Transparent);
    if (!left.empty())
        DrawTextInRect(dc, titleRect, left, 0, 1, 0, 0);
    if (!right.empty())
        DrawTextInRect(dc, titleRect, right, 0, 1, 0, 2);
}

Rect PrintedFormArea(const Rect& l, const FormTransform& t)
{
    // The 16 units are added in form units before scaling, then the result is truncated rather
    // than rounded. Example: left 100, scaleX 2, offsetX 10 gives (84 * 2 + 10) = 178.
    return {static_cast<int>((l.left - 16) * t.scaleX + t.offsetX), static_cast<int>((l.top - 16) * t.scaleY + t.offsetY),
            static_cast<int>((l.right + 16) * t.scaleX + t.offsetX),
            static_cast<int>((l.bottom + 16) * t.scaleY + t.offsetY)};
}
