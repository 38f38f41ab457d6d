// The form window: layout arithmetic, routing of control notifications by
// id, keys and the closing rules, with small stand-in object classes on a
// real (off-screen) window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "OnScreenTestSupport.h"
#include "forms/CxDialog.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"
#include "tests/ScratchFolder.h"
#include "values/Output.h"

namespace {

// Records: length, type, key, index, 2 points, then one word: the kind.
std::vector<FormWord> Record(FormObjectType type, int key, int index, int x1, int y1, int x2, int y2, int kind = 0)
{
    // The word 2 is the point count that precedes the two corners; the trailing word is the kind
    // read by TestObject::Load.
    return {10, static_cast<FormWord>(TypeCode(type)), static_cast<FormWord>(key), static_cast<FormWord>(index), 2,
            static_cast<FormWord>(x1), static_cast<FormWord>(y1), static_cast<FormWord>(x2), static_cast<FormWord>(y2),
            static_cast<FormWord>(kind)};
}

// The header puts the scale mode in word 3, the title mode in word 4, the window fraction in
// thousandths in word 5 and the nominal width in word 9. For example, 500 is a fraction of 0.5,
// and 1000 with 800 gives the 800 x 400 window of the on-screen test.
std::vector<FormWord> Header(int scaleMode, int titleMode, int fraction1000, int nominal)
{
    return {10, 0, 0, static_cast<FormWord>(scaleMode), static_cast<FormWord>(titleMode),
            static_cast<FormWord>(fraction1000), 0, 0, 0, static_cast<FormWord>(nominal)};
}

// Writes each word as two bytes, low byte first, whatever the host byte order. Any bits above 16
// are dropped. The form name is taken from the file name in upper case ("FORMWINDOWTEST").
std::string WriteForm(const std::vector<std::vector<FormWord>>& parts, const std::string& name)
{
    // A folder per process: ctest runs the tests of this program in several
    // processes at once.
    static const ScratchFolder folder("quor_dialog_test_");
    const std::string path = folder.File(name + ".DFE");
    std::ofstream out(path, std::ios::binary);
    for (const auto& part : parts)
        for (FormWord w : part) {
            const unsigned char bytes[2] = {static_cast<unsigned char>(w & 0xFF),
                                            static_cast<unsigned char>((w >> 8) & 0xFF)};
            out.write(reinterpret_cast<const char*>(bytes), 2);
        }
    return path;
}

// Stand-ins for the object classes: each reads a box and one word.
class TestObject : public CxObject {
public:
    explicit TestObject(FormObjectType t) : type(t) {}
    bool Load(const FormWord* record) override
    {
        FormRecordReader reader(record);
        if (!LoadBoxHead(reader, type))
            return false;
        kind = reader.ReadWord();
        return FinishLoad(reader);
    }
    // The draw counter grows even for hidden objects, which lets RedrawKey be checked on a hidden
    // button. Visible objects fill their pixel box with 0x0000FF, which the snapshot test reads
    // back.
    bool Draw(DeviceContext* dc, const FormTransform* t) override
    {
        if (!CanDraw(dc, t))
            return false;
        ++draws;
        if (!visible)
            return true;
        lastPixelBox = PixelBox(*t);
        dc->FillSolidRect(lastPixelBox, 0x0000FF);
        return true;
    }
    // The host window creates this control; the object only points at it.
    Control* control = nullptr;
    int kind = 0;
    int draws = 0;

protected:
    // Fails unless the object is loaded and has a host with a window. The id is 1024 plus the
    // index, and the geometry comes from the host's transform at the moment of creation.
    bool MakeControl(ControlKind k)
    {
        if (!loaded || !host || !host->Window())
            return false;
        control = host->Window()->CreateControl(k, 1024 + index, "x");
        control->SetGeometry(PixelBox(host->transform));
        return true;
    }
    FormObjectType type;
};

class FakeButton : public TestObject, public ButtonRole {
public:
    FakeButton() : TestObject(FormObjectType::Button) {}
    // Kind 1 makes a check box and any other kind a push button. In Open, button 2 is the check
    // box and button 1 is of kind 5, the Cancel kind.
    bool CreateControl() override { return MakeControl(kind == 1 ? ControlKind::CheckBox : ControlKind::PushButton); }
    int ButtonKind() const override { return kind; }
    int GetCheckState() const override { return check; }
    void StoreCheckState(int s) override { check = s; }
    void CollectCheckState() override
    {
        if (control)
            check = control->GetCheck();
    }
    FormCallback& PressCallback() override { return press; }
    int& RedrawAfterPress() override { return redrawAfter; }
    int check = 0;
    FormCallback press = nullptr;
    int redrawAfter = 1;
};

class FakeEdit : public TestObject, public EditBoxRole {
public:
    FakeEdit() : TestObject(FormObjectType::EditBox) {}
    bool CreateControl() override { return MakeControl(ControlKind::Edit); }
    // Ownership is decided by pointer, not by id. This is what keeps apart the edit box and the
    // table in FormKeys, whose controls share id 1024.
    bool OwnsControl(const Control* c) const override { return c != nullptr && c == control; }
    void CollectText() override
    {
        if (control)
            text = control->Text();
    }
    FormCallback& ChangeCallback() override { return change; }
    std::string text;
    FormCallback change = nullptr;
};

class FakeList : public TestObject, public ListBoxRole {
public:
    FakeList() : TestObject(FormObjectType::ListBox) {}
    bool CreateControl() override
    {
        if (!MakeControl(ControlKind::ComboList))
            return false;
        for (const char* item : {"a", "b", "c"})
            control->AddString(item);
        return true;
    }
    void CollectSelection() override
    {
        if (control)
            selection = control->GetCurSel();
    }
    FormCallback& SelectionCallback() override { return select; }
    int selection = -1;
    FormCallback select = nullptr;
};

class FakePlot : public TestObject, public PlotRole {
public:
    FakePlot() : TestObject(FormObjectType::Plot) {}
    void SetCursorValue(DeviceContext*, double value, const std::vector<CxObject*>&) override { cursor = value; }
    void TrackCursor(DeviceContext*, Point*, const std::vector<CxObject*>&) override {}
    double cursor = 0;
};

// A table whose cell editor is a one-line edit with the id 1024 + index,
// like the edit box of the same index, and whose focus the test sets.
class FakeTable : public TestObject, public EditTableRole {
public:
    FakeTable() : TestObject(FormObjectType::EditTable) {}
    bool CreateControl() override { return MakeControl(ControlKind::Edit); }
    void CommitEdit() override { ++commits; }
    bool IsCellEditor(const Control* c) const override { return c != nullptr && c == control; }
    bool HasFocus() const override { return focus; }
    bool MoveNext() override { return Moved("n"); }
    bool MoveDown() override { return Moved("d"); }
    bool MoveUp() override { return Moved("u"); }
    // Appends one letter per move and reports the key as handled, so FormKeys can check both the
    // order of moves and which table got them.
    bool Moved(const char* move)
    {
        moves += move;
        return true;
    }
    bool DeleteSelection() override
    {
        ++deletes;
        return true;
    }
    bool focus = false;
    int deletes = 0;
    int commits = 0;
    std::string moves;
};

class FakeLabel : public TestObject, public CaptionTextRole {
public:
    FakeLabel() : TestObject(FormObjectType::TextBox) {}
    // Uses the top edge in the caption, so the title test can tell which label was chosen ("Label
    // at 300").
    std::string CaptionText() const override { return "Label at " + std::to_string(static_cast<int>(y1)); }
};

const FormObjectFactory& TestFactory()
{
    // Built once, on the first call. Each form object type used by these tests is mapped to its
    // matching class above.
    static FormObjectFactory f = [] {
        FormObjectFactory made;
        made.Register(FormObjectType::Button, MakeFormObject<FakeButton>);
        made.Register(FormObjectType::EditBox, MakeFormObject<FakeEdit>);
        made.Register(FormObjectType::ListBox, MakeFormObject<FakeList>);
        made.Register(FormObjectType::Plot, MakeFormObject<FakePlot>);
        made.Register(FormObjectType::TextBox, MakeFormObject<FakeLabel>);
        made.Register(FormObjectType::EditTable, MakeFormObject<FakeTable>);
        return made;
    }();
    return f;
}

// What the host's callbacks saw.
struct HostLog {
    std::vector<std::string> calls;
    CxDialog* lastForm = nullptr;
};

// Also keeps the form passed in, so a test can check that the callback receives the form that owns
// the button.
void Pressed(CxDialog* f, void* c) { static_cast<HostLog*>(c)->calls.push_back("press"); static_cast<HostLog*>(c)->lastForm = f; }
// Reads the edit object's stored text, not the control's. "change a" followed by "change ab"
// therefore shows that the text is collected before the callback runs.
void Changed(CxDialog* f, void* c)
{
    auto* edit = static_cast<FakeEdit*>(f->Objects(FormListKind::EditBoxes)[0]);
    static_cast<HostLog*>(c)->calls.push_back("change " + edit->text);
}
// Reads the control's current selection directly, because the stored selection only changes when
// values are collected.
void Selected(CxDialog* f, void* c)
{
    auto* list = static_cast<FakeList*>(f->Objects(FormListKind::ListBoxes)[0]);
    static_cast<HostLog*>(c)->calls.push_back("select " + std::to_string(list->control->GetCurSel()));
}
void OkCancel(CxDialog*, void* c, int isOK) { static_cast<HostLog*>(c)->calls.push_back(isOK ? "ok" : "cancel"); }
void Timer(CxDialog*, void* c) { static_cast<HostLog*>(c)->calls.push_back("timer"); }

class RecordingSpeech : public SpeechSink {
public:
    // Appends " (purge)" when asked to purge queued speech, so the busy test can see both the
    // words and the flag.
    bool Speak(const std::string& text, bool purge) override
    {
        said.push_back(text + (purge ? " (purge)" : ""));
        return true;
    }
    std::vector<std::string> said;
};

// The logical rectangle is 1000 x 500 with an 8-pixel margin. Mode 0 keeps the aspect: at 2016 x
// 516 the height limits the scale to 1 and x is centred at (2016 - 1000) / 2 = 508. Mode 1
// stretches x to (2016 - 16) / 1000 = 2.0, except when printing, where it falls back to one scale.
TEST(FormLayout, ScreenTransformExamples)
{
    struct Case {
        Rect client;
        int scaleMode;
        int printing;
        double sx, sy, ox, oy;
    } cases[] = {
        {{0, 0, 1016, 516}, 0, 0, 1.0, 1.0, 8, 8},
        {{0, 0, 2016, 516}, 1, 0, 2.0, 1.0, 8, 8},
        {{0, 0, 2016, 516}, 1, 1, 1.0, 1.0, 508, 8},
        {{0, 0, 2016, 516}, 0, 0, 1.0, 1.0, 508, 8},
    };
    for (const Case& c : cases) {
        FormTransform t;
        t.printing = c.printing;
        Rect title;
        ASSERT_TRUE(ComputeFitTransform(c.client, {0, 0, 1000, 500}, c.scaleMode, 0, t, title));
        EXPECT_DOUBLE_EQ(t.scaleX, c.sx);
        EXPECT_DOUBLE_EQ(t.scaleY, c.sy);
        EXPECT_DOUBLE_EQ(t.offsetX, c.ox);
        EXPECT_DOUBLE_EQ(t.offsetY, c.oy);
    }
    FormTransform unchanged;
    Rect title;
    // An empty client or a zero-width logical rectangle is refused and leaves the transform as it
    // was.
    EXPECT_FALSE(ComputeFitTransform({0, 0, 0, 0}, {0, 0, 1000, 500}, 0, 0, unchanged, title));
    EXPECT_FALSE(ComputeFitTransform({0, 0, 100, 100}, {5, 5, 5, 9}, 0, 0, unchanged, title));
    EXPECT_DOUBLE_EQ(unchanged.scaleX, 1.0);
}

// A 4800 x 6600 page with margins of a tenth of its width: one common scale
// even in scale mode 1, fonts scaled by the margins' width over the client's,
// and the window's own transform untouched.
TEST(FormLayout, PrintTransformFitsTheMarginsWithOneScale)
{
    CxDialog form;
    form.clientRect = {0, 0, 1016, 516};
    form.logicalRect = {0, 0, 1000, 500};
    form.scaleMode = 1;
    form.printMargins = {480, 480, 4320, 6120};
    // The margins span 3840 x 5640. The width limits the scale to (3840 - 16) / 1000 = 3.824,
    // offsetX is 480 + 8, and y is centred: 480 + (5640 - 500 * 3.824) / 2 = 2344.
    ASSERT_TRUE(form.ComputeScreenTransform());
    const FormTransform screen = form.transform;
    FormTransform t = screen;
    Rect title;
    ASSERT_TRUE(form.ComputePrintTransform(t, title));
    EXPECT_EQ(t.printing, 1);
    EXPECT_DOUBLE_EQ(t.scaleX, 3.824);
    EXPECT_DOUBLE_EQ(t.scaleY, 3.824);
    EXPECT_DOUBLE_EQ(t.offsetX, 488);
    EXPECT_DOUBLE_EQ(t.offsetY, 2344);
    // Fonts scale by the margins' width over the client's width: 3840 / 1016.
    EXPECT_DOUBLE_EQ(t.fontScale, 3840.0 / 1016);
    EXPECT_EQ(form.transform.scaleX, screen.scaleX);
    EXPECT_EQ(form.transform.printing, 0);
}

// The expected placements fit a usable area of 1276 x 960. For example, (1276 - 800) / 2 = 238 and
// (960 - 400) / 2 = 280; with no cap the width is 1276, the height 638 and y (960 - 638) / 2 =
// 161.
TEST(FormLayout, WindowPlacementOnA1280By1024Screen)
{
    struct Case {
        Rect logical;
        double fraction;
        int nominal;
        WindowPlacement expected;
    } cases[] = {
        // The nominal width caps the fraction at 800 / 1276.
        {{0, 0, 1000, 500}, 1.0, 800, {238, 280, 800, 400}},
        // 200 or less never lowers it.
        {{0, 0, 1000, 500}, 1.0, 200, {0, 161, 1276, 638}},
        // A tall form is fitted to the height.
        {{0, 0, 500, 1000}, 0.5, 100, {518, 240, 240, 480}},
    };
    for (const Case& c : cases) {
        const WindowPlacement p = ComputeWindowPlacement({1280, 1024}, c.logical, c.fraction, c.nominal, true);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
}

class FormWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePlatformApplication();
        // Message boxes are captured and answered IDOK, so error reports can be checked without a
        // real box.
        Services().messageBox = [this](const std::string& text, const std::string&, MessageBoxKind) {
            boxes.push_back(text);
            return IDOK;
        };
        AttachSpeechSink(&speech);
    }
    void TearDown() override
    {
        // Tests whose form deletes itself set form to null first, so this delete never runs twice
        // on it.
        delete form;
        AttachSpeechSink(nullptr);
        ResetServices();
        ProcessPendingEvents();
    }
    // Buttons 0 (push), 1 (Cancel kind), 2 (check box); edit 0; list 0; plot 0; a label.
    CxDialog* Open(int titleMode = 0)
    {
        // Button 1 (key 1) is written first, so file order and index order differ, as the load
        // test checks.
        const std::string path = WriteForm(
            {Header(0, titleMode, 500, 0), Record(FormObjectType::Button, 1, 1, 0, 0, 100, 40, 5),
             Record(FormObjectType::Button, 0, 0, 0, 50, 100, 90, 0), Record(FormObjectType::Button, 2, 2, 0, 100, 100, 140, 1),
             Record(FormObjectType::EditBox, 0, 0, 200, 0, 400, 40), Record(FormObjectType::ListBox, 0, 0, 200, 50, 400, 90),
             Record(FormObjectType::Plot, 0, 0, 500, 0, 1000, 500), Record(FormObjectType::TextBox, 0, 0, 200, 300, 400, 340)},
            "FormWindowTest");
        form = new CxDialog();
        form->factory = &TestFactory();
        form->formPath = path;
        form->context = &log;
        form->okCancelCallback = OkCancel;
        EXPECT_TRUE(form->LoadForm());
        return form;
    }
    void Run()
    {
        // Processing events after creation lets the window and its controls come up before a test
        // drives them.
        ASSERT_TRUE(form->CreateModeless());
        ProcessPendingEvents();
    }
    template <class T>
    T* Get(FormListKind kind, int i)
    {
        return static_cast<T*>(form->Objects(kind)[i]);
    }

