// Drop-down lists: record loading, the entry setters and selections, the
// user's choices as notifications, placing and printing.
#include <gtest/gtest.h>

#include "FormControlTestSupport.h"
#include "forms/DropDownList.h"
#include "platform/ControlOptions.h"
#include "platform/SystemColours.h"
#include "platform/UiTestDriver.h"

namespace {

// Builds a list-box record with the given index and box, two colours (the second is the background
// argument) and four option words, so each test can change only what it checks.
std::vector<FormWord> ListRecord(int index, Rect box, COLORREF background = 0xFFFFFF)
{
    return RecordBuilder(FormObjectType::ListBox, index, box)
        .Colour(0x000080)
        .Colour(background)
        .Words({0, 1, 0, 2})
        .Finish();
}

TEST(ListLoad, FieldsStyleAndButtonFace)
{
    CxListBox list;
    // The box is passed with its corners swapped, as {200, 40, 10, 20}, and the test expects the
    // smaller coordinates in x1 and y1 after loading.
    ASSERT_TRUE(list.Load(ListRecord(3, {200, 40, 10, 20}, 0xC0C0C0).data()));
    EXPECT_EQ(list.index, 3);
    EXPECT_EQ((std::vector<double>{list.x1, list.y1, list.x2, list.y2}), (std::vector<double>{10, 20, 200, 40}));
    // The grey that the record names as background is not kept as the background: the list paints
    // with the system button face, and the grey 0xC0C0C0 is stored in frameGrey instead.
    EXPECT_EQ(list.backgroundColour, GetSysColor(SysColour::ButtonFace));
    EXPECT_EQ(list.currentBackground, list.backgroundColour);
    EXPECT_EQ(list.frameGrey, 0xC0C0C0u);
    EXPECT_EQ(list.windowStyle, 0x50210803u);
    EXPECT_EQ(list.textAlignment, 2);
    EXPECT_EQ(list.weight, 600);
    // A freshly loaded list has no selection, which is -1.
    EXPECT_EQ(list.selection, -1);

    // Word 1 of a record holds its type code, so putting the button's code there makes the list's
    // Load refuse the record.
    auto wrong = ListRecord(0, {0, 0, 9, 9});
    wrong[1] = TypeCode(FormObjectType::Button);
    CxListBox other;
    EXPECT_FALSE(other.Load(wrong.data()));
}

// Keeps its lists in unique_ptrs, so a reference returned by Add stays valid while later calls
// grow the vector.
class ListWindow : public ::testing::Test {
protected:
    CxListBox& Add(int index, Rect box = {10, 10, 160, 30})
    {
        auto l = std::make_unique<CxListBox>();
        EXPECT_TRUE(l->Load(ListRecord(index, box).data()));
        // The parent window must be set before CreateControl, because the control is made as its
        // child.
        l->parent = win.window.get();
        EXPECT_TRUE(l->CreateControl());
        lists.push_back(std::move(l));
        return *lists.back();
    }
    // Reads the texts back from the control and not from entries, so the blank that the control
    // puts before each entry shows.
    std::vector<std::string> Shown(const CxListBox& l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l.GetControl()->GetCount(); ++i)
            out.push_back(l.GetControl()->GetItemText(i));
        return out;
    }

    NotifyingWindow win;
    std::vector<std::unique_ptr<CxListBox>> lists;
};

TEST_F(ListWindow, SettersShowEntriesAfterABlankAndSelect)
{
    CxListBox& list = Add(0);
    list.SetEntries({"PI", "MU_ZERO (H/m)", "E"}, "");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{" PI", " MU_ZERO (H/m)", " E"}));
    // With an empty name nothing is selected, and GetSelectedText returns false and leaves its
    // argument as it was.
    EXPECT_EQ(list.GetSelection(), -1) << "no name: nothing selected, also in the control";
    std::string text = "unchanged";
    EXPECT_FALSE(list.GetSelectedText(text));
    EXPECT_EQ(text, "unchanged");

    // The cases show how each setter matches. SetEntries matches the name exactly: with "B" listed
    // twice it takes the first, at index 1, and "b" finds nothing. SetNumberEntries takes the last
    // match, so 5 in {5, 7, 5} selects index 2. SelectName ignores case and surrounding blanks, so
    // "cos  " finds " Cos " at index 1.
    struct Case {
        const char* what;
        std::function<void()> set;
        int selection;
    } cases[] = {
        {"name", [&] { list.SetEntries({"A", "B", "B"}, "B"); }, 1},
        {"no such name", [&] { list.SetEntries({"A", "B"}, "b"); }, -1},
        {"index", [&] { list.SetEntriesByIndex({"A", "B", "C"}, 2); }, 2},
        {"numbers", [&] { list.SetNumberEntries({5, 7, 5}, 5); }, 2},
        {"numbers without key", [&] { list.SetNumberEntries({5, 7}, 6); }, -1},
        {"select number", [&] { list.SelectNumber(7); }, 1},
        {"select name", [&] { list.SetEntriesByIndex({"sin", " Cos "}, -1), list.SelectName("cos  "); }, 1},
        {"select missing name", [&] { list.SelectName("tan"); }, -1},
    };
    // Each case is checked twice, against the list's own selection and against the control's
    // current selection, so the two must agree after every setter.
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(list.GetSelection(), c.selection) << c.what;
        EXPECT_EQ(list.GetControl()->GetCurSel(), c.selection) << c.what;
    }
    list.SetEntries({"PI", "E"}, "E");
    ASSERT_TRUE(list.GetSelectedText(text));
    EXPECT_EQ(text, "E") << "without the control's blank";
    EXPECT_TRUE(win.Take().empty()) << "choices made by code never notify";
}

