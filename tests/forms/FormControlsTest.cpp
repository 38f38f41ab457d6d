// The control classes in a real form window loaded from a form file: the
// window routes each control's notifications by id and kind to the right
// object's callback, runs the radio groups and hides keyed objects.
#include <gtest/gtest.h>

#include <fstream>

#include "FormControlTestSupport.h"
#include "forms/Button.h"
#include "forms/CxDialog.h"
#include "forms/DropDownList.h"
#include "forms/EditBox.h"
#include "forms/IndicatorBox.h"
#include "forms/TextBox.h"
#include "platform/UiTestDriver.h"
#include "tests/ScratchFolder.h"

namespace {

// Builds a button record of the given kind (push, radio group start or radio button) and key, with
// the caption "B" followed by the index, so index 3 gets "B3"; every other word is the same for
// each button here.
std::vector<FormWord> Button(int index, int kind, int key, Rect box)
{
    return RecordBuilder(FormObjectType::Button, index, box, key)
        .Colour(0xC0C0C0).Colour(0).Words({kind, 2, 0, 0, 1, 0}).Text("B" + std::to_string(index)).Finish();
}

// The lines value goes into the eighth word after the two colours; the form below passes 4 for the
// first edit box and 1 for the second.
std::vector<FormWord> Edit(int index, Rect box, int lines)
{
    return RecordBuilder(FormObjectType::EditBox, index, box)
        .Colour(0).Colour(0xFFFFFF).Words({3, 0, 0, 0, 0, 0, 0, lines, 1, 1}).Finish();
}

// Lays out a whole form file: a ten-word header, then the records back to back. Each word is
// written as two bytes, so 25 words give a 50-byte file.
std::string WriteForm(const std::vector<std::vector<FormWord>>& records)
{
    // A folder per process: ctest runs the tests of this program in several
    // processes at once.
    static const ScratchFolder folder("quor_form_controls_");
    // The name is the same on every call, so each test's SetUp overwrites the previous form.
    const std::string path = folder.File("FormControlsTest.DFE");
    // Word 0 is the header length, 10, so the first record starts right after the header and no
    // variable-list name is read; word 5 is the word ReadFormHeader turns into the screen
    // fraction.
    std::vector<FormWord> words = {10, 0, 0, 0, 0, 500, 0, 0, 0, 0};
    for (const auto& r : records)
        words.insert(words.end(), r.begin(), r.end());
    std::ofstream out(path, std::ios::binary);
    for (FormWord w : words) {
        // The low byte comes first, the little-endian order ReadFormFile expects.
        const char bytes[2] = {static_cast<char>(w & 0xFF), static_cast<char>((w >> 8) & 0xFF)};
        out.write(bytes, 2);
    }
    return path;
}

// Collects callback names in the order the callbacks fire, so one comparison checks both which
// callbacks ran and their order.
struct Calls {
    std::vector<std::string> log;
};

// One function per callback slot; the slots take plain functions with a context pointer, and N
// picks the name, so N must be 0 to 3.
template <int N>
void Record(CxDialog*, void* context)
{
    static const char* names[] = {"run", "group", "editor", "list"};
    // The context is the fixture's Calls, which SetUp stores in form->context before the window is
    // created.
    static_cast<Calls*>(context)->log.push_back(names[N]);
}

class FormControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePlatformApplication();
        form = std::make_unique<CxDialog>();
        // Ten records: a push button with key 1, two radio groups (buttons 1–2 and 3–4), two edit
        // boxes, a list, a text box and a label along the top edge, whose text becomes the window
        // title.
        form->formPath = WriteForm({
            Button(0, kPushButton, 1, {10, 10, 110, 40}),
            Button(1, kRadioGroupStart, 0, {10, 50, 110, 70}),
            Button(2, kRadioButton, 0, {10, 80, 110, 100}),
            Button(3, kRadioGroupStart, 0, {120, 50, 220, 70}),
            Button(4, kRadioButton, 0, {120, 80, 220, 100}),
            Edit(0, {10, 110, 400, 200}, 4),
            Edit(1, {10, 210, 100, 230}, 1),
            RecordBuilder(FormObjectType::ListBox, 0, {120, 10, 300, 30}).Colour(0).Colour(0xFFFFFF).Words({0, 0, 0, 0}).Finish(),
            RecordBuilder(FormObjectType::TextBox, 0, {10, 240, 200, 260}).Colour(0).Colour(0xFFFFFF).Words({3, 0, 0, 0, 0, 0}).Finish(),
            RecordBuilder(FormObjectType::StatBox, 0, {10, 0, 200, 8}).Colour(0).Colour(0xC0C0C0).Words({4, 0, 0, 0, 0}).Text("Controls").Finish(),
        });
        form->context = &calls;
        ASSERT_TRUE(form->LoadForm());
        ASSERT_TRUE(form->CreateModeless());
        // Lets the new window and its child controls finish being created before any test touches
        // them.
        ProcessPendingEvents();
    }
    void TearDown() override
    {
        // The form is destroyed first, so the events its teardown queues are handled here and not
        // in the next test.
        form.reset();
        ProcessPendingEvents();
    }
    template <class T>
    T& Get(FormListKind kind, size_t position)
    {
        // The position counts within the typed list, which is sorted by index; at() throws on a
        // position past the end.
        return *dynamic_cast<T*>(form->Objects(kind).at(position));
    }

    Calls calls;
    std::unique_ptr<CxDialog> form;
};