    CxDialog* form = nullptr;
    HostLog log;
    RecordingSpeech speech;
    std::vector<std::string> boxes;
};

TEST_F(FormWindowTest, LoadsSortsAndNamesTheForm)
{
    Open(1);
    // The upper-case form name comes from the file name written by WriteForm.
    EXPECT_EQ(form->formName, "FORMWINDOWTEST");
    ASSERT_EQ(form->Objects(FormListKind::Buttons).size(), 3u);
    EXPECT_EQ(form->Objects(FormListKind::Buttons)[0]->index, 0) << "sorted by index";
    EXPECT_EQ(form->AllObjects()[0]->index, 1) << "file order kept";
    ASSERT_TRUE(form->ComputeLogicalRect());
    // Title mode 1 adds 40 logical units above the 500-high content and puts the title's top at
    // 510.
    EXPECT_EQ(form->logicalRect, (Rect{0, 0, 1000, 540}));
    EXPECT_EQ(form->titleTop, 510);
    std::string left, right;
    form->TitleTexts(left, right);
    EXPECT_EQ(left, "Program HZN - Form FORMWINDOWTEST");
    Run();
    EXPECT_EQ(form->Window()->Title(), "Label at 300") << "an empty caption takes the topmost label";
}

TEST_F(FormWindowTest, ObjectsAreDrawnWhereTheTransformPutsThem)
{
    Open();
    Run();
    form->Window()->PlaceWindow(0, 0, 1016, 516);
    ProcessPendingEvents();
    form->Window()->UpdateNow();
    EXPECT_DOUBLE_EQ(form->transform.scaleX, 1.0);
    auto* plot = Get<FakePlot>(FormListKind::Plots, 0);
    // The plot's logical x range 500 to 1000 lands at 508 to 1008 at scale 1 with an 8-pixel
    // margin.
    EXPECT_EQ(plot->lastPixelBox, (Rect{508, 8, 1008, 508}));
    const Image shot = form->Window()->Snapshot();
    EXPECT_EQ(shot.GetPixel(508, 8), 0x0000FFu);
    EXPECT_EQ(shot.GetPixel(507, 8), 0xF0F0F0u) << "the background is the button face";
    EXPECT_EQ(form->Objects(FormListKind::Buttons)[1]->index, 1);
}

