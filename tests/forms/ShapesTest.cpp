// Rectangles, ellipses and polygons: records, drawing calls and the pixel
// boxes an erasing redraw covers.
#include <gtest/gtest.h>

#include "FormControlTestSupport.h"
#include "forms/Shapes.h"

namespace {

// The first colour is the fill and the second the line, as the brush (00FF00) and pen (0000FF)
// selections below show.
std::vector<FormWord> RectangleRecord(Rect corners, int border, int filled)
{
    return RecordBuilder(FormObjectType::Rectangle, 0, corners)
        .Colour(0x00FF00)
        .Colour(0x0000FF)
        .Words({border, filled})
        .Finish();
}

// Built word by word so the point count can differ from the points actually needed. Word 0, the
// record length, is patched last. With pointCount 2 only the bounding box is written.
std::vector<FormWord> EllipseRecord(int filled, int partial, int pointCount = 4)
{
    std::vector<FormWord> words;
    for (int w : {0, TypeCode(FormObjectType::Ellipse), 0, 1, pointCount})
        WriteRecordWord(w, words);
    // Box (10, 20)-(110, 80); radial points (110, 50) and (10, 50).
    const int points[] = {10, 20, 110, 80, 110, 50, 10, 50};
    for (int p = 0; p < 2 * pointCount; ++p)
        WriteRecordWord(points[p], words);
    WriteRecordInt(0x00FF00, words);
    WriteRecordInt(0x0000FF, words);
    for (int w : {7, filled, partial})
        WriteRecordWord(w, words);
    // The length is known only after every word is appended.
    words[0] = static_cast<FormWord>(words.size());
    return words;
}

// Writes the vertex count, each vertex as x then y, the two colours, and then the pen width and
// the closed and etched flags.
std::vector<FormWord> PolygonRecord(const std::vector<Point>& vertices, int width, int closed, int etched)
{
    std::vector<FormWord> words;
    for (int w : {0, TypeCode(FormObjectType::Polygon), 0, 2, static_cast<int>(vertices.size())})
        WriteRecordWord(w, words);
    for (const Point& p : vertices) {
        WriteRecordWord(p.x, words);
        WriteRecordWord(p.y, words);
    }
    WriteRecordInt(0x00FF00, words);
    WriteRecordInt(0x0000FF, words);
    for (int w : {width, closed, etched})
        WriteRecordWord(w, words);
    words[0] = static_cast<FormWord>(words.size());
    return words;
}

// The drawing calls without the selections.
std::vector<std::string> Figures(const RecordingDC& dc)
{
    std::vector<std::string> out;
    for (const std::string& call : dc.log)
        if (call.rfind("Select", 0) != 0)
            out.push_back(call);
    return out;
}

}  // namespace

// Reversed corners are put in order before drawing. Border 1 adds an etched edge, border 4 draws
// only the frame with a Null brush, and border 5 draws nothing. In every case the pixel box is the
// corners grown by 2 on each side, 10,5,50,40 giving 8,3,52,42.
TEST(RectangleShape, CornersInEitherOrderFillAndOutline)
{
    struct Case {
        const char* name;
        Rect corners;
        int border, filled;
        std::vector<std::string> calls;
        std::vector<std::string> selections;
    } cases[] = {
        {"filled, etched", {10, 5, 50, 40}, 1, 1, {"Rectangle 10,5,50,40", "DrawEdge 10,5,50,40 Etched 15"},
         {"SelectPen Null,0,000000", "SelectBrush Solid,00FF00"}},
        {"reversed corners", {50, 40, 10, 5}, 1, 1, {"Rectangle 10,5,50,40", "DrawEdge 10,5,50,40 Etched 15"},
         {"SelectPen Null,0,000000", "SelectBrush Solid,00FF00"}},
        {"frame only", {10, 5, 50, 40}, 4, 0, {"Rectangle 10,5,50,40"},
         {"SelectBrush Null", "SelectPen Solid,0,0000FF"}},
        {"nothing", {10, 5, 50, 40}, 5, 0, {}, {}},
    };
    for (const Case& c : cases) {
        CxRectangle shape;
        LoadOrFail(shape, RectangleRecord(c.corners, c.border, c.filled));
        RecordingDC dc;
        FormTransform t;
        ASSERT_TRUE(shape.Draw(&dc, &t)) << c.name;
        EXPECT_EQ(Figures(dc), c.calls) << c.name;
        auto selections = dc.Calls("Select");
        // Only the first selections are compared; the ones that restore the context come later.
        selections.resize(std::min(selections.size(), c.selections.size()));
        EXPECT_EQ(selections, c.selections) << c.name;
        EXPECT_EQ(shape.lastPixelBox, (Rect{8, 3, 52, 42})) << c.name;
        // Whatever it selected is put back.
        EXPECT_EQ(dc.CurrentPen(), BlackPen()) << c.name;
        EXPECT_EQ(dc.CurrentBrush(), WhiteBrush()) << c.name;
    }
}

