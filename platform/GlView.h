// A child window of a form window that renders with OpenGL, and the few
// OpenGL steps a 3-D view of a form needs (viewport and perspective, clear,
// view transform, one light, material colour).
//
// The view exists only where OpenGL can be shown: on the X11 (xcb) or
// Wayland platforms and when a GL context can be made there. Elsewhere
// (the offscreen platform, where showing a GL widget kills the process)
// Create returns null and the form object draws its frame only.
//
// Every GL call is made from OnGlPaint, while the view's context is
// current; a render request only schedules that paint. So no GL call ever
// runs without a current context.
#pragma once

#include <memory>

#include "platform/DeviceContext.h"

class PlatformWindow;

// Buttons held during a mouse move over the view.
enum GlMouseButtons : unsigned { GL_MOUSE_LEFT = 1, GL_MOUSE_RIGHT = 2, GL_MOUSE_MIDDLE = 4 };

class GlViewEvents {
public:
    virtual ~GlViewEvents() = default;
    // Draws the view; its GL context is current and its size is width x height.
    virtual void OnGlPaint(int width, int height) = 0;
    // Any move of the mouse over the view, in the view's own coordinates.
    virtual void OnGlMouseMove(unsigned buttons, int x, int y) = 0;
};

class GlView {
public:
    // True when a GL view can be created and shown in this process.
    static bool CanRender();
    // A hidden view on the client area of the window; null when CanRender
    // is false or the window is gone.
    static std::unique_ptr<GlView> Create(PlatformWindow& parent, GlViewEvents& events);

    ~GlView();
    GlView(const GlView&) = delete;
    GlView& operator=(const GlView&) = delete;

    // Moves the view to the rectangle of the parent's client area without
    // repainting it (the next render paints it); an empty rectangle hides it.
    void SetGeometry(const Rect& r);
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Schedules a paint of the view (OnGlPaint).
    void RequestRender();

    struct Data;

private:
    explicit GlView(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

// The GL steps of a frame, for use inside OnGlPaint only.
struct GlLight {
    double ambient = 1.0;
    double diffuse = 1.0;
    double specular = 1.0;
    double x = 0.0, y = 0.0, z = 0.0;  // position (w = 1)
    float translateX = 0.0f, translateY = 0.0f, translateZ = 0.0f;  // of the model-view it is set in
};

// glViewport over width x height and a perspective projection: field of view
// 35 degrees, the given aspect, near and far planes.
void GlSetPerspective(int width, int height, float aspect, float nearPlane, float farPlane);
// Clear colour (the background's bytes / 255, alpha 1), clear depth 1,
// counter-clockwise front faces, back-face culling mode, depth test with
// less-or-equal, and both buffers cleared.
void GlClearFrame(COLORREF background);
// Model-view: identity, translation, rotation about x, then about y (degrees).
void GlLoadViewTransform(float panX, float panY, float depth, float rotationX, float rotationY);
// Buffers cleared again, smooth shading, no culling, depth writes on, light 0
// from the levels and position (set inside a pushed, translated identity
// model-view), lighting on.
void GlSetupLighting(const GlLight& light);
// Material of a colour for front and back faces (smooth shading, lighting
// on, blending off, depth writes on).
void GlSetMaterialColor(COLORREF colour);
void GlFlush();
