// A framed drawing area: an optional background picture stretched over it,
// an optional value indicator (bar, slider, pointer or needle gauge) and
// hooks through which a host draws into the area and hears its mouse. The
// content is drawn off-screen and copied in one piece unless double
// buffering is switched off.
#pragma once

#include <string>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "platform/Image.h"

enum class IndicatorStyle { Bar = 0, Slider = 1, Pointer = 2, Needle = 3 };

// Where x lies on a logarithmic scale of `decades` decades ending at 1: from
// 0 at its bottom value to 1 at its end, at most cap; below for x under the
// scale, and for its bottom value itself too unless bottomOnScale.
double LogScalePosition(double x, double decades, double below, double cap, bool bottomOnScale = false);

// The indicators, drawn into the inner box (L, T, R, B). The scale runs from
// L + m to R - m with m = 0.06 (R - L); a value of 0 sits at its start and 1
// at its end, and the needle turns from -1 (down) through 0 (right) to +1
// (up). A value that is not finite draws nothing. Each returns whether it
// showed the value, which then becomes the drawn value.
bool DrawIndicator(DeviceContext& dc, const Rect& inner, IndicatorStyle style, double value);

class CxDrawBox : public CxObject, public MouseRole {
public:
    // The host's hooks: the device context, the host form window, the
    // object's context, then the inner box (and the object's index), or the
    // mouse flags and point (and the wheel's delta).
    using PaintHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, Rect inner);
    using IndexedPaintHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, Rect inner, int index);
    using MouseHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, unsigned flags, int x, int y);
    using WheelHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, unsigned flags, int delta, int x,
                               int y);

    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    // Shows the indicator and double-buffers; loads the picture once when a
    // path is given.
    void SetBitmapFile(const char* path);
    // True when a picture is loaded afterwards.
    bool LoadBitmapFile(const std::string& path);
    void ClearBitmap() { bitmap = Image(); }
    COLORREF GetBackgroundColor() const { return backgroundColour; }

    // Each stores the value and redraws when it differs from the drawn value
    // by more than 0.001.
    void SetValue(double x);
    void SetValueClamped(double x, double lo, double hi, double offset, double scale);
    // Position 1 + log10(x) / decades, -0.02 at or below 10^-decades, at
    // most 1.02; then scaled and offset.
    void SetLogValue(double x, double decades, double offset, double scale);
    // The same position from 0 up to at most 1.03, stored as it is.
    void SetLogValueClamped(double x, double decades);

    // Mouse: presses and the wheel inside the inner box; releases, double
    // clicks and moves also while the host window holds the mouse capture.
    void OnLButtonDown(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnRButtonDown(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnLButtonUp(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnRButtonUp(DeviceContext* dc, unsigned flags, int x, int y) override;
    bool OnLButtonDblClk(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnRButtonDblClk(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnMouseMove(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnMouseWheel(DeviceContext* dc, unsigned flags, int delta, int x, int y) override;

    COLORREF backgroundColour = 0;
    int borderStyle = 0;  // 0-3 edges; 4 no edge on the button face; others no edge
    int fillFlag = 0;
    int indicatorShown = 0;
    Image bitmap;
    double value = 0.0;
    double drawnValue = -1.0;
    int doubleBuffered = 1;
    IndicatorStyle indicatorStyle = IndicatorStyle::Bar;
    // The box less InnerBoxInset pixels a side, inside the frame.
    static constexpr int InnerBoxInset = 3;
    Rect innerBox{};
    // How far inside its box the background picture is stretched: 1 pixel
    // a side, or InnerBoxInset to fill the inner box exactly, where the indicator's
    // scale lies (a meter's dial, whose marks must meet the slider).
    int pictureInset = 1;
    // Where the picture goes when double-buffered and mapped: the pixel box
    // through x * mapScale + mapOffsetX, y * mapScale + mapOffsetY.
    int mapBackground = 0;
    double mapScale = 1.0;
    double mapOffsetX = 0.0;
    double mapOffsetY = 0.0;

    PaintHook drawHook = nullptr;
    IndexedPaintHook indexedDrawHook = nullptr;
    MouseHook lButtonDownHook = nullptr;
    MouseHook rButtonDownHook = nullptr;
    MouseHook lButtonUpHook = nullptr;
    MouseHook rButtonUpHook = nullptr;
    MouseHook lButtonDblClkHook = nullptr;
    MouseHook rButtonDblClkHook = nullptr;
    MouseHook mouseMoveHook = nullptr;
    WheelHook wheelHook = nullptr;

private:
    void StoreValue(double x);
    void DrawContent(DeviceContext& dc, const Rect& pictureBox);
    void DrawBackgroundBitmap(DeviceContext& dc, const Rect& box) const;
    bool InInnerBox(int x, int y) const;
    bool HostHoldsCapture() const;
    void CallMouseHook(MouseHook hook, DeviceContext* dc, unsigned flags, int x, int y, bool alsoWhileCaptured);
};
