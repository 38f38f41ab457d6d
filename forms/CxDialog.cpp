/*
 * Runs a form as a window. LoadForm reads the form file and header settings; creation (modal or
 * modeless) then builds the platform window, and OnInitDialog attaches every object, creates the
 * child controls, sizes the window and computes the transform from logical form units to client
 * pixels. Painting draws the objects and a title line through that transform, or through a fitted
 * print transform. Window events come back through the WindowEvents overrides and are routed to
 * objects by list kind or to callbacks, which receive this form and context. A busy flag holds off
 * OK, Cancel and closing; a modeless form deletes itself when its window is destroyed.
 */
#include "forms/CxDialog.h"

#include <algorithm>
#include <cstdio>

#include "forms/CaptionMarkup.h"
#include "forms/FormRouting.h"
#include "forms/FormTitleLine.h"
#include "forms/FormFile.h"
#include "platform/Services.h"
#include "platform/SystemColours.h"
#include "platform/UiThread.h"
#include "script/Utf8Character.h"
#include "values/Output.h"

// Shared by all forms; SizeWindow clamps it to 0.5 to 2.0 and multiplies the nominal width by it.
double CxDialog::FormScaleFactor = 1.0;

namespace {

// Child controls take ids from this base upward. Subtracting it gives the index into the button or
// list-box list, and OnNotify ignores ids outside this range.
constexpr int FirstControlId = 1024;
constexpr int LastControlId = 1124;

} // namespace

WindowPlacement ComputeWindowPlacement(Size screen, const Rect& logical, double fraction, int nominalWidth,
                                       bool placement)
{
    // The usable screen is 4 pixels narrower and 64 shorter than the screen. a is the form's
    // height over width; a form with no width counts as square.
    const double W = screen.cx - 4, H = screen.cy - 64;
    const double lw = logical.right - logical.left;
    const double a = lw > 0 ? (logical.bottom - logical.top) / lw : 1.0;
    double width = 0, height = 0;
    // If the screen is relatively taller than the form, width limits the size; otherwise height
    // does. A nominal width above 200 caps the fraction so the window is no wider than that width.
    // Example: a screen of 1284 by 864 gives W = 1280 and H = 800. A form 1000 by 500 gives a =
    // 0.5 < 0.625. With fraction 0.8 and nominal width 640, the fraction becomes 0.5, giving a
    // window of 640 by 320.
    if (H / W > a) {
        if (nominalWidth > 200)
            fraction = std::min(fraction, nominalWidth / W);
        width = W * fraction;
        height = width * a;
    } else {
        if (nominalWidth > 200)
            fraction = std::min(fraction, nominalWidth * a / H);
        height = H * fraction;
        width = height / a;
    }
    WindowPlacement p;
    p.width = static_cast<int>(width + 0.5);
    p.height = static_cast<int>(height + 0.5);
    // Centred in the usable area: the example lands at (320, 240). Without placement, x and y keep
    // their defaults and the caller sets them.
    if (placement) {
        p.x = static_cast<int>((W - p.width) * 0.5);
        p.y = static_cast<int>((H - p.height) * 0.5);
    }
    return p;
}

bool ComputeFitTransform(const Rect& target, const Rect& logical, int scaleMode, int titleTop,
                         FormTransform& t, Rect& titleRect)
{
    const int lw = logical.right - logical.left, lh = logical.bottom - logical.top;
    // On failure t and titleRect are left as they were.
    if (target.IsEmpty() || lw <= 0 || lh <= 0)
        return false;
    // 16 pixels (8 a side) are left free around the form.
    double sx = (target.Width() - 16.0) / lw;
    double sy = (target.Height() - 16.0) / lh;
    const double m = std::min(sx, sy);
    // Only screen drawing in scale mode 1 may stretch x and y separately; printing and other modes
    // scale both by the smaller factor, keeping the shape.
    if (t.printing || scaleMode != 1)
        sx = sy = m;
    t.scaleX = sx;
    t.scaleY = sy;
    // The offsets put the centre of the logical rectangle on the centre of the target. A target of
    // 416 by 216 with a logical 200 by 100 gives scale 2 and offsets 8, 8.
    t.offsetX = (target.left + target.right - (logical.left + logical.right) * sx) / 2.0;
    t.offsetY = (target.top + target.bottom - (logical.top + logical.bottom) * sy) / 2.0;
    // The title band runs from titleTop to the logical bottom, in pixels.
    titleRect = {static_cast<int>(logical.left * sx + t.offsetX), static_cast<int>(titleTop * sy + t.offsetY),
                 static_cast<int>(logical.right * sx + t.offsetX), static_cast<int>(logical.bottom * sy + t.offsetY)};
    return true;
}

