/*
 * Loads a form file into a host's existing window and keeps its objects working there: Create
 * reads the words, finds the extents from the records' points, fits them into the client area and
 * builds and attaches the objects. The loaded words, the object lists and the current transform
 * are shared by drawing, printing and message routing. The created flag gates button and edit
 * routing, and the mouse handlers act only while the host window is alive. Printing swaps in a
 * page transform between BeginPrint and EndPrint. DeleteObjects removes only the controls added
 * after controlMark.
 */
#include "forms/CxWinDraw.h"

#include <algorithm>
#include <cstdio>

#include "forms/CxDialog.h"
#include "forms/FormRouting.h"
#include "forms/FormFile.h"
#include "forms/FormTitleLine.h"
#include "platform/Services.h"
#include "platform/SystemColours.h"
#include "platform/UiThread.h"

namespace {

constexpr int FirstControlId = 1024;

// The classes of the form window for record types 1 to 14: the manager
// creates no OpenGL view.
const FormObjectFactory& ManagerFactory()
{
    // Built once on first use, because a function-local static is initialised only once, so every
    // call shares one factory.
    static const FormObjectFactory factory = [] {
        FormObjectFactory f;
        RegisterFormObjectClasses(f);
        f.Unregister(FormObjectType::OglBox);
        return f;
    }();
    return factory;
}

} // namespace

