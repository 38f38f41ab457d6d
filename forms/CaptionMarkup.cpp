/*
 * Draws and measures marked-up captions. The three DrawRich entry points share DrawRuns, which
 * walks the text run by run. It switches between the caller's font and one smaller script font,
 * and moves the pen on after each run. The multi-line, aligned and in-rect routines get a start x
 * from AlignedX and draw clipped to the rectangle. Every routine leaves the caller's font selected
 * when it returns.
 */
#include "forms/CaptionMarkup.h"

#include <cstdlib>

#include "forms/FontTable.h"

namespace {

// Only Clipped draws through ExtTextOut and dereferences the clip rectangle. Vertical moves the
// pen up the device and shifts script runs sideways instead of up or down.
enum class Layout { Horizontal, Clipped, Vertical };

// Draws the runs of a marked-up text. The script font is made once per call
// from the height of the run before the first script run.
void DrawRuns(DeviceContext& dc, int x, int y, const Rect* clip, Layout layout, const std::string& text)
{
    // Empty text draws nothing and selects no font.
    if (text.empty())
        return;
    // Plain runs switch back to this font, and the end of the call restores it.
    const FontSpec callerFont = dc.CurrentFont();
    bool haveScriptFont = false, scriptSelected = false, plain = true, raised = true;
    FontSpec scriptFont;
    int previousHeight = 0;
    std::string rest = text;
    bool remains = true;
    while (remains) {
        const size_t caret = rest.find('^'), tilde = rest.find('~');
        std::string run;
        if (caret == std::string::npos && tilde == std::string::npos) {
            run = rest;
            rest.clear();
            remains = false;
        } else {
            // The nearer marker ends the run. Its kind sets raised, which the script run ending
            // there uses; the last, unterminated run keeps the value left from the marker before
            // it.
            const size_t at = caret < tilde ? caret : tilde;
            raised = rest[at] == '^';
            run = rest.substr(0, at);
            rest = rest.substr(at + 1);
            // A marker at the very end stops the loop, so "a^" draws only "a" and no empty script
            // run.
            remains = !rest.empty();
        }
        Size ext;
        if (plain) {
            if (scriptSelected) {
                dc.SelectFont(callerFont);
                scriptSelected = false;
            }
            ext = dc.GetTextExtent(run);
            // Two adjacent markers give an empty run; it draws nothing but still flips plain and
            // script and still advances by its measured extent.
            if (!run.empty()) {
                if (layout == Layout::Clipped)
                    dc.ExtTextOut(x, y, ETO_CLIPPED, *clip, run);
                else
                    dc.TextOut(x, y, run);
            }
        } else {
            if (!haveScriptFont) {
                // The size comes from the height of the run just measured: 4/5 of it across, 2/3
                // upright (a previous height of 20 gives 16 or 13). It is made once, so later
                // script runs keep this size even after a taller plain run.
                CreateFormFont(scriptFont, layout == Layout::Vertical ? 2 * previousHeight / 3 : 4 * previousHeight / 5,
                               0, 0, 0);
                if (layout == Layout::Vertical)
                    scriptFont.escapement = 900;
                haveScriptFont = true;
            }
            if (!scriptSelected) {
                dc.SelectFont(scriptFont);
                scriptSelected = true;
            }
            ext = dc.GetTextExtent(run);
            // A raised run moves against the pen's cross direction and a lowered one moves with
            // it: a script extent 16 high shifts horizontal text by -16/5 = -3 or 32/5 = 6;
            // upright text shifts x by cy*s/4.
            const int s = raised ? -1 : 2;
            if (!run.empty()) {
                if (layout == Layout::Vertical)
                    dc.TextOut(x + ext.cy * s / 4, y, run);
                else if (layout == Layout::Clipped)
                    dc.ExtTextOut(x, y + ext.cy * s / 5, ETO_CLIPPED, *clip, run);
                else
                    dc.TextOut(x, y + ext.cy * s / 5, run);
            }
        }
        // The pen advances by the run's width plus a gap of 1/12 of its height. Upright text reads
        // upward, so y decreases.
        if (layout == Layout::Vertical)
            y = y - ext.cx - ext.cy / 12;
        else
            x = x + ext.cy / 12 + ext.cx;
        // This is measured in whichever font the run used; only the value before the first script
        // run sizes the script font.
        previousHeight = ext.cy;
        plain = !plain;
    }
    if (haveScriptFont)
        dc.SelectFont(callerFont);
}

std::string StripMarkers(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '^' && c != '~')
            out += c;
    return out;
}

