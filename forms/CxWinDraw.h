// The second form manager: the form machinery of the form window offered to
// a host that already owns a window. It is no window itself: it loads a form
// file, creates the form's objects as children of the host's window, fits
// the form into the host's client area below a top offset and draws it. The
// host calls its member functions from its own message handlers and does
// the window system's default handling itself.
//
// How it differs from the form window (CxDialog):
// - the form's extents come from the points of the records themselves, and
//   the host's window is not sized;
// - OpenGL views are not created; list boxes get no child window; list
//   boxes and bitmaps keep file order;
// - a button's callback receives (null, owner) and the whole host window is
//   repainted after it; there are no OK and Cancel buttons, no timer, no
//   close handling, no busy state and no menu;
// - the host prints: BeginPrint, Draw on the printer, EndPrint.
#pragma once

#include <string>

#include "forms/CxDialogRoles.h"
#include "forms/FormLoader.h"
#include "forms/FormTransform.h"
#include "platform/PlatformWindow.h"

// The form's extents from its records' points (x, y word pairs after the
// point count, word 4), starting from 1000 / -1000. A record length below 3
// ends the list; a record or a point list that runs past the end of the
// words, or a point list past its own record, fails. False also when the
// extents have no positive width and height.
bool ComputeRecordExtents(const std::vector<FormWord>& words, int headerLength, Rect& extents);

class CxWinDraw : public FormObjectHost {
public:
    CxWinDraw();
    ~CxWinDraw() override;
    CxWinDraw(const CxWinDraw&) = delete;
    CxWinDraw& operator=(const CxWinDraw&) = delete;

    // Loads the form at path for the host's window and creates its objects
    // there: earlier objects are destroyed first. owner is handed to every
    // object as its context and to button callbacks. False when a step
    // fails (the form file cannot be opened shows "Could not open DFE data
    // file %s").
    bool Create(PlatformWindow* hostWindow, void* owner, const std::string& path, int topOffset);
    bool LoadFormFile();
    bool ReadFormExtents();
    bool CreateObjects();
    bool AttachObjects();
    // Fits the form into the client area below the top offset.
    bool ComputeTransform();

    // Printing: when created and print is set, margins of a tenth of the
    // page width, the printing flag and the print transform. EndPrint puts
    // the screen transform back and repaints the host.
    bool BeginPrint(DeviceContext& printer, bool print);
    bool ComputePrintTransform();
    void EndPrint();

    // The background (when printing), every object and the title line
    // (white on screen, black on paper). Objects keep their on-screen state
    // through a print.
    bool Draw(DeviceContext& dc);
    // Draws one object at once on a context of the host's window.
    void DrawObject(CxObject& object);

    // Message handlers the host calls.
    void ButtonPressed(int controlId);
    void OnEditChange(const Control& source);
    void CollectControlValues();
    void OnSize();
    bool PreTranslateMessage(int virtualKey, const Control* focus);
    void OnLButtonDown(unsigned flags, int x, int y);
    void OnLButtonUp(unsigned flags, int x, int y);
    void OnMouseMove(unsigned flags, int x, int y);
    void OnLButtonDblClk(unsigned flags, int x, int y);
    void OnRButtonDblClk(unsigned flags, int x, int y);
    void OnRButtonDown(unsigned flags, int x, int y);
    void OnRButtonUp(unsigned flags, int x, int y);
    void OnMouseWheel(unsigned flags, int delta, int x, int y);
    void OnHScroll(int code, int position, const Control* bar);
    void OnVScroll(int code, int position, const Control* bar);

    // Deletes the objects and takes their controls off the host's window
    // (the manager must go before the host's window does).
    void DeleteObjects();
    void Reset();

    const std::vector<CxObject*>& Objects(FormListKind kind) const { return form.objects[kind]; }
    const std::vector<std::unique_ptr<CxObject>>& AllObjects() const { return form.objects.all; }

    // FormObjectHost: immediate redraws of the objects reach the host's window.
    bool HasLiveWindow() const override;
    void InvalidatePixels(const Rect& box, bool erase) override;
    void DrawObjectNow(CxObject& object) override;

    void* context = nullptr;  // never set: callbacks receive null here
    void* owner = nullptr;
    int scaleMode = 0;
    Rect printMargins{};
    FormTransform transform;
    Rect logicalRect{};
    int titleTop = 0;
    int titleStyle = 1;
    PlatformWindow* hostWindow = nullptr;
    bool created = false;
    int topOffset = 0;
    Rect clientRect{};
    double screenFraction = 0.2;
    std::string formPath;
    std::string formTitle;
    std::string programName = "HZN";
    std::string noticeLine;
    std::string companyLine;
    COLORREF backgroundColour = 0xC0C0C0;
    Rect titleRect{};

private:
    template <class Call>
    void WithHostDc(Call&& call);
    bool PaintForm(DeviceContext& dc);

    LoadedForm form;
    std::size_t controlMark = 0;  // the host's controls before the form's
    bool controlsMade = false;
};