// The argument is ignored.
CxDialog::CxDialog(CxDialog*) {}

CxDialog::~CxDialog()
{
    // Objects go first: they may still refer to their controls, which the
    // window owns.
    form.objects.Clear();
    window.reset();
}

// ---- loading --------------------------------------------------------------

bool CxDialog::LoadForm()
{
    // factory must be set; it is dereferenced here.
    const FormLoadResult result = LoadFormFile(formPath, form, *factory);
    // Only an unopenable file stops here. Other results still take the header, name and credit
    // lines but make LoadForm return false.
    if (result == FormLoadResult::CannotOpen) {
        ShowMessageBox(FormFileOpenError(formPath));
        return false;
    }
    if (formName.empty())
        formName = FormNameFromPath(formPath);
    // Header values are taken only when form words were read, so an empty form keeps the current
    // settings.
    if (!form.words.empty()) {
        const FormHeader& h = form.header;
        scaleMode = h.scaleMode;
        titleMode = h.titleMode;
        screenFraction = h.screenFraction;
        nominalWidth = h.nominalWidth;
        tmsFileName = h.tmsFileName;
        if (h.tmsNameRead)
            caption = TmsCaption(h);
    }
    backgroundColour = GetSysColor(SysColour::ButtonFace);
    GetCreditLines(programName, companyLine, noticeLine);
    return result == FormLoadResult::Loaded;
}

// ---- running --------------------------------------------------------------

bool CxDialog::CreateFormWindow()
{
    // A second call does nothing, so OnInitDialog runs once per window.
    if (window)
        return true;
    window = std::make_unique<PlatformWindow>(static_cast<WindowEvents*>(this));
    window->SetBackground(GetSysColor(SysColour::ButtonFace));
    window->SetTitle("Quorvantis");
    // A provisional size; OnInitDialog sizes and centres the window for the form.
    window->PlaceWindow(0, 0, 640, 400);
    OnInitDialog();
    return true;
}

int CxDialog::DoModal()
{
    if (!CreateFormWindow())
        return -1;
    // Blocks until EndModal; afterwards the objects and the window are released.
    const int result = window->RunModal();
    form.objects.Clear();
    window.reset();
    return result;
}

bool CxDialog::CreateModeless()
{
    // Set before creation so EndWindow destroys the window rather than ending a modal loop, and
    // OnDestroyed deletes this object.
    modeless = true;
    if (!CreateFormWindow())
        return false;
    window->Show();
    return true;
}

void CxDialog::OnInitDialog()
{
    clientRect = window->ClientRect();
    // A timer starts here only when both an interval and a callback were given; the id is always
    // 1.
    if (timerInterval > 0 && timerCallback) {
        window->SetTimer(1, timerInterval);
        timerId = 1;
    }
    // Child controls of the objects go on this window.
    for (auto& object : form.objects.all) {
        // Parent, host and context must be set before CreateControl, which finds its parent window
        // through them.
        object->parent = window.get();
        object->AttachHost(this, this);
        object->context = context;
    }
    const FormListKind order[] = {FormListKind::EditBoxes, FormListKind::ListBoxes, FormListKind::Buttons,
                                  FormListKind::Pinaxes,   FormListKind::EditTables, FormListKind::DrawBoxes,
                                  FormListKind::OglBoxes,  FormListKind::Plots,      FormListKind::Gauges};
    // Controls are made list by list in the order above, and within a list in list order.
    for (FormListKind kind : order)
        for (CxObject* object : form.objects[kind])
            object->CreateControl();
    // With no caption from the header, the topmost text object supplies one.
    if (caption.empty())
        PickDefaultCaption();
    window->SetTitle(caption);
    // The form bounds need the controls; sizing once without placement and then again with
    // placement centres the window. The client rectangle is read again after the resize, so the
    // transform fits the final size.
    ComputeFormBounds();
    SizeWindow(true);
    clientRect = window->ClientRect();
    ComputeScreenTransform();
    // A plot value set before the window existed is applied now.
    RefreshPlots();
}