TEST_F(ListWindow, ArrayAndCallbackSetters)
{
    CxListBox& list = Add(0);
    int asked = 0;
    // The callback is asked for indexes 0 to 3. Index 3 returns an empty text, which ends the
    // list, so the callback is asked four times and three entries result.
    list.SetEntriesFromCallback([&](int i) { ++asked; return i < 3 ? "n" + std::to_string(i) : std::string(); }, 0);
    EXPECT_EQ(list.entries, (std::vector<std::string>{"n0", "n1", "n2"}));
    EXPECT_EQ(asked, 4) << "stops at the first empty text";
    asked = 0;
    // A callback that never returns an empty text is asked 128 times, so 128 is the most entries
    // this setter takes. Index 1 is then selected.
    list.SetEntriesFromCallback([&](int) { ++asked; return std::string("x"); }, 1);
    EXPECT_EQ(asked, 128);
    EXPECT_EQ(list.entries.size(), 128u);
    EXPECT_EQ(list.GetSelection(), 1);

    const char* names[] = {"a", "b", nullptr};
    // The name array ends at the null pointer, so only "a" and "b" are loaded.
    list.SetEntriesFromList(names, 1);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{" a", " b"}));
    const std::string more[] = {"x", "y", "z"};
    // The count limits how many entries are read: 2 of the 3 strings here, and 1 in the next call.
    list.SetEntriesFromArray(more, 2, 0);
    EXPECT_EQ(list.entries, (std::vector<std::string>{"x", "y"}));
    list.SetEntriesFromStrings(names, 1, 0);
    EXPECT_EQ(list.entries, (std::vector<std::string>{"a"}));

    // FillSampleContent needs no control: it gives ten numbered entries with the first one
    // selected.
    CxListBox preview;
    preview.FillSampleContent();
    EXPECT_EQ(preview.entries.size(), 10u);
    EXPECT_EQ(preview.entries.back(), "Entry 10");
    EXPECT_EQ(preview.selection, 0);
}

TEST_F(ListWindow, UserChoicesNotifyByIdAndAreReadBack)
{
    CxListBox& first = Add(0);
    CxListBox& second = Add(2, {10, 40, 160, 60});
    first.SetEntries({"A", "B"}, "");
    second.SetEntries({"+", "-", "*"}, "");
    // Drains what setting up the lists left, so that only the user's choice is compared.
    win.Take();
    ChooseListItem(*second.GetControl(), 2);
    // Ids are 1024 plus the list's index, so the second list, at index 2, reports 1026.
    EXPECT_EQ(win.Take(), (std::vector<std::pair<int, Notification>>{{1026, Notification::SelChange}}));
    EXPECT_EQ(second.selection, -1) << "remembered only when collected";
    second.CollectSelection();
    EXPECT_EQ(second.selection, 2);
    std::string chosen;
    ASSERT_TRUE(second.GetSelectedText(chosen));
    EXPECT_EQ(chosen, "*");
    EXPECT_EQ(first.GetSelection(), -1);
}