TEST_F(FormWindowTest, NotificationsReachCallbacksByControlId)
{
    Open();
    Get<FakeButton>(FormListKind::Buttons, 0)->press = Pressed;
    Get<FakeEdit>(FormListKind::EditBoxes, 0)->change = Changed;
    Get<FakeList>(FormListKind::ListBoxes, 0)->select = Selected;
    Run();
    ClickControl(*Get<FakeButton>(FormListKind::Buttons, 0)->control);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"press"}));
    EXPECT_EQ(log.lastForm, form);
    log.calls.clear();
    Control* edit = Get<FakeEdit>(FormListKind::EditBoxes, 0)->control;
    edit->SetText("");
    log.calls.clear();
    TypeText(*edit, "ab");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"change a", "change ab"}));
    log.calls.clear();
    ChooseListItem(*Get<FakeList>(FormListKind::ListBoxes, 0)->control, 2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"select 2"}));
    // The stored selection still holds its value from an earlier collection, not the item just
    // chosen.
    EXPECT_EQ(Get<FakeList>(FormListKind::ListBoxes, 0)->selection, 0) << "remembered only when values are collected";
    // The check box's state is collected before the callbacks run.
    ClickControl(*Get<FakeButton>(FormListKind::Buttons, 2)->control);
    EXPECT_EQ(Get<FakeButton>(FormListKind::Buttons, 2)->check, 1);
    EXPECT_EQ(Get<FakeList>(FormListKind::ListBoxes, 0)->selection, 2);
}