// Tolerates a null form.
void CxDialog::CloseFormOf(CxDialog* form)
{
    if (form)
        form->CloseForm();
}

void CxDialog::CloseForm()
{
    // Closing from outside acts like OK: the callback runs and control values are collected.
    if (IsBusy())
        return;
    if (HasLiveWindow())
        DoOK();
}

bool CxDialog::IsBusy()
{
    if (!busy)
        return false;
    // A busy form reports through busyCallback or speech and returns true, so the caller drops the
    // request.
    if (busyCallback)
        busyCallback(this, context);
    else
        Speak("Processing...", 1);
    return true;
}

void CxDialog::OnOK()
{
    if (!IsBusy())
        DoOK();
}

void CxDialog::OnCancel()
{
    if (!IsBusy())
        DoCancel();
}

void CxDialog::DoCancel()
{
    // The callback receives 0 for Cancel and 1 for OK. With keepOpen it still runs, but the window
    // stays open.
    if (okCancelCallback)
        okCancelCallback(this, context, 0);
    if (keepOpen)
        return;
    StopTimer();
    EndWindow(IDCANCEL);
}

void CxDialog::DoOK()
{
    if (okCancelCallback)
        okCancelCallback(this, context, 1);
    if (keepOpen)
        return;
    // OK collects control values before the window ends; Cancel does not.
    CollectControlValues();
    StopTimer();
    EndWindow(IDOK);
}

void CxDialog::StopTimer()
{
    // timerId -1 marks no running timer; it is reset even without a window.
    if (timerId != -1 && window)
        window->KillTimer(timerId);
    timerId = -1;
}

void CxDialog::EndWindow(int result)
{
    if (!window)
        return;
    // Destroying a modeless window leads to OnDestroyed deleting this object, so nothing may touch
    // members after EndWindow.
    if (modeless)
        window->Destroy();
    else
        window->EndModal(result);
}

void CxDialog::OnDestroyed()
{
    // A modeless window owns itself once created: its end deletes it.
    if (!modeless)
        return;
    // Runs before the delete, while the form's members are still valid.
    if (postNcDestroyCallback)
        postNcDestroyCallback(this, context);
    delete this;
}

// ---- objects by key and groups ---------------------------------------------

template <class Role>
Role* CxDialog::RoleAt(FormListKind kind, size_t position) const
{
    const auto& list = form.objects[kind];
    // An out-of-range position, or an object without that role, gives null.
    return position < list.size() ? dynamic_cast<Role*>(list[position]) : nullptr;
}

void CxDialog::ShowKey(int key, bool visible)
{
    // Only the flag changes, for every object with that key; nothing is redrawn or shown on a
    // control here.
    for (auto& object : form.objects.all)
        if (object->key == key)
            object->visible = visible ? 1 : 0;
}

void CxDialog::RedrawKey(int key)
{
    // Runs later on the user-interface thread, so the window is checked again there.
    RunOnUiThread([this, key] {
        if (!HasLiveWindow())
            return;
        for (auto& object : form.objects.all) {
            if (object->key != key)
                continue;
            // The object's last drawn box is invalidated with erase, then redrawn at once through
            // a fresh device context.
            window->Invalidate(&object->lastPixelBox, true);
            auto dc = window->GetDC();
            object->Draw(dc.get(), &transform);
        }
    });
}

void CxDialog::RedrawButtons(bool erase)
{
    for (CxObject* b : form.objects[FormListKind::Buttons])
        b->Redraw(erase);
}