TEST_F(FormControls, NotificationsReachTheirObjectsCallbacks)
{
    auto& run = Get<CxButton>(FormListKind::Buttons, 0);
    auto& editor = Get<CxEditBox>(FormListKind::EditBoxes, 0);
    auto& decimals = Get<CxEditBox>(FormListKind::EditBoxes, 1);
    auto& list = Get<CxListBox>(FormListKind::ListBoxes, 0);
    run.pressCallback = Record<0>;
    // A group is a list of button indices that ends in -1; groupB is the second radio group.
    static const int groupB[] = {3, 4, -1};
    form->SetGroupCallback(groupB, Record<1>);
    editor.changeCallback = Record<2>;
    list.selectionCallback = Record<3>;
    // The list gets its entries before ChooseListItem picks position 1, "E".
    list.SetEntries({"PI", "E"}, "");
    EXPECT_EQ(form->Window()->Title(), "Controls") << "the topmost label names the window";

    // These steps run in the order the log expects: button press, radio group, edit box, then
    // list.
    ClickControl(*run.GetControl());
    ClickControl(*Get<CxButton>(FormListKind::Buttons, 4).GetControl());
    TypeText(*editor.GetControl(), "X");
    decimals.SetText("7");  // a field without a callback: nothing
    ChooseListItem(*list.GetControl(), 1);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"run", "group", "editor", "list"}));
    EXPECT_EQ(editor.text, "X") << "collected before the callback";
    EXPECT_EQ(list.GetSelection(), 1);
    static const int groupA[] = {1, 2, -1};
    // Position 1 within groupB is button 4, the radio button clicked above.
    EXPECT_EQ(form->GetGroupSelection(groupB), 1);
    EXPECT_EQ(form->GetGroupSelection(groupA), -1) << "the other group is untouched";
}

TEST_F(FormControls, GroupsSelectedByCodeAndKeysHidden)
{
    static const int groupA[] = {1, 2, -1};
    static const int groupB[] = {3, 4, -1};
    // Picks button 2 (position 1 of groupA) and button 3 (position 0 of groupB); a selection made
    // in code fires no group callback, as the empty log below shows.
    form->SelectGroupButton(groupA, 1);
    form->SelectGroupButton(groupB, 0);
    // The check states reach the controls only once the pending events are handled.
    ProcessPendingEvents();
    EXPECT_EQ(Get<CxButton>(FormListKind::Buttons, 2).GetControl()->GetCheck(), 1);
    EXPECT_EQ(Get<CxButton>(FormListKind::Buttons, 3).GetControl()->GetCheck(), 1);
    EXPECT_TRUE(calls.log.empty());

    auto& run = Get<CxButton>(FormListKind::Buttons, 0);
    // Key 1 belongs only to the push button; ShowKey changes visibility, and RedrawKey then
    // applies it to the window.
    form->ShowKey(1, false);
    form->RedrawKey(1);
    EXPECT_FALSE(run.GetControl()->IsVisible());
    form->ShowKey(1, true);
    form->RedrawKey(1);
    EXPECT_TRUE(run.GetControl()->IsVisible());
    // After it is shown again, the button still has a real size, not an empty box.
    EXPECT_FALSE(run.GetControl()->Geometry().IsEmpty());

    auto& status = Get<CxTextBox>(FormListKind::TextBoxes, 0);
    // The text box has no child control; SetText draws it directly and records the pixel box it
    // painted.
    EXPECT_TRUE(status.SetText("Pondering..."));
    EXPECT_FALSE(status.lastPixelBox.IsEmpty()) << "drawn at once on the window";
}

} // namespace