// Centring ignores both margins. For r from 0 to 100 and w = 40, left with margin 2 gives 2,
// centred gives 30, and right with margin 1 gives 59.
int AlignedX(const Rect& r, int w, int alignment, int leftMargin, int rightMargin)
{
    if (alignment == 0)
        return r.left + leftMargin;
    if (alignment == 1)
        return (r.left + r.right - w) / 2;
    return r.right - w - rightMargin;
}

} // namespace

void DrawRichText(DeviceContext& dc, int x, int y, const std::string& text)
{
    DrawRuns(dc, x, y, nullptr, Layout::Horizontal, text);
}

void DrawRichTextClipped(DeviceContext& dc, int x, int y, const Rect& clip, const std::string& text)
{
    DrawRuns(dc, x, y, &clip, Layout::Clipped, text);
}

void DrawRichTextVertical(DeviceContext& dc, int x, int y, const std::string& text)
{
    DrawRuns(dc, x, y, nullptr, Layout::Vertical, text);
}

int GetRichTextExtent(DeviceContext& dc, const std::string& text)
{
    // The whole text is measured in the selected font, so script runs count at full size and the
    // gaps between runs are not included.
    return dc.GetTextExtent(StripMarkers(text)).cx;
}

int GetPlainTextWidth(DeviceContext& dc, const std::string& text)
{
    return dc.GetTextExtent(StripMarkers(text)).cx;
}

void DrawMultiLineText(DeviceContext& dc, const Rect& rect, const std::string& text, int alignment, int lineCount)
{
    if (lineCount < 1)
        lineCount = 1;
    // Each line gets an equal band of height H/lineCount, with its top inset by a tenth of a band.
    // For H = 90 and 3 lines, the step is 30 and the margin 3, so line i starts at top + 30i + 3.
    const int H = std::abs(rect.bottom - rect.top);
    const int margin = static_cast<int>(H * 0.1 / lineCount);
    const int step = H / lineCount;
    size_t pos = 0;
    for (int i = 0; pos < text.size(); ++i) {
        std::string line;
        while (pos < text.size() && text[pos] != '\r') {
            // Characters below 32, such as a line feed after the carriage return, are dropped from
            // the line.
            if (static_cast<unsigned char>(text[pos]) >= 32)
                line += text[pos];
            ++pos;
        }
        if (pos < text.size())
            ++pos;  // the carriage return ends the line
        const int w = GetRichTextExtent(dc, line);
        // Lines past lineCount get bands below the rectangle and are cut off by the clip.
        DrawRichTextClipped(dc, AlignedX(rect, w, alignment, margin, margin), rect.top + i * step + margin, rect,
                            line);
    }
}

void DrawAlignedText(DeviceContext& dc, const Rect& rect, const std::string& text, int alignment)
{
    const int w = dc.GetTextExtent(text).cx;
    // The text sits 2 units in from the left or 1 from the right, and a twentieth of the height
    // down from the top.
    const int x = AlignedX(rect, w, alignment, 2, 1);
    dc.ExtTextOut(x, rect.top + (rect.bottom - rect.top) / 20, ETO_CLIPPED, rect, text);
}

void DrawTextInRect(DeviceContext& dc, const Rect& rect, const std::string& text, int faceIndex, int weightIndex,
                    int italic, int alignment)
{
    const int H = std::abs(rect.bottom - rect.top);
    const int margin = static_cast<int>(0.1 * H);
    FontSpec font;
    // A rectangle 50 high gives a font 40 high and a margin of 5.
    CreateFormFont(font, static_cast<int>(0.8 * H), faceIndex, weightIndex, italic);
    const FontSpec old = dc.SelectFont(font);
    const int w = dc.GetTextExtent(text).cx;
    dc.ExtTextOut(AlignedX(rect, w, alignment, margin, margin), rect.top + margin, ETO_CLIPPED, rect, text);
    dc.SelectFont(old);
}