void CxDialog::SetButtonsAutoRedraw(int flag)
{
    // Objects in the button list without a ButtonRole are skipped.
    for (size_t i = 0; i < form.objects[FormListKind::Buttons].size(); ++i)
        if (auto* b = RoleAt<ButtonRole>(FormListKind::Buttons, i))
            b->RedrawAfterPress() = flag;
}

void CxDialog::SetColorByKey(int key, COLORREF colour)
{
    for (auto& object : form.objects.all)
        if (object->key == key)
            object->SetColor(colour);
}

std::vector<CxObject*> CxDialog::GroupButtons(const int* buttons) const
{
    std::vector<CxObject*> out;
    const auto& list = form.objects[FormListKind::Buttons];
    // buttons is an index list ended by -1, and a null pointer gives an empty group. An
    // out-of-range index gives a null entry, so group positions stay in step with the list: {2, 5,
    // -1} gives buttons 2 and 5.
    for (const int* p = buttons; p && *p != -1; ++p)
        out.push_back(*p >= 0 && static_cast<size_t>(*p) < list.size() ? list[*p] : nullptr);
    return out;
}

void CxDialog::SetGroupCallback(const int* buttons, FormCallback callback)
{
    for (CxObject* o : GroupButtons(buttons))
        if (auto* b = dynamic_cast<ButtonRole*>(o))
            b->PressCallback() = callback;
}

void CxDialog::SelectGroupButton(const int* buttons, int n)
{
    const auto group = GroupButtons(buttons);
    for (size_t i = 0; i < group.size(); ++i) {
        auto* b = dynamic_cast<ButtonRole*>(group[i]);
        if (!b)
            continue;
        // n is a position in the group, not a button index: group {2, 5, 7, -1} with n = 1 checks
        // button 5 and clears 2 and 7. Any n outside the group clears them all.
        b->StoreCheckState(static_cast<int>(i) == n ? 1 : 0);
        group[i]->Redraw(false);
    }
}

int CxDialog::GetGroupSelection(const int* buttons) const
{
    const auto group = GroupButtons(buttons);
    for (size_t i = 0; i < group.size(); ++i)
        if (auto* b = dynamic_cast<ButtonRole*>(group[i]); b && b->GetCheckState())
            return static_cast<int>(i);
    return -1;
}

void CxDialog::SelectGroupButtonIfChanged(const int* buttons, int n)
{
    // Skips the redraw when the wanted button is already the first checked one.
    if (GetGroupSelection(buttons) != n)
        SelectGroupButton(buttons, n);
}

void CxDialog::EnableGroup(const int* buttons, int flag)
{
    for (CxObject* o : GroupButtons(buttons))
        if (o) {
            o->enabled = flag;
            o->Redraw(false);
        }
}

void CxDialog::SetPlotValue(double value)
{
    plotValue = value;
    // Only stored; it takes effect when OnInitDialog calls RefreshPlots.
    plotValueSet = true;
}

void CxDialog::SetTimerInterval(int ms)
{
    // An interval below 1 stops the timer.
    if (ms < 1) {
        StopTimer();
        return;
    }
    // A running timer keeps its interval; StopTimer must come first to change it.
    if (timerId != -1)
        return;
    timerInterval = ms;
    // Without a window the interval is kept, and OnInitDialog starts the timer if a callback is
    // set.
    if (window) {
        window->SetTimer(1, ms);
        timerId = 1;
    }
}

void CxDialog::CollectControlValues()
{
    CollectFormValues(form.objects, true);
}

bool CxDialog::MinimizeToTray(int iconResource, const std::string& tip)
{
    if (!HasLiveWindow())
        return false;
    // The tip is cut with Utf8Prefix to kTrayTipLength. The window hides only if the icon was
    // added.
    if (!window->AddTrayIcon(kTrayIconId, kTrayNotifyMessage, iconResource,
                             std::string(Utf8Prefix(tip, kTrayTipLength))))
        return false;
    window->Hide();
    return true;
}

long CxDialog::OnTrayNotify(long, long lParam)
{
    // Only a left button release takes the icon away and shows the window again; other tray
    // notifications are ignored.
    if (lParam == static_cast<long>(WM_LBUTTONUP) && window) {
        window->RemoveTrayIcon(kTrayIconId);
        window->Show();
    }
    return 0;
}

