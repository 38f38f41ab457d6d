/*
 * Keeps a drop-down list's entries and selection in the object and copies them into a child list
 * control whenever they change. Load reads the record and fixes colours and font. CreateControl
 * makes the control and fills it. Draw either places the control over the form box or, when
 * printing, paints a picture of the closed list. Every entry setter goes through ReplaceEntries
 * and RefillList, which leave the control with no selection, and only then calls SetSelection.
 */
#include "forms/DropDownList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "forms/DrawPrimitives.h"
#include "forms/ChildControl.h"
#include "forms/FontTable.h"
#include "platform/ControlOptions.h"
#include "platform/PlatformWindow.h"
#include "platform/SystemColours.h"

namespace {

// Child, visible, vertical scroll bar, tab stop, a scroll bar even for
// short lists, and a list the user can only pick from.
constexpr unsigned kDropDownListStyle = 0x50210803;
// Upper bound on the entries SetEntriesFromCallback asks for, so a callback that never returns an
// empty text still ends.
constexpr int kMaxCallbackEntries = 128;

// Copy of s without leading and trailing white space, in capitals; for example "  pi \t" gives
// "PI".
std::string TrimmedUpper(const std::string& s)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto first = std::find_if(s.begin(), s.end(), notSpace);
    // base() of the reverse iterator points one past the last non-blank character; for an
    // all-blank string first is end and last is begin.
    auto last = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    // The first < last test gives an empty result for an empty or all-blank string instead of an
    // invalid range.
    std::string out(first, first < last ? last : first);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

CxListBox::CxListBox() = default;

bool CxListBox::Load(const FormWord* record)
{
    // Fields are read in record order, so this sequence must match the record layout word for
    // word.
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::ListBox))
        return false;
    textColour = static_cast<COLORREF>(ReadRecordInt(reader));
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    faceIndex = reader.ReadWord();
    weightIndex = reader.ReadWord();
    italic = reader.ReadWord();
    textAlignment = reader.ReadWord();
    // No style is taken from the record; every list gets the fixed style above.
    windowStyle = kDropDownListStyle;
    frameGrey = 0xC0C0C0;
    buttonFace = GetSysColor(SysColour::ButtonFace);
    // A background equal to the frame grey value follows the system's button-face colour instead.
    if (backgroundColour == 0xC0C0C0)
        backgroundColour = buttonFace;
    // currentBackground is what the control shows; Enable switches it between this and the button
    // face.
    currentBackground = backgroundColour;
    GetFontSpec(faceIndex, weightIndex, pitchAndFamily, weight, fontFaceName);
    return FinishLoad(reader);
}

bool CxListBox::CreateControl()
{
    if (!loaded)
        return false;
    // Fails without a loaded record or when the control cannot be made; nothing is filled then.
    if (!control.Create(ChildControlParent(*this), ControlKind::ComboList, 1024 + index, ""))
        return false;
    // Filling comes first because RefillList clears the control's selection, so the stored one is
    // set after it.
    RefillList();
    control.Run([&](Control& c) {
        // A tiny rectangle until Draw moves the control onto its pixel box on the first screen
        // draw.
        c.SetGeometry({1, 1, 2, 2});
        c.SetCurSel(selection);
        c.SetEnabled(listEnabled != 0);
        c.SetColours(textColour, currentBackground);
    });
    return true;
}

COLORREF CxListBox::CtlColor(DeviceContext& dc) const
{
    dc.SetTextColor(textColour);
    dc.SetBkColor(currentBackground);
    // The returned brush follows listEnabled directly, matching currentBackground as Enable sets
    // it.
    return listEnabled ? backgroundColour : buttonFace;
}

bool CxListBox::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!loaded || transform == nullptr || dc == nullptr)
        return false;
    // Runs before the visible test so a hidden object also hides its control.
    SyncControlVisibility(control, visible != 0, listEnabled != 0);
    if (!visible)
        return true;
    const Rect box = PixelBox(*transform);
    lastPixelBox = box;
    // The font is 85% of the box height in pixels and is rebuilt only when that height changes; a
    // box 20 units tall at scaleY 1.5 gives 25.5, truncated to 25.
    const int height = static_cast<int>((y2 - y1) * 0.85 * transform->scaleY);
    if (height != fontHeight) {
        CreateFormFont(font, height, faceIndex, weightIndex, italic);
        fontHeight = height;
    }
    if (transform->printing) {
        std::string shown;
        // The control's text is used when Run reports the control there; otherwise the stored
        // selection, with the same leading blank the control adds, if it lies inside entries.
        if (!control.Run([&](Control& c) { shown = c.Text(); }) && selection >= 0 &&
            selection < static_cast<int>(entries.size()))
            shown = " " + entries[selection];
        DrawComboBoxImage(*dc, box, shown, faceIndex, weightIndex, italic, textColour, currentBackground, frameGrey,
                          textAlignment);
        return true;
    }
    // placedRect caches the last placement, so an unchanged box costs no control calls.
    if (box == placedRect)
        return true;
    placedRect = box;
    // The opened list reaches half the screen height below the box.
    const int dropHeight = PlatformWindow::ScreenSize().cy / 2;
    control.Run([&](Control& c) {
        c.SetFont(font);
        c.SetGeometry(box);
        SetListDropHeight(c, dropHeight);
    });
    return true;
}

void CxListBox::FillSampleContent()
{
    char buffer[32];
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(buffer, sizeof buffer, "Entry %d", i);
        entries.push_back(buffer);
    }
    selection = 0;
}