TEST_F(FormWindowTest, ButtonIdsOutsideTheListAreReported)
{
    Open();
    Run();
    // Index 7 has no button, so the form reports it through the message box instead of calling
    // anything.
    form->ButtonPressed(1024 + 7);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Invalid Button ID = 7"}));
    Control* stray = form->Window()->CreateControl(ControlKind::Edit, 1000, "");
    // Only ids from 1024 upward are routed to form objects.
    TypeText(*stray, "x");  // id below 1024: ignored
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(FormWindowTest, CancelButtonAndEscapeWithKeepOpen)
{
    Open();
    form->timerCallback = Timer;
    form->timerInterval = 10;
    Run();
    // With keepOpen set, the Cancel-kind button and Escape each report cancel, but the window
    // survives and its timer (id 1) keeps firing.
    form->keepOpen = true;
    ClickControl(*Get<FakeButton>(FormListKind::Buttons, 1)->control);  // the Cancel-kind button
    SimulateKey(*form->Window(), VK_ESCAPE, Get<FakeEdit>(FormListKind::EditBoxes, 0)->control);
    // The 10 ms timer may tick in between on a busy machine.
    std::vector<std::string> closing = log.calls;
    std::erase(closing, "timer");
    EXPECT_EQ(closing, (std::vector<std::string>{"cancel", "cancel"}));
    ASSERT_TRUE(form->HasLiveWindow());
    EXPECT_TRUE(form->Window()->HasTimer(1)) << "the timer keeps running";
    ProcessEventsFor(40);
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "timer"), log.calls.end());

    form->keepOpen = false;
    log.calls.clear();
    bool ended = false;
    // Once keepOpen is cleared, Escape reports cancel and the modeless form destroys itself. The
    // "gone" entry shows that the post-destroy callback ran, so form is cleared to keep TearDown
    // from deleting it again.
    form->postNcDestroyCallback = [](CxDialog*, void* c) { static_cast<HostLog*>(c)->calls.push_back("gone"); };
    SimulateKey(*form->Window(), VK_ESCAPE);
    ProcessPendingEvents();
    ended = std::find(log.calls.begin(), log.calls.end(), "gone") != log.calls.end();
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.front(), "cancel");
    EXPECT_TRUE(ended) << "a modeless window deletes itself when it ends: " << ::testing::PrintToString(log.calls);
    form = nullptr;
}