// A partial ellipse uses the two radial points: filled it is a Chord, unfilled an Arc. The fill
// flag alone picks the brush, and the pen is always the line colour.
TEST(EllipseShape, WholeChordOrOutlineSegment)
{
    struct Case {
        const char* name;
        int filled, partial;
        std::string call;
        std::string brush;
    } cases[] = {
        {"filled", 1, 0, "Ellipse 10,20,110,80", "SelectBrush Solid,00FF00"},
        {"outline", 0, 0, "Ellipse 10,20,110,80", "SelectBrush Null"},
        {"chord", 1, 1, "Chord 10,20,110,80,110,50,10,50", "SelectBrush Solid,00FF00"},
        {"segment", 0, 1, "Arc 10,20,110,80,110,50,10,50", "SelectBrush Null"},
    };
    for (const Case& c : cases) {
        CxEllipse shape;
        LoadOrFail(shape, EllipseRecord(c.filled, c.partial));
        RecordingDC dc;
        FormTransform t;
        ASSERT_TRUE(shape.Draw(&dc, &t));
        EXPECT_EQ(Figures(dc), (std::vector<std::string>{c.call})) << c.name;
        EXPECT_EQ(dc.Calls("SelectBrush").front(), c.brush) << c.name;
        EXPECT_EQ(dc.Calls("SelectPen").front(), "SelectPen Solid,0,0000FF") << c.name;
        EXPECT_EQ(shape.lastPixelBox, (Rect{8, 18, 112, 82})) << c.name;
    }
    CxEllipse twoPoints;
    // An ellipse record with only two points is refused and leaves loaded at 0.
    EXPECT_FALSE(twoPoints.Load(EllipseRecord(1, 0, 2).data()));
    EXPECT_EQ(twoPoints.loaded, 0);
}

// An etched polygon is drawn twice with pen width 0: in grey, then in white moved one pixel right
// and down. The closed flag chooses Polygon over Polyline.
TEST(PolygonShape, PlainEtchedAndOpenFigures)
{
    const std::vector<Point> triangle{{10, 10}, {50, 10}, {30, 40}};
    struct Case {
        const char* name;
        std::vector<Point> vertices;
        int width, closed, etched;
        std::vector<std::string> calls;  // figures and pens
    } cases[] = {
        {"closed", triangle, 3, 1, 0, {"SelectPen Solid,3,0000FF", "Polygon 3: 10,10 50,10 30,40"}},
        {"open", triangle, 2, 0, 0, {"SelectPen Solid,2,0000FF", "Polyline 3: 10,10 50,10 30,40"}},
        {"two vertices", {{0, 0}, {20, 5}}, 1, 0, 0, {"SelectPen Solid,1,0000FF", "Polyline 2: 0,0 20,5"}},
        {"etched", triangle, 3, 1, 1,
         {"SelectPen Solid,0,808080", "Polygon 3: 10,10 50,10 30,40", "SelectPen Solid,0,FFFFFF",
          "Polygon 3: 11,11 51,11 31,41"}},
    };
    for (const Case& c : cases) {
        CxPolygon shape;
        LoadOrFail(shape, PolygonRecord(c.vertices, c.width, c.closed, c.etched));
        RecordingDC dc;
        FormTransform t;
        ASSERT_TRUE(shape.Draw(&dc, &t));
        std::vector<std::string> calls;
        for (const std::string& call : dc.log)
            if (call.rfind("SelectPen", 0) == 0 || call.rfind("Poly", 0) == 0)
                calls.push_back(call);
        calls.pop_back();  // the pen put back
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    CxPolygon oneVertex;
    // A single vertex is refused as a polygon.
    EXPECT_FALSE(oneVertex.Load(PolygonRecord({{5, 5}}, 1, 1, 0).data()));
    EXPECT_EQ(oneVertex.loaded, 0);
}

// The corners are the vertices' minimum and maximum on each axis. For example, (12000, 15000),
// (30000, 20000) and (20000, 32000) give 12000..30000 by 15000..32000, so values beyond ±10000 are
// kept as they are.
TEST(PolygonShape, BoundingBoxFromTheVerticesAlsoFarOut)
{
    struct Case {
        const char* name;
        std::vector<Point> vertices;
        Rect box;
    } cases[] = {
        {"small", {{10, 20}, {30, 5}, {20, 40}}, {10, 5, 30, 40}},
        {"beyond 10000", {{12000, 15000}, {30000, 20000}, {20000, 32000}}, {12000, 15000, 30000, 32000}},
        {"below -10000", {{-20000, -30000}, {-12000, -11000}}, {-20000, -30000, -12000, -11000}},
    };
    for (const Case& c : cases) {
        CxPolygon shape;
        LoadOrFail(shape, PolygonRecord(c.vertices, 1, 1, 0));
        EXPECT_EQ((Rect{int(shape.x1), int(shape.y1), int(shape.x2), int(shape.y2)}), c.box) << c.name;
    }
    // The pixel box of a draw covers the mapped points with 2 pixels more,
    // and a line width stays in pixels on a printer.
    CxPolygon shape;
    LoadOrFail(shape, PolygonRecord({{10, 10}, {50, 10}, {30, 40}}, 3, 1, 0));
    RecordingDC printer({4800, 6600}, true);
    FormTransform t{1, 7.5, 10, 10, 100, 200};
    ASSERT_TRUE(shape.Draw(&printer, &t));
    // Under this transform the vertices map to 200..600 by 300..600 pixels, and 2 more on each
    // side give 198,298,602,602.
    EXPECT_EQ(shape.lastPixelBox, (Rect{198, 298, 602, 602}));
    // The width of 3 is not scaled for the printer.
    EXPECT_EQ(printer.Calls("SelectPen").front(), "SelectPen Solid,3,0000FF");
    // SetColor sets both the fill and the line colour.
    shape.SetColor(0x123456);
    EXPECT_EQ(shape.fillColour, 0x123456u);
    EXPECT_EQ(shape.lineColour, 0x123456u);
}