int CxListBox::GetSelection()
{
    // Without a control the stored selection is returned unchanged.
    control.Run([&](Control& c) { selection = c.GetCurSel(); });
    return selection;
}

bool CxListBox::GetSelectedText(std::string& out)
{
    const int chosen = GetSelection();
    // The index is checked against entries, so -1 or a stale index gives false and leaves out
    // untouched.
    if (chosen < 0 || chosen >= static_cast<int>(entries.size()))
        return false;
    out = entries[chosen];
    return true;
}

void CxListBox::SetSelection(int selectionIndex)
{
    // Stored even without a control and not range-checked; CreateControl passes it on later.
    selection = selectionIndex;
    control.Run([&](Control& c) { c.SetCurSel(selectionIndex); });
}

void CxListBox::Enable(int flag)
{
    listEnabled = flag;
    // Disabled lists show the button-face colour; the control gets both the colour and the enabled
    // state.
    currentBackground = flag ? backgroundColour : buttonFace;
    control.Run([&](Control& c) {
        c.SetColours(textColour, currentBackground);
        c.SetEnabled(flag != 0);
    });
}

void CxListBox::RefillList()
{
    control.Run([&](Control& c) {
        c.ResetContent();
        // Each entry is shown after one blank, while entries keeps them without it, so
        // GetSelectedText needs no trimming.
        for (const std::string& entry : entries)
            c.AddString(" " + entry);
        // A refilled list has no selection until one is set (the platform's
        // list would otherwise pick its first entry by itself).
        c.SetCurSel(-1);
    });
}

void CxListBox::ReplaceEntries(std::vector<std::string> strings)
{
    // strings is taken by value and moved in, so a temporary from the setters is not copied again.
    entries = std::move(strings);
    RefillList();
}

void CxListBox::SetEntries(const std::vector<std::string>& strings, const std::string& name)
{
    ReplaceEntries(strings);
    // Cleared before the search, so a name with no match leaves no selection.
    selection = -1;
    // The control of a refilled list shows no selection already.
    const auto match = std::find(entries.begin(), entries.end(), name);
    // Exact, case-sensitive comparison; SelectName is the one that trims and ignores case.
    if (match != entries.end())
        SetSelection(static_cast<int>(match - entries.begin()));
}

void CxListBox::SetEntriesByIndex(const std::vector<std::string>& strings, int selectionIndex)
{
    ReplaceEntries(strings);
    SetSelection(selectionIndex);
}

void CxListBox::SetNumberEntries(const std::vector<int>& numbers, int key)
{
    std::vector<std::string> strings;
    int keyIndex = -1;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        strings.push_back(std::to_string(numbers[i]));
        // keyIndex is overwritten on each match, so the last equal number wins: for {5, 10, 5} and
        // key 5 it is 2.
        if (numbers[i] == key)
            keyIndex = static_cast<int>(i);
    }
    // keyIndex stays -1 when key is absent, which SetSelection turns into no selection.
    ReplaceEntries(std::move(strings));
    SetSelection(keyIndex);
}

void CxListBox::SetEntriesFromCallback(const std::function<std::string(int)>& entryAt, int selectionIndex)
{
    std::vector<std::string> strings;
    for (int i = 0; i < kMaxCallbackEntries; ++i) {
        std::string entry = entryAt(i);
        // The first empty text ends the list and is not itself added.
        if (entry.empty())
            break;
        strings.push_back(std::move(entry));
    }
    ReplaceEntries(std::move(strings));
    SetSelection(selectionIndex);
}

void CxListBox::SetEntriesFromList(const char* const* strings, int selectionIndex)
{
    std::vector<std::string> list;
    // A null list pointer gives an empty list; the first null element ends it.
    for (; strings != nullptr && *strings != nullptr; ++strings)
        list.emplace_back(*strings);
    ReplaceEntries(std::move(list));
    SetSelection(selectionIndex);
}

void CxListBox::SetEntriesFromArray(const std::string* strings, int count, int selectionIndex)
{
    std::vector<std::string> list;
    // A null array gives no entries whatever count says; a count of zero or less gives none.
    for (int i = 0; strings != nullptr && i < count; ++i)
        list.push_back(strings[i]);
    ReplaceEntries(std::move(list));
    SetSelection(selectionIndex);
}

void CxListBox::SetEntriesFromStrings(const char* const* strings, int count, int selectionIndex)
{
    std::vector<std::string> list;
    for (int i = 0; strings != nullptr && i < count; ++i)
        list.emplace_back(strings[i] != nullptr ? strings[i] : "");
    ReplaceEntries(std::move(list));
    SetSelection(selectionIndex);
}

void CxListBox::SelectNumber(int n)
{
    // Compared as text, so "7" matches but " 7" or "07" does not.
    const auto match = std::find(entries.begin(), entries.end(), std::to_string(n));
    SetSelection(match == entries.end() ? -1 : static_cast<int>(match - entries.begin()));
}

void CxListBox::SelectName(const std::string& name)
{
    const std::string wanted = TrimmedUpper(name);
    int found = -1;
    // found < 0 stops the loop at the first match; for name " pi " an entry "Pi" matches.
    for (std::size_t i = 0; i < entries.size() && found < 0; ++i)
        if (TrimmedUpper(entries[i]) == wanted)
            found = static_cast<int>(i);
    SetSelection(found);
}