TEST_F(FormWindowTest, CloseBoxWhileBusySpeaksAndChangesNothing)
{
    Open();
    Run();
    form->busy = true;
    // While busy, the close box only speaks a purging refusal: no callback runs and the window
    // stays.
    PressCloseBox(*form->Window());
    EXPECT_EQ(speech.said, (std::vector<std::string>{"Processing... (purge)"}));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(form->HasLiveWindow());
    int busyCalls = 0;
    // The callback context is the form's context, so swapping it lets busyCallback count into an
    // int. It is restored before the close box runs OkCancel, which expects a HostLog.
    form->context = &busyCalls;
    form->busyCallback = [](CxDialog*, void* c) { ++*static_cast<int*>(c); };
    form->OnOK();
    EXPECT_EQ(busyCalls, 1) << "the busy callback replaces the spoken refusal";
    EXPECT_EQ(speech.said.size(), 1u);
    form->busy = false;
    form->context = &log;
    PressCloseBox(*form->Window());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"cancel"}));
    ProcessPendingEvents();
    form = nullptr;  // deleted itself
}

TEST_F(FormWindowTest, F5AndF6SetPlotCursorsAndPassTheKeyOn)
{
    Open();
    Run();
    auto* plot = Get<FakePlot>(FormListKind::Plots, 0);
    SimulateKey(*form->Window(), VK_F5, Get<FakeEdit>(FormListKind::EditBoxes, 0)->control);
    EXPECT_DOUBLE_EQ(plot->cursor, 50.0);
    // F6 sets the plot cursor but returns false, so the key is passed on to the control.
    EXPECT_FALSE(form->PreTranslateKey(VK_F6, Get<FakeEdit>(FormListKind::EditBoxes, 0)->control));
    EXPECT_DOUBLE_EQ(plot->cursor, 60.0);
}