long CxDialog::OnUserMessage(long wParam, long lParam)
{
    if (userMessageCallback)
        userMessageCallback(this, context, wParam, lParam);
    return 0;
}

// ---- layout and painting ----------------------------------------------------

bool CxDialog::ComputeScreenTransform()
{
    // Screen drawing uses fonts at their own size.
    transform.fontScale = 1.0;
    return ComputeFitTransform(clientRect, logicalRect, scaleMode, titleTop, transform, titleRect);
}

bool CxDialog::ComputePrintTransform(FormTransform& t, Rect& title) const
{
    // The font scale is derived from the client width, so a form never shown on screen cannot be
    // printed.
    if (clientRect.Width() <= 0)
        return false;
    // Working on copies leaves t and title untouched when fitting fails.
    FormTransform fitted = t;
    fitted.printing = 1;
    Rect fittedTitle = title;
    // printing = 1 forces equal x and y scales in ComputeFitTransform.
    if (!ComputeFitTransform(printMargins, logicalRect, scaleMode, titleTop, fitted, fittedTitle))
        return false;
    // Fonts grow by the ratio of print width to screen width: a print area 4000 wide for a client
    // 800 wide gives 5.
    fitted.fontScale = static_cast<double>(printMargins.Width()) / clientRect.Width();
    t = fitted;
    title = fittedTitle;
    return true;
}

bool CxDialog::ComputeLogicalRect()
{
    if (form.objects.all.empty())
        return false;
    // Only visible objects count. If none is visible, the start values remain and the check below
    // fails.
    int left = 10000, top = 10000, right = -10000, bottom = -10000;
    for (const auto& o : form.objects.all) {
        if (!o->visible)
            continue;
        left = std::min(left, static_cast<int>(o->x1));
        top = std::min(top, static_cast<int>(o->y1));
        right = std::max(right, static_cast<int>(o->x2));
        bottom = std::max(bottom, static_cast<int>(o->y2));
    }
    if (!(left < right && top < bottom))
        return false;
    if (titleMode != 0) {
        // A title takes a band below the objects: for x from 0 to 500 and bottom 300, e = 5, the
        // title starts at 305 and the form ends at 320. A form under 100 units wide gets e = 0.
        const int e = (right - left) / 100;
        titleTop = bottom + e;
        bottom += 4 * e;
    }
    logicalRect = {left, top, right, bottom};
    return true;
}

void CxDialog::ComputeFormBounds()
{
    if (!window)
        return;
    // Without visible objects the window keeps its size.
    if (!ComputeLogicalRect())
        return;
    // Without placement the window keeps its position.
    SizeWindow(false);
    clientRect = window->ClientRect();
    ComputeScreenTransform();
}

void CxDialog::SizeWindow(bool placement)
{
    // A long enough header overrides scale mode, title mode and screen fraction. Word 5 is in
    // thousandths clamped to 0.2 to 1.0, so 750 gives 0.75.
    if (form.words.size() >= static_cast<size_t>(kFormHeaderMinWords)) {
        const auto& w = form.words;
        scaleMode = w[3];
        titleMode = w[4];
        screenFraction = std::clamp(w[5] / 1000.0, 0.2, 1.0);
    }
    FormScaleFactor = std::clamp(FormScaleFactor, 0.5, 2.0);
    const int word9 = form.words.size() > 9 ? form.words[9] : nominalWidth;
    // Word 9 times the scale factor, clamped to 64 to 4096; 600 at factor 1.5 gives 900.
    nominalWidth = std::clamp(static_cast<int>(word9 * FormScaleFactor), 64, 4096);
    backgroundColour = GetSysColor(SysColour::ButtonFace);
    if (!window)
        return;
    WindowPlacement p =
        ComputeWindowPlacement(PlatformWindow::ScreenSize(), logicalRect, screenFraction, nominalWidth, placement);
    if (!placement) {
        const Point at = window->Position();
        p.x = at.x;
        p.y = at.y;
    }
    // The window system sizes the client area and adds the menu bar itself;
    // the form gets the whole computed height.
    window->PlaceWindow(p.x, p.y, p.width, p.height);
}