// The main window's functions list has 51 entries: the opened list stays
// below the box wherever the current entry is, shows at most 20 rows and
// scrolls, and a click picks the entry shown under the pointer.
TEST_F(ListWindow, OpensBelowTheBoxAndAClickPicksTheEntryUnderThePointer)
{
    CxListBox& list = Add(0);
    std::vector<std::string> names;
    for (int i = 0; i < 51; ++i)
        names.push_back("F" + std::to_string(i));
    // SetEntriesByIndex selects entry 0. The draw that follows places the control, and the opened
    // list's position is measured from that place.
    list.SetEntriesByIndex(names, 0);
    RecordingDC dc;
    FormTransform t;
    ASSERT_TRUE(list.Draw(&dc, &t));
    // The current entry is tried at the start, in the middle and at the end of the 51 entries, to
    // show the list opens in the same place whatever is current.
    for (int current : {0, 30, 50}) {
        SCOPED_TRACE("current entry " + std::to_string(current));
        list.SetSelection(current);
        // Clears the window's queue so that only the click's notification is compared.
        win.Take();
        const OpenedList opened = OpenDropDownList(*list.GetControl());
        // The box spans y 10 to 30, so the opened list must start just under its bottom edge,
        // between 30 and 34.
        EXPECT_GE(opened.area.top, 30) << "below the box";
        EXPECT_LE(opened.area.top, 34);
        EXPECT_GE(opened.rows, 10);
        EXPECT_LE(opened.rows, 20);
        EXPECT_TRUE(opened.scrolls);
        ASSERT_GE(opened.firstEntry, 0);
        // Clicks at x 60, halfway down the third visible row (top plus 2.5 rows). With a row
        // height of 16, that is top + 40.
        ClickOpenedList(*list.GetControl(), 60, opened.area.top + 2 * opened.rowHeight + opened.rowHeight / 2);
        EXPECT_EQ(win.Take(), (std::vector<std::pair<int, Notification>>{{1024, Notification::SelChange}}));
        EXPECT_EQ(list.GetSelection(), opened.firstEntry + 2);
    }
}

TEST_F(ListWindow, PlacedOnceAndPrintedAsAPicture)
{
    CxListBox& list = Add(0);
    list.SetEntries({"PI", "E"}, "E");
    RecordingDC dc;
    FormTransform t;
    ASSERT_TRUE(list.Draw(&dc, &t));
    // With the default transform the control is placed exactly on the record's box.
    EXPECT_EQ(list.GetControl()->Geometry(), (Rect{10, 10, 160, 30}));
    // The box is 20 pixels high, and 20 × 0.85 = 17.
    EXPECT_EQ(list.fontHeight, 17) << "0.85 of the height, truncated";
    const int rows = ListVisibleItems(*list.GetControl());
    EXPECT_GT(rows, 5) << "the opened list reaches about half the screen";

    // A second draw at the same place does not move the control again.
    list.GetControl()->SetGeometry({0, 0, 5, 5});
    // Draw places the control again only when the computed pixel box changes. Here it is
    // unchanged, so the geometry set by hand survives.
    ASSERT_TRUE(list.Draw(&dc, &t));
    EXPECT_EQ(list.GetControl()->Geometry(), (Rect{0, 0, 5, 5}));
    // Doubling scaleX doubles every x: 10 becomes 20 and 160 becomes 320, while y stays the same.
    // The new box makes Draw place the control again.
    t.scaleX = 2;
    ASSERT_TRUE(list.Draw(&dc, &t));
    EXPECT_EQ(list.GetControl()->Geometry(), (Rect{20, 10, 320, 30}));

    // A 1000 by 1000 printing device context, together with the transform's printing flag, makes
    // Draw render the list as a picture instead of placing the control.
    RecordingDC printer(Size{1000, 1000}, true);
    FormTransform p;
    p.printing = 1;
    ASSERT_TRUE(list.Draw(&printer, &p));
    const auto texts = printer.Calls("ExtTextOut");
    ASSERT_EQ(texts.size(), 1u);
    // The call's last three characters are the space that separates it from the text, then the
    // control's text " E".
    EXPECT_EQ(texts.front().substr(texts.front().size() - 3), "  E") << "the control's text, blank included";
    EXPECT_FALSE(printer.Calls("Polygon").empty()) << "the button's arrow";
    ASSERT_TRUE(list.Draw(&printer, &p));
    // A second print of the same box draws again, unlike a screen draw at an unchanged place.
    EXPECT_EQ(printer.Calls("ExtTextOut").size(), 2u) << "printing always draws";

    list.visible = 0;
    // With visible at 0, Draw still succeeds, but it hides and disables the control.
    EXPECT_TRUE(list.Draw(&dc, &t));
    EXPECT_FALSE(list.GetControl()->IsVisible());
    EXPECT_FALSE(list.GetControl()->IsEnabled());
}

} // namespace