bool ComputeRecordExtents(const std::vector<FormWord>& words, int headerLength, Rect& extents)
{
    // A negative length would wrap when cast to size_t below.
    if (headerLength < 0)
        return false;
    int left = 1000, top = 1000, right = -1000, bottom = -1000;
    const std::size_t count = words.size();
    // Each record starts with its own length word. For example, with a header of 10 words,
    // words[10] = 9 and words[14] = 2, the points (10,20) and (50,80) need 10+5+4 = 19 ≤ 19 words.
    // That gives extents {10,20,50,80}, and the walk goes on at word 19.
    for (std::size_t i = static_cast<std::size_t>(headerLength); i < count;) {
        const int length = words[i];
        if (length < 3)
            break;
        const std::size_t next = i + static_cast<std::size_t>(length);
        if (next > count)
            return false;
        // Records of 3 or 4 words have no point count and add nothing to the extents.
        if (length > 4) {
            const int points = words[i + 4];
            if (points < 0 || i + 5 + 2 * static_cast<std::size_t>(points) > next)
                return false;
            for (int p = 0; p < points; ++p) {
                const int x = words[i + 5 + 2 * p], y = words[i + 6 + 2 * p];
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        i = next;
    }
    // A form with no points keeps left 1000 > right -1000 and fails. So does one with a single
    // point, where left equals right.
    if (!(left < right && top < bottom))
        return false;
    extents = {left, top, right, bottom};
    return true;
}

CxWinDraw::CxWinDraw() = default;

CxWinDraw::~CxWinDraw()
{
    DeleteObjects();
}

// ---- creating ---------------------------------------------------------------

bool CxWinDraw::Create(PlatformWindow* window, void* ownerPointer, const std::string& path, int top)
{
    // The old controls are removed before Reset, because removing them needs hostWindow and
    // controlMark, and Reset clears both.
    DeleteObjects();
    Reset();
    hostWindow = window;
    owner = ownerPointer;
    formPath = path;
    topOffset = top;
    // The fields above are set even when this fails, but created stays false, so the handlers do
    // nothing.
    if (hostWindow == nullptr || !hostWindow->IsAlive())
        return false;
    const Rect client = hostWindow->ClientRect();
    // The form is fitted below the first topOffset pixels of the client area. OnSize repeats this.
    clientRect = {client.left, client.top + topOffset, client.right, client.bottom};
    formTitle = FormNameFromPath(formPath);
    hostWindow->SetTitle(formTitle);
    // The extents must exist before ComputeTransform can fit them.
    if (!LoadFormFile() || !ReadFormExtents())
        return false;
    ComputeTransform();
    if (!CreateObjects() || !AttachObjects())
        return false;
    GetCreditLines(programName, companyLine, noticeLine);
    created = true;
    return true;
}

bool CxWinDraw::LoadFormFile()
{
    if (!ReadFormFile(formPath, form.words)) {
        ShowMessageBox(FormFileOpenError(formPath));
        return false;
    }
    return true;
}

bool CxWinDraw::ReadFormExtents()
{
    if (!ReadFormHeader(form.words, form.header))
        return false;
    const FormHeader& h = form.header;
    // A header colour of exactly 0xC0C0C0 is swapped for the system button-face colour; any other
    // value is kept.
    backgroundColour = h.backgroundColor == 0xC0C0C0 ? GetSysColor(SysColour::ButtonFace) : h.backgroundColor;
    scaleMode = h.scaleMode;
    titleStyle = h.titleMode;
    screenFraction = h.screenFraction;
    if (!ComputeRecordExtents(form.words, h.headerLength, logicalRect))
        return false;
    // Room for the title line: for a logical width of 800, e is 8, the title starts 8 below the
    // lowest point and the bottom grows by 32. A width under 100 gives e = 0 and no extra room.
    if (titleStyle != 0) {
        const int e = logicalRect.Width() / 100;
        titleTop = logicalRect.bottom + e;
        logicalRect.bottom += 4 * e;
    }
    return true;
}

bool CxWinDraw::CreateObjects()
{
    const bool complete = BuildFormObjects(form.words, form.header.headerLength, ManagerFactory(), form.objects);
    // List boxes keep file order here, as bitmaps do.
    auto& lists = form.objects[FormListKind::ListBoxes];
    // Rebuilt from all objects in file order, replacing whatever BuildFormObjects put in this
    // list.
    lists.clear();
    for (const auto& object : form.objects.all)
        if (dynamic_cast<ListBoxRole*>(object.get()))
            lists.push_back(object.get());
    return complete;
}

bool CxWinDraw::AttachObjects()
{
    for (auto& object : form.objects.all) {
        object->parent = hostWindow;
        object->manager = this;
        object->context = owner;
        object->AttachHost(nullptr, this);
    }
    // Everything from this count onward belongs to the form, so DeleteObjects can remove just
    // those controls.
    controlMark = hostWindow->ControlCount();
    // Set before the controls exist, so a partly failed creation is still cleaned up.
    controlsMade = true;
    bool attached = true;
    // Controls are created in this order of kinds. CreateControl is evaluated before attached, so
    // a failure doesn't stop the rest from being created.
    for (FormListKind kind : {FormListKind::EditBoxes, FormListKind::Buttons, FormListKind::Pinaxes,
                              FormListKind::EditTables, FormListKind::DrawBoxes, FormListKind::Plots})
        for (CxObject* object : form.objects[kind])
            attached = object->CreateControl() && attached;
    return attached;
}

void CxWinDraw::DeleteObjects()
{
    // The objects go first, then the controls they made, with the destruction run on the UI
    // thread.
    form.objects.Clear();
    // The old form's controls leave the host's window with their objects.
    if (controlsMade && HasLiveWindow())
        RunOnUiThread([&] { hostWindow->DestroyControlsFrom(controlMark); });
    controlsMade = false;
    form.words.clear();
    created = false;
}

void CxWinDraw::Reset()
{
    // These values match the members' in-class initialisers.
    owner = nullptr;
    scaleMode = 0;
    printMargins = {};
    transform = FormTransform{};
    logicalRect = {};
    titleTop = 0;
    titleStyle = 1;
    hostWindow = nullptr;
    created = false;
    topOffset = 0;
    clientRect = {};
    screenFraction = 0.2;
    formPath.clear();
    formTitle.clear();
    programName = "HZN";
    noticeLine.clear();
    companyLine.clear();
    backgroundColour = 0xC0C0C0;
    titleRect = {};
    controlMark = 0;
    controlsMade = false;
}

bool CxWinDraw::ComputeTransform()
{
    // The screen transform: not printing, fonts at their normal size.
    transform.printing = 0;
    transform.fontScale = 1.0;
    return ComputeFitTransform(clientRect, logicalRect, scaleMode, titleTop, transform, titleRect);
}

// ---- printing ---------------------------------------------------------------

bool CxWinDraw::BeginPrint(DeviceContext& printer, bool print)
{
    if (!created || !print)
        return false;
    const Size page = printer.GetDeviceSize();
    // Every margin is a tenth of the page width: a 2400 by 3300 page gives {240, 240, 2160, 3060}.
    const int d = page.cx / 10;
    printMargins = {d, d, page.cx - d, page.cy - d};
    return ComputePrintTransform();
}

bool CxWinDraw::ComputePrintTransform()
{
    // The font scale below divides by this width.
    if (clientRect.Width() <= 0)
        return false;
    // Scale mode 1 keeps its two scales on paper too: the fit is computed
    // as for the screen, then marked as printing.
    FormTransform t = transform;
    t.printing = 0;
    Rect title = titleRect;
    // The fit works on copies, so a failure leaves the screen transform and title rectangle as
    // they were.
    if (!ComputeFitTransform(printMargins, logicalRect, scaleMode, titleTop, t, title))
        return false;
    t.printing = 1;
    // Fonts grow with the page: printed margins 1920 wide against a client 640 wide give 3.0.
    t.fontScale = static_cast<double>(printMargins.Width()) / clientRect.Width();
    transform = t;
    titleRect = title;
    return true;
}

void CxWinDraw::EndPrint()
{
    // Puts the screen fit back after a print.
    ComputeTransform();
    if (HasLiveWindow())
        hostWindow->Invalidate(nullptr, true);
}

// ---- drawing ----------------------------------------------------------------

bool CxWinDraw::Draw(DeviceContext& dc)
{
    // Nothing loaded means nothing to draw.
    if (form.words.empty())
        return false;
    if (!transform.printing)
        return PaintForm(dc);
    // A page leaves the objects' on-screen state as the screen drew it.
    dc.FillSolidRect(PrintedFormArea(logicalRect, transform), backgroundColour);
    return DrawKeepingScreenState(form.objects.all, [&] { return PaintForm(dc); });
}

bool CxWinDraw::PaintForm(DeviceContext& dc)
{
    // Objects are drawn in file order and the title line last, so it lies over them.
    for (auto& object : form.objects.all)
        object->Draw(&dc, &transform);
    std::string left, right;
    FormTitleTexts(titleStyle, programName, formTitle, companyLine, noticeLine, left, right);
    DrawFormTitleLine(dc, titleRect, left, right, transform.printing ? 0x000000 : 0xFFFFFF);
    return true;
}

void CxWinDraw::DrawObject(CxObject& object)
{
    DrawObjectNow(object);
}

bool CxWinDraw::HasLiveWindow() const
{
    return hostWindow != nullptr && hostWindow->IsAlive();
}

void CxWinDraw::InvalidatePixels(const Rect& box, bool erase)
{
    // The lambda reads hostWindow when it is called, not when it is made.
    InvalidateWindowArea([this] { return hostWindow; }, box, erase);
}

void CxWinDraw::DrawObjectNow(CxObject& object)
{
    DrawObjectOnWindow([this] { return hostWindow; }, object, transform);
}

template <class Call>
void CxWinDraw::WithHostDc(Call&& call)
{
    // Every mouse handler goes through here, so none of them acts without a live window.
    if (!HasLiveWindow())
        return;
    auto dc = hostWindow->GetDC();
    call(dc.get());
}

// ---- routing ----------------------------------------------------------------

void CxWinDraw::ButtonPressed(int controlId)
{
    if (!created)
        return;
    // Values are gathered from the controls first, so the callback sees what the user entered.
    CollectControlValues();
    // Button control ids count up from 1024 in the Buttons list's order: id 1026 is the third
    // button. The error text shows this index, not the id.
    const int index = controlId - FirstControlId;
    const auto& buttons = form.objects[FormListKind::Buttons];
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size()) {
        char text[64];
        std::snprintf(text, sizeof text, "Invalid Button ID = %d", index);
        ShowMessageBox(text);
        return;
    }
    // An object without ButtonRole, or with no callback, ignores the press.
    auto* b = dynamic_cast<ButtonRole*>(buttons[index]);
    if (b == nullptr || !b->PressCallback())
        return;
    if (owner == nullptr) {
        ShowMessageBox("ERROR: Null pointer pCaller in CxWinDraw::ButtonPressed");
        return;
    }
    b->PressCallback()(static_cast<CxDialog*>(context), owner);
    if (HasLiveWindow())
        hostWindow->Invalidate(nullptr, true);
}

void CxWinDraw::OnEditChange(const Control& source)
{
    if (created)
        RouteEditChange(form.objects, source, static_cast<CxDialog*>(context), owner);
}

void CxWinDraw::CollectControlValues()
{
    if (created)
        CollectFormValues(form.objects, false);
}

void CxWinDraw::OnSize()
{
    if (!HasLiveWindow())
        return;
    const Rect client = hostWindow->ClientRect();
    clientRect = {client.left, client.top + topOffset, client.right, client.bottom};
    ComputeTransform();
    hostWindow->Invalidate(nullptr, true);
}

bool CxWinDraw::PreTranslateMessage(int virtualKey, const Control* focus)
{
    // Keys are offered to edit tables only.
    return RouteEditTableKey(form.objects[FormListKind::EditTables], virtualKey, focus);
}

// Mouse messages: plots (with cursor tracking), draw boxes, read-only and
// edit tables for the left button; draw boxes and read-only tables for the
// rest; the wheel for draw boxes only.
namespace {

// Objects in a listed kind that lack MouseRole are skipped.
template <class Call>
void EachMouseObject(const FormObjectLists& objects, std::initializer_list<FormListKind> kinds, Call&& call)
{
    for (FormListKind kind : kinds)
        for (CxObject* o : objects[kind])
            if (auto* m = dynamic_cast<MouseRole*>(o))
                call(*m);
}

// Plots are absent because the button handlers walk them themselves, with cursor tracking.
constexpr auto LeftKinds = {FormListKind::DrawBoxes, FormListKind::Pinaxes, FormListKind::EditTables};
constexpr auto OtherKinds = {FormListKind::DrawBoxes, FormListKind::Pinaxes};

} // namespace

void CxWinDraw::OnLButtonDown(unsigned flags, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        // A plot whose cursor is shown clamps the point into its data; the
        // handlers after it see the clamped point.
        Point pt{x, y};
        for (CxObject* o : form.objects[FormListKind::Plots]) {
            if (auto* p = dynamic_cast<PlotRole*>(o))
                p->TrackCursor(dc, &pt, form.objects[FormListKind::TextBoxes]);
            if (auto* m = dynamic_cast<MouseRole*>(o))
                m->OnLButtonDown(dc, flags, pt.x, pt.y);
        }
        // These handlers see the point as any plot clamped it.
        EachMouseObject(form.objects, LeftKinds, [&](MouseRole& m) { m.OnLButtonDown(dc, flags, pt.x, pt.y); });
    });
}