TEST_F(FormWindowTest, GroupSelectionAndRedrawByKey)
{
    Open();
    Run();
    // The -1 ends the list. SelectGroupButton counts positions in it, so position 1 checks button
    // 2, and GetGroupSelection answers a position, with -1 when none is checked.
    const int group[] = {0, 2, -1};
    form->SelectGroupButton(group, 1);
    EXPECT_EQ(Get<FakeButton>(FormListKind::Buttons, 2)->check, 1);
    EXPECT_EQ(form->GetGroupSelection(group), 1);
    form->SelectGroupButton(group, 0);
    EXPECT_EQ(form->GetGroupSelection(group), 0);
    const int none[] = {-1};
    EXPECT_EQ(form->GetGroupSelection(none), -1);
    form->SetGroupCallback(group, Pressed);
    EXPECT_EQ(Get<FakeButton>(FormListKind::Buttons, 2)->press, Pressed);

    auto* cancel = Get<FakeButton>(FormListKind::Buttons, 1);  // key 1
    const int before = cancel->draws;
    // ShowKey acts on objects with key 1, here button index 1. RedrawKey draws it once
    // immediately, even though it is now hidden.
    form->ShowKey(1, false);
    form->RedrawKey(1);
    EXPECT_EQ(cancel->draws, before + 1) << "drawn at once";
    EXPECT_EQ(cancel->visible, 0);
}

// The user message reaches the host's callback with its arguments and is
// answered 0; other numbers do not reach it. The reserved command does
// nothing, while Help, sent the same way, reaches its callback.
TEST_F(FormWindowTest, UserMessageAndReservedCommand)
{
    Open();
    Run();
    PlatformWindow& window = *form->Window();
    // Without a callback the message is still answered 0.
    EXPECT_EQ(window.SendMessage(0x46E, 5, 6), 0) << "no callback set";
    form->userMessageCallback = [](CxDialog* f, void* c, long w, long l) {
        static_cast<HostLog*>(c)->calls.push_back("user " + std::to_string(w) + " " + std::to_string(l));
        static_cast<HostLog*>(c)->lastForm = f;
    };
    const struct {
        unsigned message;
        long wParam, lParam;
        std::vector<std::string> calls;
    } cases[] = {
        {0x46E, 7, -3, {"user 7 -3"}},
        {0x46E, 0, 0x7FFFFFFF, {"user 0 2147483647"}},
        {0x46D, 7, -3, {}},
        {0x46F, 7, -3, {}},
    };
    for (const auto& c : cases) {
        log.calls.clear();
        EXPECT_EQ(window.SendMessage(c.message, c.wParam, c.lParam), 0);
        EXPECT_EQ(log.calls, c.calls) << "message " << c.message;
    }
    EXPECT_EQ(log.lastForm, form);

    form->helpCallback = [](int, const char* text) { Services().messageBox(std::string("help ") + text, "", MessageBoxKind::Ok); };
    form->helpText = "quor.pdf";
    // The reserved command must neither show a box nor close or hide the window.
    window.SendCommand(1226);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(form->HasLiveWindow());
    EXPECT_TRUE(window.IsVisible());
    window.SendCommand(ID_HELP);
    EXPECT_EQ(boxes, (std::vector<std::string>{"help quor.pdf"}));
}

