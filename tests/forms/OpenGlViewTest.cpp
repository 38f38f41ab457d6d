// The 3-D view: mouse and wheel arithmetic, projection, light, and what its
// Draw does on screen, on a printer and while hidden (without OpenGL: the
// off-screen platform has none, so the view has no window there).
#include <gtest/gtest.h>

#include <cmath>

#include "FormControlTestSupport.h"
#include "forms/OpenGlView.h"

namespace {

// Unlike a label record, the single border word comes before the background colour here.
std::vector<FormWord> ViewRecord(int border, COLORREF background, Rect corners = {10, 20, 110, 100})
{
    return RecordBuilder(FormObjectType::OglBox, 0, corners).Words({border}).Colour(background).Finish();
}

TEST(OpenGlViewState, MouseDragsAndWheel)
{
    struct Case {
        const char* name;
        OpenGlViewState start;
        unsigned buttons;
        int x, y;  // from (0, 0)
        float panX, panY, depth, rotationX, rotationY;
    } cases[] = {
        {"right drag pans", {}, GL_MOUSE_RIGHT, 20, 10, 1.0f, -0.5f, -2.0f, 0, 0},
        {"left drag rotates", {}, GL_MOUSE_LEFT, 20, 10, 0, 0, -2.0f, 5.0f, 10.0f},
        {"left wins over right", {}, GL_MOUSE_LEFT | GL_MOUSE_RIGHT, 4, 0, 0, 0, -2.0f, 0, 2.0f},
        {"middle drag moves in depth", {}, GL_MOUSE_MIDDLE, 0, 10, 0, 0, -3.0f, 0, 0},
        {"plain move only remembers", {}, 0, 50, 50, 0, 0, -2.0f, 0, 0},
    };
    // Each case starts from the default state: last position 0,0, depth -2 and no pan or rotation.
    // A right drag of 20,10 pans 0.05 per pixel with y inverted (1.0, -0.5). A left drag turns 0.5
    // degree per pixel, dy about x and dx about y (5, 10). A middle drag of 10 moves depth by -0.1
    // per pixel (-3). Every move, even with no button, stores the new position.
    for (const Case& c : cases) {
        OpenGlViewState s = c.start;
        ApplyMouseMove(s, c.buttons, c.x, c.y);
        EXPECT_FLOAT_EQ(s.panX, c.panX) << c.name;
        EXPECT_FLOAT_EQ(s.panY, c.panY) << c.name;
        EXPECT_FLOAT_EQ(s.depth, c.depth) << c.name;
        EXPECT_FLOAT_EQ(s.rotationX, c.rotationX) << c.name;
        EXPECT_FLOAT_EQ(s.rotationY, c.rotationY) << c.name;
        EXPECT_EQ(s.lastX, c.x) << c.name;
        EXPECT_EQ(s.lastY, c.y) << c.name;
    }

    OpenGlViewState past;
    past.rotationX = 359.0f;
    past.rotationY = -359.0f;
    // A rotation that passes a full turn either way resets to 0 rather than wrapping: 359+2 gives
    // 0, not 1, and -359-2 gives 0, not -1.
    ApplyMouseMove(past, GL_MOUSE_LEFT, -4, 4);  // +2 about x, -2 about y
    EXPECT_EQ(past.rotationX, 0.0f);
    EXPECT_EQ(past.rotationY, 0.0f);

    OpenGlViewState wheel;
    // Each 120 of wheel delta adds 0.02 to depth: -2 + 120/6000 = -1.98.
    ApplyWheel(wheel, 120);
    EXPECT_FLOAT_EQ(wheel.depth, -1.98f);
}

TEST(OpenGlViewState, ProjectionAndLight)
{
    OpenGlProjection p;
    // The box 2,2 to 202,102 gives 200 by 100, so aspect 2. The near plane is 0.1 held as a float,
    // which widens to the double shown.
    ASSERT_TRUE(ProjectionOf({2, 2, 202, 102}, p));
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 100);
    EXPECT_FLOAT_EQ(p.aspect, 2.0f);
    EXPECT_EQ(static_cast<double>(p.nearPlane), 0.10000000149011612);
    // No height, no aspect: no viewport at all.
    EXPECT_FALSE(ProjectionOf({0, 0, 200, 0}, p));
    EXPECT_FALSE(ProjectionOf({0, 0, 0, 0}, p));

