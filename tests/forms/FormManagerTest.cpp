// The second form manager in a window of the tests' own (off-screen): the
// objects it creates, its layout below the top offset, button callbacks
// with the owner, immediate redraws on the host's window, a second Create,
// and the extents of damaged record lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FormControlTestSupport.h"
#include "forms/Button.h"
#include "forms/DrawBox.h"
#include "forms/EditBox.h"
#include "forms/EditTable.h"
#include "forms/ManagerWindow.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"

namespace {

std::string ManagerFormPath()
{
    return std::string(QUOR_BINARY_DIR) + "/testforms/ManagerForm.DFE";
}

// A record list after a 12-word header: each record is (length, type,
// key, index, point count, points...).
std::vector<FormWord> Words(std::initializer_list<std::vector<int>> records)
{
    std::vector<FormWord> words(12, 0);
    words[0] = 12;
    for (const auto& r : records)
        for (int w : r)
            words.push_back(static_cast<FormWord>(w));
    return words;
}

TEST(FormManagerExtents, FromTheRecordsPointsAndRefusingDamagedLists)
{
    const std::vector<int> box = {9, 8, 0, 0, 2, 10, 20, 110, 220};
    const std::vector<int> far = {9, 8, 0, 0, 2, -50, 5, 30, 40};
    struct Case {
        const char* name;
        std::vector<FormWord> words;
        bool ok;
        Rect extents;
    } cases[] = {
        {"two boxes", Words({box, far}), true, {-50, 5, 110, 220}},
        {"length 0 ends the list", Words({box, {0, 8, 0, 0, 2, -900, -900, 900, 900}}), true, {10, 20, 110, 220}},
        {"length 2 ends the list", Words({box, {2, 8}}), true, {10, 20, 110, 220}},
        {"a record past the end", Words({box, {20, 8, 0, 0, 2, 0, 0, 1, 1}}), false, {}},
        {"points past their record", Words({{7, 8, 0, 0, 2, 10, 20, 110, 220}}), false, {}},
        {"a negative point count", Words({{9, 8, 0, 0, -1, 10, 20, 110, 220}}), false, {}},
        {"no points at all", Words({{5, 8, 0, 0, 0}}), false, {}},
    };
    for (const Case& c : cases) {
        Rect extents{};
        EXPECT_EQ(ComputeRecordExtents(c.words, 12, extents), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(extents, c.extents) << c.name;
        }
    }
    Rect unused;
    EXPECT_FALSE(ComputeRecordExtents(Words({box}), -1, unused));
}

class FormManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePlatformApplication();
        ASSERT_TRUE(std::filesystem::exists(ManagerFormPath())) << "written by the build (formwriter)";
    }
    void TearDown() override { ResetServices(); }
};

