// The 3-D view of a form (record type 15): a child window 2 pixels inside
// its framed box that clears to the object's background colour, applies the
// user's pan, depth and two rotations, sets up one light and calls a scene
// hook through which a host draws its geometry. Mouse drags over the view
// rotate (left), pan (right) and move it in depth (middle); the form
// window's wheel moves it in depth.
//
// Where OpenGL cannot be shown (see GlView) the object draws its frame only.
// Printing and copying draw the frame only and leave the view where the
// screen put it; a hidden object hides its view.
#pragma once

#include <memory>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "forms/OpenGlViewState.h"
#include "platform/GlView.h"

class CxOglBox : public CxObject, public MouseRole, private GlViewEvents {
public:
    CxOglBox();
    ~CxOglBox() override;

    bool Load(const FormWord* record) override;
    bool CreateControl() override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    // Asks for a new frame of the view (nothing without a view window).
    void Render();
    // For a scene hook only (the view's context is current there).
    void SetMaterialColor(COLORREF colour) { GlSetMaterialColor(colour); }
    // True while the object has a view window that can render.
    bool HasView() const { return view != nullptr; }
    bool ViewShown() const { return view != nullptr && view->IsVisible(); }

    void OnMouseWheel(DeviceContext*, unsigned flags, int delta, int x, int y) override;

    int borderStyle = 0;  // 0-3 edge styles, other none
    COLORREF backgroundColour = 0;
    OpenGlViewState state;
    FormCallback sceneHook = nullptr;
    Rect viewRect{};  // the box less 2 pixels, where the view window goes

private:
    void OnGlPaint(int width, int height) override;
    void OnGlMouseMove(unsigned buttons, int x, int y) override;

    std::unique_ptr<GlView> view;
    Rect appliedRect{};
};