// Into the notification area and back: the icon takes the tip cut to 127
// characters and the window hides; only a left click on the icon (the
// mouse message WM_LBUTTONUP) removes the icon and shows the window.
TEST_F(FormWindowTest, TrayIconHidesTheWindowUntilALeftClick)
{
    Services().hasNotificationArea = [] { return true; };
    Open();
    Run();
    PlatformWindow& window = *form->Window();
    std::string longTip;
    for (int i = 0; longTip.size() < 300; ++i)
        longTip += std::to_string(i) + " ";
    // Every tip comes back cut to at most 127 characters. The message 0x4C9 carries the icon id
    // given to MinimizeToTray (128) and WM_LBUTTONUP, and restores the window.
    for (size_t length : {size_t{0}, size_t{5}, size_t{127}, size_t{128}, size_t{300}}) {
        const std::string tip = longTip.substr(0, length);
        ASSERT_TRUE(form->MinimizeToTray(128, tip));
        EXPECT_FALSE(window.IsVisible());
        ASSERT_TRUE(window.HasTrayIcon());
        EXPECT_EQ(window.TrayIconTip(), tip.substr(0, 127)) << "tip of " << length;
        EXPECT_EQ(window.SendMessage(0x4C9, 128, 0x202), 0);
        EXPECT_TRUE(window.IsVisible());
        EXPECT_FALSE(window.HasTrayIcon());
    }
    // The cut counts characters: one of several bytes stays whole.
    std::string omegas;
    for (int i = 0; i < 130; ++i)
        omegas += "\xCE\xA9";
    // There are 130 two-byte characters; the cut at 127 characters keeps 254 bytes, so no
    // character is split.
    ASSERT_TRUE(form->MinimizeToTray(128, omegas));
    EXPECT_EQ(window.TrayIconTip(), omegas.substr(0, 2 * 127));
    EXPECT_EQ(window.SendMessage(0x4C9, 128, 0x202), 0);

    ASSERT_TRUE(form->MinimizeToTray(128, "Quorvantis"));
    // Right and middle clicks leave the window hidden and the icon in place.
    for (MouseButtonKind other : {MouseButtonKind::Right, MouseButtonKind::Middle}) {
        ClickTrayIcon(window, other);
        ProcessPendingEvents();
        EXPECT_FALSE(window.IsVisible());
        EXPECT_TRUE(window.HasTrayIcon());
    }
    ClickTrayIcon(window);
    ProcessPendingEvents();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.HasTrayIcon());
    EXPECT_TRUE(log.calls.empty()) << "the tray reaches no host callback";
}

// Where the desktop has no notification area (or the icon has no picture)
// the window must not vanish with no way back: it stays shown.
TEST_F(FormWindowTest, WithoutANotificationAreaTheWindowStaysShown)
{
    Services().hasNotificationArea = [] { return false; };
    Open();
    // Before the window exists, MinimizeToTray fails.
    EXPECT_FALSE(form->MinimizeToTray(128, "tip")) << "no window yet";
    Run();
    EXPECT_FALSE(form->MinimizeToTray(128, "tip"));
    EXPECT_TRUE(form->Window()->IsVisible());
    EXPECT_FALSE(form->Window()->HasTrayIcon());
    Services().hasNotificationArea = [] { return true; };
    // Even with a notification area, an icon id other than 128 fails and the window stays shown.
    EXPECT_FALSE(form->MinimizeToTray(4711, "tip"));
    EXPECT_TRUE(form->Window()->IsVisible());
}