TEST_F(FormManager, CreatesOneObjectPerRecordOfTheKindsItKnows)
{
    ManagerWindow host;
    ASSERT_TRUE(host.Open(ManagerFormPath(), 0, 0, 600, 450));
    CxWinDraw& m = host.Manager();
    EXPECT_TRUE(m.created);
    struct Case {
        FormListKind kind;
        size_t count;
    } cases[] = {
        {FormListKind::StatBoxes, 1}, {FormListKind::TextBoxes, 1}, {FormListKind::Buttons, 2},
        {FormListKind::EditBoxes, 1}, {FormListKind::ListBoxes, 2}, {FormListKind::DrawBoxes, 1},
        {FormListKind::Plots, 1},     {FormListKind::Bitmaps, 1},   {FormListKind::Pinaxes, 1},
        {FormListKind::EditTables, 1}, {FormListKind::OglBoxes, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.Objects(c.kind).size(), c.count) << static_cast<int>(c.kind);
    // Every record but the 3-D view's makes one object; shapes join no list.
    EXPECT_EQ(m.AllObjects().size(), 15u);
    // List boxes keep file order (index 1 first); every object knows the
    // manager, the host's window and the owner.
    EXPECT_EQ(m.Objects(FormListKind::ListBoxes)[0]->index, 1);
    for (const auto& o : m.AllObjects()) {
        EXPECT_EQ(o->manager, &m);
        EXPECT_EQ(o->parent, &host.Window());
        EXPECT_EQ(o->context, host.owner);
    }
    // Layout: extents from the points, the title band below them, the form
    // fitted into the whole client area (no top offset, no window sizing).
    EXPECT_EQ(m.logicalRect, (Rect{0, 0, 600, 424}));
    EXPECT_EQ(m.titleTop, 406);
    EXPECT_EQ(m.clientRect, host.Window().ClientRect());
    EXPECT_EQ(m.backgroundColour, 0x000080u);
    EXPECT_EQ(host.Window().Title(), "MANAGERFORM");
}

TEST_F(FormManager, AButtonCallbackGetsTheOwnerAndItsRedrawsReachTheWindowAtOnce)
{
    ManagerWindow host;
    CxWinDraw& m = host.Manager();
    m.ButtonPressed(1024);  // before Create: nothing, not even a message
    ASSERT_TRUE(host.Open(ManagerFormPath(), 0, 0, 600, 450));
    ProcessEventsFor(50);
    host.Window().UpdateNow();

    auto* slider = static_cast<CxDrawBox*>(m.Objects(FormListKind::DrawBoxes)[0]);
    slider->indicatorStyle = IndicatorStyle::Bar;
    slider->indicatorShown = 1;
    static void* heard = nullptr;
    static CxDialog* form = reinterpret_cast<CxDialog*>(1);
    auto* move = static_cast<CxButton*>(m.Objects(FormListKind::Buttons)[0]);
    move->pressCallback = [](CxDialog* f, void* owner) {
        form = f;
        heard = owner;
        auto* window = static_cast<ManagerWindow*>(owner);
        static_cast<CxDrawBox*>(window->Manager().Objects(FormListKind::DrawBoxes)[0])->SetValue(1.0);
    };
    ASSERT_NE(move->GetControl(), nullptr);
    // The bar's pixel at 80 % of the inner box, read from the window's
    // canvas: white while the value is 0, the bar's colour at once after the
    // callback set 1, without waiting for a repaint.
    auto barPixel = [&] {
        const Rect inner = slider->innerBox;
        return host.Window().Snapshot().GetPixel(inner.left + inner.Width() * 8 / 10, (inner.top + inner.bottom) / 2);
    };
    EXPECT_EQ(barPixel(), 0xFFFFFFu);
    ClickControl(*move->GetControl());
    EXPECT_EQ(heard, host.owner);
    EXPECT_EQ(form, nullptr) << "the manager's context is never set";
    EXPECT_DOUBLE_EQ(slider->drawnValue, 1.0);
    EXPECT_NE(barPixel(), 0xFFFFFFu);
    // A new value set by the host outside any event reaches the canvas
    // before the next event is handled.
    slider->SetValue(0.0);
    EXPECT_EQ(barPixel(), 0xFFFFFFu);

    // Without an owner a callback is refused with the manager's message.
    std::string said;
    Services().messageBox = [&](const std::string& text, const std::string&, MessageBoxKind) {
        said = text;
        return IDOK;
    };
    m.owner = nullptr;
    m.ButtonPressed(1024);
    EXPECT_EQ(said, "ERROR: Null pointer pCaller in CxWinDraw::ButtonPressed");
    m.ButtonPressed(1024 + 7);
    EXPECT_EQ(said, "Invalid Button ID = 7");
}

// A printer of 4800 x 6600 dots that records what is drawn on its page.
class RecordingPrintJob : public PrintJob {
public:
    explicit RecordingPrintJob(std::vector<std::string>& log) : log(log) {}
    ~RecordingPrintJob() override { log = page.log; }
    Size PageSize() const override { return {4800, 6600}; }
    bool StartDocument(const std::string& name) override { return name == "DFE:Printing..."; }
    bool StartPage() override { return true; }
    DeviceContext& Dc() override { return page; }
    bool EndPage() override { return true; }
    bool EndDocument() override { return true; }

private:
    std::vector<std::string>& log;
    RecordingDC page{{4800, 6600}, true};
};

TEST_F(FormManager, PrintsOnTheFormsBackgroundWithABlackTitleAndKeepsTheScreen)
{
    ManagerWindow host;
    ASSERT_TRUE(host.Open(ManagerFormPath(), 0, 0, 600, 450));
    CxWinDraw& m = host.Manager();
    const FormTransform screen = m.transform;
    const Rect screenBox = m.Objects(FormListKind::DrawBoxes)[0]->lastPixelBox;
    std::vector<std::string> page;
    Services().choosePrinter = [&] { return std::make_unique<RecordingPrintJob>(page); };
    ASSERT_TRUE(host.Print());

    // Margins of a tenth of the page width on every side; one scale fits
    // (600 x 424) into 3840 x 5640 less 16.
    EXPECT_EQ(m.printMargins, (Rect{480, 480, 4320, 6120}));
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.front().rfind("FillSolidRect ", 0), 0u) << page.front();
    EXPECT_NE(page.front().find(" 000080"), std::string::npos) << "the form's own background: " << page.front();
    // The title line, in the colour set last before it: black on paper.
    std::string titleColour;
    bool titleDrawn = false;
    for (const std::string& call : page) {
        if (call.rfind("SetTextColor ", 0) == 0)
            titleColour = call;
        if (call.find("Program HZN - Form MANAGERFORM") != std::string::npos) {
            titleDrawn = true;
            break;
        }
    }
    EXPECT_TRUE(titleDrawn);
    EXPECT_EQ(titleColour, "SetTextColor 000000");
    // The screen is as before: its transform and the objects' pixel boxes.
    EXPECT_EQ(m.transform.printing, 0);
    EXPECT_DOUBLE_EQ(m.transform.scaleX, screen.scaleX);
    EXPECT_DOUBLE_EQ(m.transform.offsetY, screen.offsetY);
    EXPECT_EQ(m.Objects(FormListKind::DrawBoxes)[0]->lastPixelBox, screenBox);

    // A cancelled print dialog prints nothing.
    Services().choosePrinter = [] { return std::unique_ptr<PrintJob>(); };
    EXPECT_FALSE(host.Print());
}