void CxWinDraw::OnLButtonUp(unsigned flags, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        for (CxObject* o : form.objects[FormListKind::Plots]) {
            // Plots are given no point on release, and every handler gets the raw x, y.
            if (auto* p = dynamic_cast<PlotRole*>(o))
                p->TrackCursor(dc, nullptr, form.objects[FormListKind::TextBoxes]);
            if (auto* m = dynamic_cast<MouseRole*>(o))
                m->OnLButtonUp(dc, flags, x, y);
        }
        EachMouseObject(form.objects, LeftKinds, [&](MouseRole& m) { m.OnLButtonUp(dc, flags, x, y); });
    });
}

void CxWinDraw::OnMouseMove(unsigned flags, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        Point pt{x, y};
        // The cursor is tracked only while the left button is held down.
        if (flags & MK_LBUTTON)
            for (CxObject* o : form.objects[FormListKind::Plots])
                if (auto* p = dynamic_cast<PlotRole*>(o))
                    p->TrackCursor(dc, &pt, form.objects[FormListKind::TextBoxes]);
        EachMouseObject(form.objects,
                        {FormListKind::Plots, FormListKind::DrawBoxes, FormListKind::Pinaxes, FormListKind::EditTables},
                        [&](MouseRole& m) { m.OnMouseMove(dc, flags, pt.x, pt.y); });
    });
}