TEST(FormKeys, TableKeysActOnlyForTheTableTheyAreMeantFor)
{
    EnsurePlatformApplication();
    // Edit box 0 and table 0 have controls with the same id (1024): keys and
    // changes must reach the object whose control it is.
    const std::string path = WriteForm({Header(0, 0, 500, 0), Record(FormObjectType::EditTable, 0, 0, 0, 0, 100, 100),
                                        Record(FormObjectType::EditTable, 0, 1, 0, 200, 100, 300),
                                        Record(FormObjectType::EditBox, 0, 0, 200, 0, 300, 50)},
                                       "FormKeys");
    HostLog log;
    auto* form = new CxDialog;
    form->factory = &TestFactory();
    form->formPath = path;
    form->context = &log;
    ASSERT_TRUE(form->LoadForm());
    ASSERT_TRUE(form->CreateModeless());
    auto* first = static_cast<FakeTable*>(form->Objects(FormListKind::EditTables)[0]);
    auto* second = static_cast<FakeTable*>(form->Objects(FormListKind::EditTables)[1]);
    auto* box = static_cast<FakeEdit*>(form->Objects(FormListKind::EditBoxes)[0]);
    box->change = [](CxDialog*, void* c) { static_cast<HostLog*>(c)->calls.push_back("box changed"); };
    // Both controls really have id 1024, so the form can only tell them apart by asking each
    // object whether the control is its own.
    ASSERT_EQ(box->control->Id(), first->control->Id());
    // Delete in some other control clears no table.
    EXPECT_FALSE(form->PreTranslateKey(VK_DELETE, box->control));
    EXPECT_EQ(first->deletes + second->deletes, 0);
    // In the second table's cell editor, or with the focus on it, only it clears.
    EXPECT_TRUE(form->PreTranslateKey(VK_DELETE, second->control));
    second->focus = true;
    // With no control given, a table that has the focus takes Delete. Together with the editor
    // case, the second table counts 2 deletes and the first none.
    EXPECT_TRUE(form->PreTranslateKey(VK_DELETE, nullptr));
    EXPECT_EQ(first->deletes, 0);
    EXPECT_EQ(second->deletes, 2);
    // Navigation keys move the table whose editor has them and are consumed.
    EXPECT_TRUE(form->PreTranslateKey(VK_TAB, first->control));
    EXPECT_TRUE(form->PreTranslateKey(VK_RETURN, first->control));
    EXPECT_TRUE(form->PreTranslateKey(VK_DOWN, first->control));
    EXPECT_TRUE(form->PreTranslateKey(VK_UP, first->control));
    EXPECT_FALSE(form->PreTranslateKey(VK_TAB, box->control)) << "Tab in the edit box is not the table's";
    EXPECT_EQ(first->moves, "nddu");
    EXPECT_EQ(second->moves, "");
    // Typing in the table's editor commits its cell and is not the edit box's change.
    TypeText(*first->control, "7");
    EXPECT_EQ(first->commits, 1);
    EXPECT_TRUE(log.calls.empty());
    TypeText(*box->control, "8");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"box changed"}));
    EXPECT_EQ(first->commits, 1);
    delete form;
}

// Window sizing on a real 1280 x 1024 X screen. ctest runs this test under
// xvfb-run; in the off-screen run it is skipped, and a run that asks for a
// display and has none fails.
TEST(FormWindowOnScreen, SizesAndCentresOnA1280By1024Screen)
{
    REQUIRE_X_DISPLAY("needs an X display; ctest runs it under xvfb-run (app_window_sizing_xvfb)");
    EnsurePlatformApplication();
    ASSERT_EQ(PlatformWindow::ScreenSize(), (Size{1280, 1024}));
    const std::string path = WriteForm(
        {Header(0, 0, 1000, 800), Record(FormObjectType::Plot, 0, 0, 0, 0, 1000, 500)}, "FormWindowOnScreen");
    CxDialog form;
    form.factory = &TestFactory();
    form.formPath = path;
    ASSERT_TRUE(form.LoadForm());
    ASSERT_TRUE(form.CreateModeless());
    ProcessEventsFor(200);
    // The 800 x 400 client and its position match the first placement case.
    EXPECT_EQ(form.Window()->ClientRect(), (Rect{0, 0, 800, 400}));
    EXPECT_EQ(form.Window()->Position(), (Point{238, 280}));
    // The height limits the scale to (400 - 16) / 500 = 0.768, so the plot is 768 wide and centred
    // at (800 - 768) / 2 = 16.
    EXPECT_EQ(form.Objects(FormListKind::Plots)[0]->lastPixelBox, (Rect{16, 8, 784, 392}));
}

} // namespace
