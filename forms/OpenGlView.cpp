/*
 * Runs a form's 3-D view object. Load reads the frame style and background colour, and
 * CreateControl makes the GL child window when the form has a parent window for it. Draw frames
 * the box and, on screen only, places the view 2 pixels inside it. Render passes the position and
 * visibility to the view and asks for a frame, which then arrives in OnGlPaint. Mouse and wheel
 * input change the shared view state and ask for a new frame.
 */
#include "forms/OpenGlView.h"

#include "forms/ChildControl.h"

#include <algorithm>

CxOglBox::CxOglBox() = default;
CxOglBox::~CxOglBox() = default;

bool CxOglBox::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::OglBox, true))
        return false;
    borderStyle = reader.ReadWord();
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    // A reload forgets the old view rectangle until the next screen draw.
    viewRect = {};
    return FinishLoad(reader);
}

bool CxOglBox::CreateControl()
{
    if (!loaded)
        return false;
    // Without a parent window the object still counts as created. view stays null, and Render does
    // nothing from then on.
    if (PlatformWindow* window = ChildControlParent(*this))
        view = GlView::Create(*window, *this);
    return true;
}

bool CxOglBox::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!visible) {
        if (view)
            view->SetVisible(false);
        return true;
    }
    if (!CanDraw(dc, transform))
        return false;
    const Rect mapped = PixelBox(*transform);
    // The corners are ordered because a transform with a negative scale maps them swapped.
    // Example: mapped left 300 and right 100 give a box from 100 to 300.
    const Rect box{std::min(mapped.left, mapped.right), std::min(mapped.top, mapped.bottom),
                   std::max(mapped.left, mapped.right), std::max(mapped.top, mapped.bottom)};
    DrawBorderStyle(*dc, box, borderStyle);
    // A printer or a copied picture gets the frame only; the view window
    // and the on-screen box stay as the screen drew them.
    if (transform->printing || dc->IsPrinting())
        return true;
    // Only screen draws update the remembered box and the view rectangle, so printing leaves the
    // view in place.
    lastPixelBox = box;
    viewRect = box.Deflated(2);
    Render();
    return true;
}

void CxOglBox::Render()
{
    if (!view)
        return;
    // The view is moved only when the rectangle changed since it was last applied.
    if (viewRect != appliedRect) {
        view->SetGeometry(viewRect);
        appliedRect = viewRect;
    }
    // An empty rectangle (a box 4 pixels or less across) hides the view.
    view->SetVisible(visible && !viewRect.IsEmpty());
    view->RequestRender();
}

void CxOglBox::OnGlPaint(int width, int height)
{
    OpenGlProjection p;
    // A zero-sized surface has no aspect ratio, so the frame is skipped entirely.
    if (!ProjectionOf(Rect{0, 0, width, height}, p))
        return;
    // The perspective and the view transform come before the light, so the light is placed in the
    // panned and turned model view. The host's hook draws last, before the flush.
    GlSetPerspective(p.width, p.height, p.aspect, p.nearPlane, p.farPlane);
    GlClearFrame(backgroundColour);
    GlLoadViewTransform(state.panX, state.panY, state.depth, state.rotationX, state.rotationY);
    GlSetupLighting(LightOf(state));
    if (sceneHook)
        sceneHook(host, context);
    GlFlush();
}

void CxOglBox::OnGlMouseMove(unsigned buttons, int x, int y)
{
    ApplyMouseMove(state, buttons, x, y);
    Render();
}

void CxOglBox::OnMouseWheel(DeviceContext*, unsigned, int delta, int, int)
{
    ApplyWheel(state, delta);
    Render();
}