void CxDialog::PickDefaultCaption()
{
    int bestY = 100000, bestX = 100000;
    for (FormListKind kind : {FormListKind::StatBoxes, FormListKind::TextBoxes})
        for (CxObject* o : form.objects[kind]) {
            auto* text = dynamic_cast<CaptionTextRole*>(o);
            if (!text)
                continue;
            const int y = static_cast<int>(o->y1), x = static_cast<int>(o->x1);
            // Smallest y wins, and a tie goes to the smaller x. With no candidate the caption
            // stays empty.
            if (y < bestY || (y == bestY && x < bestX)) {
                bestY = y;
                bestX = x;
                caption = text->CaptionText();
            }
        }
}

void CxDialog::RefreshPlots()
{
    if (!HasLiveWindow() || !plotValueSet)
        return;
    SetPlotCursors(plotValue);
}

void CxDialog::SetPlotCursors(double value)
{
    if (!HasLiveWindow())
        return;
    // One device context serves every plot; the text boxes are handed to each plot as well.
    auto dc = window->GetDC();
    for (size_t i = 0; i < form.objects[FormListKind::Plots].size(); ++i)
        if (auto* p = RoleAt<PlotRole>(FormListKind::Plots, i))
            p->SetCursorValue(dc.get(), value, form.objects[FormListKind::TextBoxes]);
}

void CxDialog::TitleTexts(std::string& left, std::string& right) const
{
    FormTitleTexts(titleMode, programName, formName, companyLine, noticeLine, left, right);
}

bool CxDialog::DrawForm(DeviceContext* dc)
{
    // A null context draws nothing and returns false.
    return dc && PaintForm(*dc, transform, titleRect);
}

bool CxDialog::PaintForm(DeviceContext& dc, const FormTransform& t, const Rect& title)
{
    // A form with no words draws nothing.
    if (form.words.empty())
        return false;
    // A printed page has no window background, so the form area is filled first.
    if (t.printing)
        dc.FillSolidRect(PrintedFormArea(logicalRect, t), backgroundColour);
    // Objects are drawn in list order, so later ones paint over earlier ones; the title line goes
    // on top of all of them.
    for (auto& object : form.objects.all)
        object->Draw(&dc, &t);
    std::string left, right;
    TitleTexts(left, right);
    DrawFormTitleLine(dc, title, left, right, 0xFFFFFF);
    return true;
}

// ---- routing ----------------------------------------------------------------

void CxDialog::ButtonPressed(int controlId)
{
    // Values are collected first, so press callbacks see what the controls show now.
    const int index = controlId - FirstControlId;
    CollectControlValues();
    const auto& buttons = form.objects[FormListKind::Buttons];
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
        char text[64];
        std::snprintf(text, sizeof text, "Invalid Button ID = %d", index);
        ShowMessageBox(text);
        return;
    }
    auto* b = dynamic_cast<ButtonRole*>(buttons[index]);
    if (!b)
        return;
    // Kinds 4 and 5 are the OK and Cancel buttons; they go through OnOK and OnCancel and so
    // respect the busy flag.
    if (b->ButtonKind() == 4) {
        OnOK();
        return;
    }
    if (b->ButtonKind() == 5) {
        OnCancel();
        return;
    }
    // A press callback runs only when a context is set.
    if (b->PressCallback() && context) {
        b->PressCallback()(this, context);
        // The callback may have closed the window, so it is checked before the whole window is
        // invalidated.
        if (HasLiveWindow() && b->RedrawAfterPress())
            window->Invalidate(nullptr, true);
    }
}

void CxDialog::OnEditChange(const Control& source)
{
    RouteEditChange(form.objects, source, this, context);
}

void CxDialog::OnListSelChange(int controlId)
{
    // Ids below the base wrap to a large unsigned value, which RoleAt rejects.
    const unsigned position = static_cast<unsigned>(controlId - FirstControlId);
    auto* l = RoleAt<ListBoxRole>(FormListKind::ListBoxes, position);
    if (l && l->SelectionCallback() && context)
        l->SelectionCallback()(this, context);
}

