// The form window: a window whose whole content comes from a form file. It
// owns the form's objects, gives them their child controls, fits the form
// into its client area, sizes itself to the screen, paints the objects and
// a title line, and routes mouse, key, timer and control messages to the
// objects and to the host's callbacks. Hosts never derive from it: they set
// a context pointer and plain callbacks, load the form and run the window
// modally (DoModal) or modelessly (CreateModeless).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "forms/CxDialogRoles.h"
#include "forms/FormLoader.h"
#include "forms/FormObject.h"
#include "forms/FormTransform.h"
#include "platform/PlatformWindow.h"

// Where and how large a form window goes: its client area at (x, y) with
// width x height pixels.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window size for a form of the given logical extent on a screen.
// Usable screen: width - 4 by height - 64; the form keeps its aspect, takes
// the screen fraction, and a nominal width above 200 caps the fraction.
// Without placement x and y are left at 0 for the caller to fill.
WindowPlacement ComputeWindowPlacement(Size screen, const Rect& logical, double fraction, int nominalWidth,
                                       bool placement);

// Fits the logical rectangle into the target rectangle with a margin of 16
// pixels in all, centred. One common scale unless scaleMode is 1 and not
// printing. False (nothing changed) when either rectangle is empty.
bool ComputeFitTransform(const Rect& target, const Rect& logical, int scaleMode, int titleTop,
                         FormTransform& transform, Rect& titleRect);

// The messages a form window answers beyond the window system's own: the
// user message (routed to the host's user-message callback) and the
// notification-area icon's callback message; the icon's number; a
// command that is reserved and does nothing; the longest tip an icon shows.
constexpr unsigned kFormUserMessage = WM_USER + 110;
constexpr unsigned kTrayNotifyMessage = WM_USER + 201;
constexpr int kTrayIconId = 128;
constexpr int ID_RESERVED_COMMAND = 1226;
constexpr std::size_t kTrayTipLength = 127;

class CxDialog : public FormObjectHost, private WindowEvents {
public:
    explicit CxDialog(CxDialog* parent = nullptr);
    ~CxDialog() override;
    CxDialog(const CxDialog&) = delete;
    CxDialog& operator=(const CxDialog&) = delete;

    // Loading (the caller sets formPath first, and may set caption,
    // programName, formName and context).
    bool LoadForm();

    // Running.
    int DoModal();
    bool CreateModeless();
    void CloseForm();
    static void CloseFormOf(CxDialog* form);
    void OnOK();
    void OnCancel();
    bool IsBusy();

    // Objects by kind, as sorted after loading.
    const std::vector<CxObject*>& Objects(FormListKind kind) const { return form.objects[kind]; }
    const std::vector<std::unique_ptr<CxObject>>& AllObjects() const { return form.objects.all; }
    const FormHeader& Header() const { return form.header; }
    bool HasForm() const { return !form.words.empty(); }

    // Operations on objects by key and on groups of buttons. A button-index
    // list holds positions in the button list and ends with -1.
    void ShowKey(int key, bool visible);
    void RedrawKey(int key);
    void RedrawButtons(bool erase);
    void SetButtonsAutoRedraw(int flag);
    void SetColorByKey(int key, COLORREF colour);
    void SetGroupCallback(const int* buttons, FormCallback callback);
    void SelectGroupButton(const int* buttons, int n);
    int GetGroupSelection(const int* buttons) const;
    void SelectGroupButtonIfChanged(const int* buttons, int n);
    void EnableGroup(const int* buttons, int flag);
    void SetPlotValue(double value);
    void SetTimerInterval(int milliseconds);
    void CollectControlValues();

    // The notification area: an icon (the icon resource at 16 x 16 pixels,
    // the tip cut to kTrayTipLength characters) is added and the window
    // hidden; a left click on the icon removes it and shows the window
    // again (OnTrayNotify). Where the desktop has no notification area, or
    // no window is open, nothing changes and the answer is false: the
    // window stays shown rather than vanish with no way back.
    bool MinimizeToTray(int iconResource, const std::string& tip);
    // The user message: the user-message callback (form, context, wParam,
    // lParam) when one is set. Answers 0.
    long OnUserMessage(long wParam, long lParam);
    // The icon's callback message: lParam is the mouse message of the
    // click. Answers 0.
    long OnTrayNotify(long wParam, long lParam);
    // The reserved command: nothing.
    void OnReservedCommand() {}

    // Layout and painting.
    bool DrawForm(DeviceContext* dc);
    bool ComputeScreenTransform();
    // The transform that fits the form into the print margins, with the
    // printing flag set: one common scale, fonts scaled by the margins'
    // width over the client width. The window's own transform is left as
    // it is (redraws during printing still draw the screen). False when a
    // rectangle is empty; t and title are then unchanged.
    bool ComputePrintTransform(FormTransform& t, Rect& title) const;
    void ComputeFormBounds();
    // The bounds of the visible objects (with the title band); false when
    // they have no positive extent. Used by ComputeFormBounds.
    bool ComputeLogicalRect();
    void SizeWindow(bool placement);
    void PickDefaultCaption();
    void RefreshPlots();
    // Every plot's cursor at a value (F5, F6 and the plot value).
    void SetPlotCursors(double value);
    // The title line's text(s) for the title mode; right is empty unless a
    // second, right-aligned text goes with the first.
    void TitleTexts(std::string& left, std::string& right) const;

