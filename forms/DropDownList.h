// A drop-down selection list (the main window's lists of constants,
// operators and functions). On screen a child drop-down list with id
// 1024 + index whose opened list reaches half the screen height below the
// box; printed, a picture of the closed list with its current text. The
// form window turns the user's choices (never choices made by code) into
// calls of the selection callback.
//
// The entries and the selection live in the object and are mirrored into
// the control whenever they change; the control shows every entry after
// one blank.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "platform/ControlHandle.h"

class CxListBox : public CxObject, public ListBoxRole {
public:
    CxListBox();

    bool Load(const FormWord* record) override;
    bool CreateControl() override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;
    // Ten entries "Entry 1" .. "Entry 10", the first selected, for previews;
    // the control is not refilled.
    void FillSampleContent() override;

    COLORREF CtlColor(DeviceContext& dc) const;
    // The selection, refreshed from the control; -1 for none.
    int GetSelection();
    // The selected entry (without the control's leading blank); false when
    // nothing valid is selected.
    bool GetSelectedText(std::string& out);
    // Stores the selection and shows it; -1 clears it.
    void SetSelection(int selectionIndex);
    void Enable(int flag);
    // Puts the entries into the control again.
    void RefillList();

    // Entry setters: each replaces the entries, refills the control and
    // then selects.
    // Selects the first entry equal to name (none when no entry matches).
    void SetEntries(const std::vector<std::string>& strings, const std::string& name);
    void SetEntriesByIndex(const std::vector<std::string>& strings, int selectionIndex);
    // Integers as "%d"; selects the last one equal to key.
    void SetNumberEntries(const std::vector<int>& numbers, int key);
    // Entries 0, 1, 2 ... until the function gives an empty text, at most
    // 128 of them.
    void SetEntriesFromCallback(const std::function<std::string(int)>& entryAt, int selectionIndex);
    // A list ended by a null pointer.
    void SetEntriesFromList(const char* const* strings, int selectionIndex);
    void SetEntriesFromArray(const std::string* strings, int count, int selectionIndex);
    void SetEntriesFromStrings(const char* const* strings, int count, int selectionIndex);
    // Selects the first entry that reads n; none when no entry does.
    void SelectNumber(int n);
    // Selects the first entry equal to name, both trimmed and compared in
    // capitals.
    void SelectName(const std::string& name);

    // ListBoxRole.
    void CollectSelection() override { GetSelection(); }
    FormCallback& SelectionCallback() override { return selectionCallback; }

    const ControlHandle& ListControl() const { return control; }
    // The child control while it exists (user-interface thread only).
    Control* GetControl() const { return control.Get(); }

    std::string fontFaceName;
    FontSpec font;
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0;
    COLORREF currentBackground = 0;
    COLORREF buttonFace = 0;
    COLORREF frameGrey = 0xC0C0C0;
    int listEnabled = 1;
    int selection = -1;
    int fontHeight = 0;
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
    int pitchAndFamily = 0;
    int weight = 400;
    unsigned windowStyle = 0;
    int textAlignment = 0;  // of the printed picture
    Rect placedRect{};      // the last screen placement
    std::vector<std::string> entries;
    FormCallback selectionCallback = nullptr;

private:
    void ReplaceEntries(std::vector<std::string> strings);

    ControlHandle control;
};