void CxDialog::OnHScroll(int code, int position, const Control* bar)
{
    RouteHScroll(form.objects, code, position, bar);
}

void CxDialog::OnVScroll(int code, int position, const Control* bar)
{
    RouteVScroll(form.objects, code, position, bar);
}

bool CxDialog::PreTranslateKey(int vk, const Control* focus)
{
    // An edit table that takes the key ends its handling here.
    if (RouteEditTableKey(form.objects[FormListKind::EditTables], vk, focus))
        return true;
    switch (vk) {
    case VK_F5:
    case VK_F6:
        // F5 and F6 move plot cursors to 50 and 60 but return false, so the key is still
        // processed.
        SetPlotCursors(vk == VK_F5 ? 50.0 : 60.0);
        return false;
    default: return false;
    }
}

// ---- window events --------------------------------------------------------

bool CxDialog::HasLiveWindow() const
{
    return window && window->IsAlive();
}

void CxDialog::InvalidatePixels(const Rect& box, bool erase)
{
    // The window is looked up through the lambda at the time of the call, not captured now.
    InvalidateWindowArea([this] { return window.get(); }, box, erase);
}

void CxDialog::DrawObjectNow(CxObject& object)
{
    DrawObjectOnWindow([this] { return window.get(); }, object, transform);
}

void CxDialog::OnPaint(DeviceContext& dc)
{
    DrawForm(&dc);
}

void CxDialog::OnSize(int w, int h)
{
    // The client rectangle follows the new size and the transform is refitted; the whole window is
    // then repainted with erase.
    clientRect = {0, 0, w, h};
    ComputeScreenTransform();
    if (window)
        window->Invalidate(nullptr, true);
}

void CxDialog::OnTimer(int)
{
    if (timerCallback)
        timerCallback(this, context);
}

void CxDialog::OnMouse(const MouseEvent& e)
{
    if (!window)
        return;
    auto dc = window->GetDC();
    DeviceContext* d = dc.get();
    // A plot whose cursor is shown clamps the point into its data; the
    // handlers after it see the clamped point.
    Point pt{e.x, e.y};
    const auto& text = form.objects[FormListKind::TextBoxes];
    auto each = [&](FormListKind kind, auto&& call) {
        for (CxObject* o : form.objects[kind])
            if (auto* m = dynamic_cast<MouseRole*>(o))
                call(m);
    };
    auto plots = [&](auto&& call) {
        for (CxObject* o : form.objects[FormListKind::Plots])
            if (auto* p = dynamic_cast<PlotRole*>(o))
                call(p, dynamic_cast<MouseRole*>(o));
    };
    const unsigned f = e.keyFlags;
    switch (e.action) {
    case MouseAction::LeftDown:
        // Each plot may clamp pt before its own handler runs. Draw boxes, pinaxes and edit tables
        // then receive the point as the plots left it.
        plots([&](PlotRole* p, MouseRole* m) {
            p->TrackCursor(d, &pt, text);
            if (m) m->OnLButtonDown(d, f, pt.x, pt.y);
        });
        for (FormListKind k : {FormListKind::DrawBoxes, FormListKind::Pinaxes, FormListKind::EditTables})
            each(k, [&](MouseRole* m) { m->OnLButtonDown(d, f, pt.x, pt.y); });
        break;
    case MouseAction::LeftUp:
        // Button release goes to handlers at the raw pointer position; plots get a null point for
        // tracking.
        plots([&](PlotRole* p, MouseRole* m) {
            p->TrackCursor(d, nullptr, text);
            if (m) m->OnLButtonUp(d, f, e.x, e.y);
        });
        for (FormListKind k : {FormListKind::DrawBoxes, FormListKind::Pinaxes, FormListKind::EditTables})
            each(k, [&](MouseRole* m) { m->OnLButtonUp(d, f, e.x, e.y); });
        break;
    case MouseAction::Move:
        // Plots track the cursor only while the left button is held. All four lists, plots
        // included, then get the move.
        if (f & MK_LBUTTON)
            plots([&](PlotRole* p, MouseRole*) { p->TrackCursor(d, &pt, text); });
        for (FormListKind k : {FormListKind::Plots, FormListKind::DrawBoxes, FormListKind::Pinaxes,
                               FormListKind::EditTables})
            each(k, [&](MouseRole* m) { m->OnMouseMove(d, f, pt.x, pt.y); });
        break;
    case MouseAction::LeftDoubleClick:
        // The first handler returning true stops the search.
        for (FormListKind k : {FormListKind::DrawBoxes, FormListKind::Pinaxes})
            for (CxObject* o : form.objects[k])
                if (auto* m = dynamic_cast<MouseRole*>(o); m && m->OnLButtonDblClk(d, f, e.x, e.y))
                    return;  // the handler ended the window
        break;
    case MouseAction::RightDown:
        for (FormListKind k : {FormListKind::DrawBoxes, FormListKind::Pinaxes, FormListKind::Plots})
            each(k, [&](MouseRole* m) { m->OnRButtonDown(d, f, e.x, e.y); });
        break;
    case MouseAction::RightUp:
        for (FormListKind k : {FormListKind::DrawBoxes, FormListKind::Pinaxes, FormListKind::Plots})
            each(k, [&](MouseRole* m) { m->OnRButtonUp(d, f, e.x, e.y); });
        break;
    case MouseAction::RightDoubleClick:
        for (FormListKind k : {FormListKind::DrawBoxes, FormListKind::Pinaxes})
            each(k, [&](MouseRole* m) { m->OnRButtonDblClk(d, f, e.x, e.y); });
        break;
    case MouseAction::Wheel:
        for (FormListKind k : {FormListKind::DrawBoxes, FormListKind::Plots, FormListKind::Pinaxes,
                               FormListKind::EditTables, FormListKind::OglBoxes})
            each(k, [&](MouseRole* m) { m->OnMouseWheel(d, f, e.wheelDelta, e.x, e.y); });
        break;
    }
}