    OpenGlViewState s;
    // From the default state y is 0.2*5*20 = 20; x and z are y times the sine and cosine of 30 as
    // passed to std::sin and std::cos. translateZ follows the default depth of -2.
    const GlLight light = LightOf(s);
    EXPECT_DOUBLE_EQ(light.y, 0.2f * 5.0 * 20.0);
    EXPECT_DOUBLE_EQ(light.x, light.y * std::sin(30.0));
    EXPECT_DOUBLE_EQ(light.z, light.y * std::cos(30.0));
    EXPECT_EQ(light.translateZ, -2.0f);
}

TEST(OpenGlViewObject, LoadsItsWordsAndRejectsOthers)
{
    CxOglBox view;
    // Unlike a label, the view keeps its corners unordered in x1..y2. Draw orders them into
    // lastPixelBox, and viewRect is that box 2 pixels in on each side.
    ASSERT_TRUE(view.Load(ViewRecord(2, 0xFF0000, {110, 100, 10, 20}).data()));
    EXPECT_EQ(view.borderStyle, 2);
    EXPECT_EQ(view.backgroundColour, 0xFF0000u);
    // The corners are kept as read and ordered when drawn.
    EXPECT_EQ(view.x1, 110);
    RecordingDC dc;
    FormTransform t;
    ASSERT_TRUE(view.Draw(&dc, &t));
    EXPECT_EQ(view.lastPixelBox, (Rect{10, 20, 110, 100}));
    EXPECT_EQ(view.viewRect, (Rect{12, 22, 108, 98}));

    auto threePoints = RecordBuilder(FormObjectType::OglBox, 0, {0, 0, 9, 9}, 0, 3).Words({0}).Colour(0).Finish();
    // Cut one word short with the first word rewritten to the new size, so the colour word is
    // missing.
    auto shortRecord = ViewRecord(0, 0);
    shortRecord.resize(shortRecord.size() - 1);
    shortRecord[0] = static_cast<FormWord>(shortRecord.size());
    for (const auto* record : {&threePoints, &shortRecord}) {
        CxOglBox other;
        EXPECT_FALSE(other.Load(record->data()));
    }
}

TEST(OpenGlViewObject, PrintingDrawsTheFrameOnlyAndKeepsTheScreenPlace)
{
    CxOglBox view;
    LoadOrFail(view, ViewRecord(1, 0xFF0000));
    RecordingDC screen;
    FormTransform t;
    ASSERT_TRUE(view.Draw(&screen, &t));
    EXPECT_EQ(screen.Calls("DrawEdge").size(), 1u);

    // Printing with scale 10 maps 10,20,110,100 to 100,200,1100,1000 for the frame. viewRect and
    // lastPixelBox keep their screen values, so the view's window does not move after a print.
    RecordingDC printer({4800, 6600}, true);
    FormTransform print;
    print.printing = 1;
    print.scaleX = print.scaleY = 10;
    ASSERT_TRUE(view.Draw(&printer, &print));
    EXPECT_EQ(printer.Calls("DrawEdge"), (std::vector<std::string>{"DrawEdge 100,200,1100,1000 Etched 15"}));
    EXPECT_EQ(view.viewRect, (Rect{12, 22, 108, 98}));
    EXPECT_EQ(view.lastPixelBox, (Rect{10, 20, 110, 100}));

    // Border styles past 3 draw no edge; a hidden view draws nothing.
    CxOglBox plain;
    LoadOrFail(plain, ViewRecord(4, 0));
    RecordingDC dc;
    ASSERT_TRUE(plain.Draw(&dc, &t));
    EXPECT_TRUE(dc.Calls("DrawEdge").empty());
    plain.visible = 0;
    dc.Clear();
    EXPECT_TRUE(plain.Draw(&dc, &t));
    EXPECT_TRUE(dc.log.empty());
    // Unloaded, or without a context: false.
    CxOglBox empty;
    // A view that was never loaded, or given no context, returns false rather than drawing.
    EXPECT_FALSE(empty.Draw(&dc, &t));
    EXPECT_FALSE(view.Draw(nullptr, &t));
}

TEST(OpenGlViewObject, WheelMovesTheDepthWithoutAView)
{
    CxOglBox view;
    LoadOrFail(view, ViewRecord(0, 0));
    // CreateControl reports success even where no view window can be made.
    EXPECT_TRUE(view.CreateControl());  // no window: no view, still true
    EXPECT_FALSE(view.HasView());
    // The wheel works on the state alone, with no window or view: -2 - 240/6000 = -2.04.
    view.OnMouseWheel(nullptr, 0, -240, 0, 0);
    EXPECT_FLOAT_EQ(view.state.depth, -2.04f);
}

} // namespace