void CxWinDraw::OnLButtonDblClk(unsigned flags, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        // The walk stops at the first handler that returns true. The return leaves only the
        // lambda. A CxDrawBox always returns false here, so every object still gets the click.
        for (FormListKind kind : OtherKinds)
            for (CxObject* o : form.objects[kind])
                if (auto* m = dynamic_cast<MouseRole*>(o); m && m->OnLButtonDblClk(dc, flags, x, y))
                    return;
    });
}

void CxWinDraw::OnRButtonDblClk(unsigned flags, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        EachMouseObject(form.objects, OtherKinds, [&](MouseRole& m) { m.OnRButtonDblClk(dc, flags, x, y); });
    });
}

void CxWinDraw::OnRButtonDown(unsigned flags, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        EachMouseObject(form.objects, OtherKinds, [&](MouseRole& m) { m.OnRButtonDown(dc, flags, x, y); });
    });
}

void CxWinDraw::OnRButtonUp(unsigned flags, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        EachMouseObject(form.objects, OtherKinds, [&](MouseRole& m) { m.OnRButtonUp(dc, flags, x, y); });
    });
}

void CxWinDraw::OnMouseWheel(unsigned flags, int delta, int x, int y)
{
    WithHostDc([&](DeviceContext* dc) {
        EachMouseObject(form.objects, {FormListKind::DrawBoxes},
                        [&](MouseRole& m) { m.OnMouseWheel(dc, flags, delta, x, y); });
    });
}

void CxWinDraw::OnHScroll(int code, int position, const Control* bar)
{
    // Scroll messages are routed even before Create succeeds.
    RouteHScroll(form.objects, code, position, bar);
}

void CxWinDraw::OnVScroll(int code, int position, const Control* bar)
{
    RouteVScroll(form.objects, code, position, bar);
}