void CxDialog::OnCommand(int command)
{
    switch (command) {
    case ID_COPY_FORM: OnCopyForm(); break;
    case ID_PRINT_FORM: OnPrintForm(); break;
    case ID_HELP:
        // The help callback gets the stored argument and help text; nothing happens without a
        // callback.
        if (helpCallback)
            helpCallback(helpArgument, helpText.c_str());
        break;
    case ID_RESERVED_COMMAND: OnReservedCommand(); break;
    default: break;
    }
}

long CxDialog::OnMessage(unsigned message, long wParam, long lParam)
{
    switch (message) {
    case kFormUserMessage: return OnUserMessage(wParam, lParam);
    case kTrayNotifyMessage: return OnTrayNotify(wParam, lParam);
    // Other messages are ignored and return 0.
    default: return 0;
    }
}

void CxDialog::OnNotify(Control& source, Notification n)
{
    const int controlId = source.Id();
    // Controls outside the form's id range are not routed.
    if (controlId < FirstControlId || controlId > LastControlId)
        return;
    switch (n) {
    case Notification::Clicked:
    // Clicks and double clicks both count as a press. The same id is read as a button index here
    // and as a list index for selection changes.
    case Notification::DoubleClicked: ButtonPressed(controlId); break;
    case Notification::EditChange: OnEditChange(source); break;
    case Notification::SelChange: OnListSelChange(controlId); break;
    }
}

void CxDialog::OnScroll(Control& bar, int code, int position)
{
    // Any bar that is not a horizontal scroll bar is routed as vertical.
    if (bar.Kind() == ControlKind::HorizontalScrollBar)
        OnHScroll(code, position, &bar);
    else
        OnVScroll(code, position, &bar);
}

bool CxDialog::OnPreTranslateKey(int vk, Control* focus)
{
    return PreTranslateKey(vk, focus);
}

void CxDialog::OnEscape()
{
    // Escape acts as Cancel and is held off while busy.
    OnCancel();
}

void CxDialog::OnCloseBox()
{
    if (IsBusy())
        return;
    // Unlike Cancel, the close box collects control values before cancelling.
    CollectControlValues();
    DoCancel();
}
