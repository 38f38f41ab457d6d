// The form window's printing and clipboard copy, and its line printer for
// plain text pages.
//
// A print or copy draws the form with a transform of its own (the window's
// screen transform is never overwritten, so a redraw while the print dialog
// or a prompt is open still draws the screen), and puts back every object's
// on-screen state afterwards: a plot printed at 1200 dots per inch must not
// leave its data rectangle in printer pixels for the next mouse move.
#include <cstdio>
#include <functional>
#include <vector>

#include "forms/CxDialog.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "values/Output.h"

namespace {

const char* const PrintError = "Print Error...";

// The copied picture's frame: a light-grey pen 4 pixels wide.
constexpr COLORREF CopyFrameColour = 0xC0C0C0;
constexpr int CopyFrameWidth = 4;

// The state of a text printout, between StartTextPrint and EndTextPrint.
struct TextPrintout {
    std::unique_ptr<PrintJob> job;
    int page = 1;
    int left = 0, right = 0, top = 0, bottom = 0;
    int lineHeight = 1;
    int line = 0;  // where the next line goes
    std::vector<std::string> headerLines;
};
TextPrintout Printout;
std::string TextPrintTitle;

FontSpec CourierFont(int height)
{
    constexpr int FixedPitch = 1;
    return {"Courier", height, 400, false, 0, FixedPitch};
}

// A line of text in Courier, black on the page.
void PrintTextAt(DeviceContext& dc, int x, int y, const std::string& text, unsigned align = TA_LEFT | TA_TOP)
{
    const FontSpec oldFont = dc.SelectFont(CourierFont(Printout.lineHeight));
    dc.SetTextColor(0x000000);
    dc.SetBkMode(BackgroundMode::Transparent);
    const unsigned oldAlign = dc.SetTextAlign(align);
    dc.TextOut(x, y, text);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}

} // namespace

bool CxDialog::DrawFormWith(DeviceContext& dc, const FormTransform& t, const Rect& title)
{
    return DrawKeepingScreenState(form.objects.all, [&] { return PaintForm(dc, t, title); });
}

void CxDialog::OnCopyForm()
{
    if (!HasLiveWindow() || clientRect.IsEmpty())
        return;
    FormTransform t = transform;
    t.printing = 1;
    const Rect& c = clientRect;
    Image bitmap(c.Width(), c.Height());
    {
        auto dc = bitmap.CreateDC();
        // Bands beside the form, where the window shows its background, too.
        dc->FillSolidRect({0, 0, c.Width(), c.Height()}, backgroundColour);
        DrawFormWith(*dc, t, titleRect);
        const Pen oldPen = dc->SelectPen(SolidPen(CopyFrameWidth, CopyFrameColour));
        const Brush oldBrush = dc->SelectBrush(NullBrush());
        dc->Rectangle(0, 0, c.Width(), c.Height());
        dc->SelectBrush(oldBrush);
        dc->SelectPen(oldPen);
    }
    if (Services().setClipboardImage)
        Services().setClipboardImage(bitmap);
}

void CxDialog::OnPrintForm()
{
    if (!Services().choosePrinter)
        return;
    std::unique_ptr<PrintJob> job = Services().choosePrinter();
    if (!job)
        return;  // cancelled
    const Size page = job->PageSize();
    const int d = page.cx / 10;
    printMargins = {d, d, page.cx - d, page.cy - d};
    FormTransform t = transform;
    t.printing = 1;
    Rect title = titleRect;
    ComputePrintTransform(t, title);
    bool printed = job->StartDocument("DFE:Printing...") && job->StartPage();
    if (printed) {
        DrawFormWith(job->Dc(), t, title);
        printed = job->EndPage() && PrintTables(*job) && job->EndDocument();
    }
    job.reset();  // releases the printer
    RepaintAfterPrinting();
    if (!printed)
        Speak(PrintError, 1);
}

bool CxDialog::PrintTables(PrintJob& job)
{
    int pageFlag = 1;
    for (CxObject* object : form.objects[FormListKind::Pinaxes]) {
        auto* table = dynamic_cast<TablePrintRole*>(object);
        if (!table)
            continue;
        const std::function<void()> restore = object->KeepScreenState();
        const bool printed = table->PrintFullTable(job, pageFlag);
        restore();
        if (!printed)
            return false;
    }
    return true;
}

void CxDialog::RepaintAfterPrinting()
{
    ComputeScreenTransform();
    if (HasLiveWindow())
        window->Invalidate(nullptr, true);
}

// ---- the line printer -------------------------------------------------------

bool CxDialog::StartTextPrint(const std::string& title)
{
    if (!Services().choosePrinter)
        return false;
    std::unique_ptr<PrintJob> job = Services().choosePrinter();
    if (!job)
        return false;
    TextPrintTitle = title;
    const Size page = job->PageSize();
    const int c = page.cx / 10;
    Printout.left = c;
    Printout.right = page.cx - c;
    Printout.top = c;
    Printout.bottom = page.cy - c;
    Printout.lineHeight = std::max(1, (page.cy - 2 * c) / 60);
    Printout.page = 1;
    Printout.headerLines.clear();
    Printout.line = Printout.top;
    if (!job->StartDocument("HZN Printing...") || !job->StartPage()) {
        Speak(PrintError, 1);
        job.reset();
        RepaintAfterPrinting();
        return false;
    }
    Printout.job = std::move(job);
    PrintPageHeader();
    return true;
}

void CxDialog::SetPrintHeaderLines(const std::vector<std::string>& lines)
{
    Printout.headerLines = lines;
}

void CxDialog::PrintPageHeader()
{
    if (!Printout.job)
        return;
    DeviceContext& dc = Printout.job->Dc();
    const int lh = Printout.lineHeight;
    const int y = Printout.top - 3 * lh;
    PrintTextAt(dc, Printout.left, y, TextPrintTitle);
    char pageText[32];
    std::snprintf(pageText, sizeof pageText, "page %d", Printout.page);
    PrintTextAt(dc, Printout.right, y, pageText, TA_RIGHT | TA_TOP);
    const Pen oldPen = dc.SelectPen(BlackPen());
    dc.MoveTo(Printout.left, y + lh);
    dc.LineTo(Printout.right, y + lh);
    dc.SelectPen(oldPen);
}

bool CxDialog::PrintTextLine(const std::string& text)
{
    if (!Printout.job)
        return false;
    if (Printout.line > Printout.bottom) {
        if (!Printout.job->EndPage() || !Printout.job->StartPage()) {
            Speak(PrintError, 1);
            Printout.job.reset();
            return false;
        }
        ++Printout.page;
        PrintPageHeader();
        Printout.line = Printout.top;
        for (const std::string& header : Printout.headerLines) {
            PrintTextAt(Printout.job->Dc(), Printout.left, Printout.line, header);
            Printout.line += Printout.lineHeight;
        }
    }
    PrintTextAt(Printout.job->Dc(), Printout.left, Printout.line, text);
    Printout.line += Printout.lineHeight;
    return true;
}

void CxDialog::EndTextPrint()
{
    if (!Printout.job)
        return;
    const bool ended = Printout.job->EndPage() && Printout.job->EndDocument();
    Printout.job.reset();
    RepaintAfterPrinting();
    if (!ended)
        Speak(PrintError, 1);
}