    // Routing of child-control notifications (ids 1024 + index). Ids repeat
    // across kinds, so a change is routed by the control itself: a table's
    // cell editor commits its cell, an edit box's control reaches the box.
    void ButtonPressed(int controlId);
    void OnEditChange(const Control& source);
    void OnListSelChange(int controlId);
    // Scroll bar actions: the horizontal ones go to the read-only tables,
    // the vertical ones to the read-only tables and then the edit tables.
    void OnHScroll(int code, int position, const Control* bar);
    void OnVScroll(int code, int position, const Control* bar);
    // Key pre-translation; focus is the control that has the focus (null
    // for none). True consumes the key.
    bool PreTranslateKey(int virtualKey, const Control* focus);

    // The platform window while it exists (object classes create their
    // controls on it).
    PlatformWindow* Window() const { return window.get(); }

    // FormObjectHost.
    bool HasLiveWindow() const override;
    void InvalidatePixels(const Rect& box, bool erase) override;
    void DrawObjectNow(CxObject& object) override;

    // The global scale of nominal form widths (clamped to 0.5 .. 2.0).
    static double FormScaleFactor;
    // Printing and copying (CxDialogPrint.cpp). Both draw the form with
    // the printing flag set, so objects with child windows paint an image
    // of themselves, and leave every object's on-screen state as it was.
    // Copy: a picture of the client area, framed in light grey, on the
    // clipboard.
    void OnCopyForm();
    // Print: the print dialog, the form fitted to one page, then every
    // table that prints itself whole on further pages. A printer failure
    // speaks "Print Error...".
    void OnPrintForm();
    // The form drawn with another transform (a page, a bitmap).
    bool DrawFormWith(DeviceContext& dc, const FormTransform& t, const Rect& title);

    // The line printer for plain text pages: Courier lines under a page
    // header (title, page number and a rule); a line below the bottom
    // margin starts a new page, which repeats the header lines first.
    bool StartTextPrint(const std::string& title);
    void SetPrintHeaderLines(const std::vector<std::string>& lines);
    bool PrintTextLine(const std::string& text);
    void PrintPageHeader();
    void EndTextPrint();
    // The object classes: tests may load forms with classes of their own.
    const FormObjectFactory* factory = &FormObjectFactory::Application();

    // Members the hosts and the printing code set and read.
    void* context = nullptr;
    bool busy = false;
    bool keepOpen = false;
    bool modeless = false;
    int timerInterval = 0;
    int timerId = -1;
    COLORREF backgroundColour = 0xC0C0C0;
    std::string caption;
    std::string formPath;
    std::string formName;
    std::string programName = "HZN";
    std::string noticeLine;
    std::string companyLine;
    std::string tmsFileName;
    FormTransform transform;
    Rect clientRect{};
    Rect printMargins{};
    Rect logicalRect{};
    Rect titleRect{};
    double plotValue = 0.0;
    bool plotValueSet = false;
    int titleMode = 0;
    int titleTop = 0;
    int scaleMode = 0;
    double screenFraction = 0.2;
    int nominalWidth = 64;
    FormCallback timerCallback = nullptr;
    FormUserMessageCallback userMessageCallback = nullptr;
    FormOkCancelCallback okCancelCallback = nullptr;
    FormCallback postNcDestroyCallback = nullptr;
    FormHelpCallback helpCallback = nullptr;
    FormCallback busyCallback = nullptr;
    int helpArgument = 0;
    std::string helpText;
    // The mouse capture of the classic platform: a host that starts a drag
    // in a draw box sets it to keep hearing releases, double clicks and
    // moves outside the box, and clears it when the drag ends.
    bool mouseCapture = false;

private:
    // WindowEvents.
    void OnPaint(DeviceContext& dc) override;
    void OnSize(int w, int h) override;
    void OnTimer(int id) override;
    void OnMouse(const MouseEvent& e) override;
    void OnCommand(int command) override;
    void OnNotify(Control& source, Notification n) override;
    void OnScroll(Control& bar, int code, int position) override;
    bool OnPreTranslateKey(int virtualKey, Control* focus) override;
    void OnEscape() override;
    void OnCloseBox() override;
    void OnDestroyed() override;
    long OnMessage(unsigned message, long wParam, long lParam) override;

    bool CreateFormWindow();
    bool PaintForm(DeviceContext& dc, const FormTransform& t, const Rect& title);
    bool PrintTables(PrintJob& job);
    void RepaintAfterPrinting();
    void OnInitDialog();
    void DoCancel();
    void DoOK();
    void StopTimer();
    void EndWindow(int result);
    template <class Role>
    Role* RoleAt(FormListKind kind, size_t position) const;
    std::vector<CxObject*> GroupButtons(const int* buttons) const;

    LoadedForm form;
    std::unique_ptr<PlatformWindow> window;
};