TEST_F(FormManager, EditTableKeysActOnlyInTheirTable)
{
    ManagerWindow host;
    ASSERT_TRUE(host.Open(ManagerFormPath(), 0, 0, 600, 450));
    CxWinDraw& m = host.Manager();
    ProcessEventsFor(50);
    auto* table = static_cast<CxEditTable*>(m.Objects(FormListKind::EditTables)[0]);
    auto* edit = static_cast<CxEditBox*>(m.Objects(FormListKind::EditBoxes)[0]);
    table->SetSize(4, 4);
    table->SetCell(1, 1, "x");
    // A range of two by two cells (a single cell is no range to clear).
    auto selectCell = [&] {
        table->selStartRow = table->selStartColumn = 1;
        table->selEndRow = table->selEndColumn = 2;
    };
    selectCell();
    // Delete in the edit box leaves the table alone and reaches the box.
    ASSERT_NE(edit->GetControl(), nullptr);
    EXPECT_FALSE(m.PreTranslateMessage(VK_DELETE, edit->GetControl()));
    EXPECT_EQ(table->GetCell(1, 1), "x");
    // Tab in the edit box is not the table's either.
    EXPECT_FALSE(m.PreTranslateMessage(VK_TAB, edit->GetControl()));
    // In the table's own cell editor Delete clears the selected cells.
    table->SetCurrentCell(1, 1);
    ProcessEventsFor(20);
    ASSERT_NE(table->CellEditor(), nullptr);
    selectCell();
    EXPECT_TRUE(m.PreTranslateMessage(VK_DELETE, table->CellEditor()));
    EXPECT_EQ(table->GetCell(1, 1), "");
}

TEST_F(FormManager, ASecondCreateTakesTheOldControlsAway)
{
    ManagerWindow host;
    ASSERT_TRUE(host.Open(ManagerFormPath(), 0, 0, 600, 450));
    const size_t controls = host.Window().ControlCount();
    EXPECT_GT(controls, 0u);
    ASSERT_TRUE(host.Manager().Create(&host.Window(), host.owner, ManagerFormPath(), 40));
    EXPECT_EQ(host.Window().ControlCount(), controls);
    // The top offset keeps the form below it.
    EXPECT_EQ(host.Manager().clientRect.top, 40);
    EXPECT_GE(host.Manager().transform.MapY(0), 40);

    // A form file that cannot be opened: the manager's message, no objects.
    std::string said;
    Services().messageBox = [&](const std::string& text, const std::string&, MessageBoxKind) {
        said = text;
        return IDOK;
    };
    EXPECT_FALSE(host.Manager().Create(&host.Window(), host.owner, "/nonexistent/form.DFE", 0));
    EXPECT_EQ(said, "Could not open DFE data file /nonexistent/form.DFE");
    EXPECT_TRUE(host.Manager().AllObjects().empty());
    EXPECT_EQ(host.Window().ControlCount(), 0u);
}

} // namespace
