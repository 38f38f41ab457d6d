// Push buttons, check boxes, radio buttons and a form's OK and Cancel
// buttons. On screen each is a child control with id 1024 + index: push
// buttons are painted by the object (edge, aligned caption with an optional
// lowered or raised tail), check boxes and radio buttons by the platform.
// When the form is printed or copied the object paints all kinds itself.
// The form window routes the control's clicks to the press callback and
// runs the radio groups.
#pragma once

#include <memory>
#include <string>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "platform/ControlHandle.h"

enum ButtonKindCode : int {
    kPushButton = 0,
    kCheckBox = 1,
    kRadioGroupStart = 2,  // a radio button that opens a new group
    kRadioButton = 3,
    kOkButton = 4,
    kCancelButton = 5,
};

// Text colour of a disabled button.
constexpr COLORREF kDisabledTextColour = 0x808080;

class CxButton : public CxObject, public ButtonRole {
public:
    CxButton();
    ~CxButton() override;

    bool Load(const FormWord* record) override;
    // Creates the control on the parent window; false when not loaded or
    // there is no window to put it on.
    bool CreateControl() override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    // Shows the visible and enabled flags on the control: a hidden button is
    // disabled and collapsed to nothing, so it can be neither seen nor
    // pressed; a disabled visible one is greyed.
    void UpdateState();
    // Stores a new check state and redraws the button without erasing.
    void SetCheckState(int state);
    // The face of a push button in rect: edge, then the caption in the font
    // selected on dc.
    void PaintFace(DeviceContext& dc, const Rect& rect, bool pressed);
    // Sets the text and background colours on dc the way the control shows
    // them (grey text on the button face when disabled); returns the colour
    // of the face brush.
    COLORREF CtlColor(DeviceContext& dc) const;
    // Printed pictures of a check box and a radio button.
    void PaintCheckBox(DeviceContext& dc, const FormTransform& transform, const Rect& box);
    void PaintRadioButton(DeviceContext& dc, const FormTransform& transform, const Rect& box);

    // ButtonRole.
    int ButtonKind() const override { return kind; }
    int GetCheckState() const override { return checkState; }
    void StoreCheckState(int state) override { checkState = state; }
    void CollectCheckState() override;
    FormCallback& PressCallback() override { return pressCallback; }
    int& RedrawAfterPress() override { return redrawAfterPress; }

    const ControlHandle& ButtonControl() const { return control; }
    // The child control while it exists (user-interface thread only).
    Control* GetControl() const { return control.Get(); }

    std::string caption;
    FontSpec mainFont;
    FontSpec smallFont;
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0;
    int redrawAfterPress = 1;  // the form window repaints after the press callback
    int threeState = 0;        // a check box with an indeterminate state
    int mainFontHeight = 0;
    int smallFontHeight = 0;
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
    int parentColours = 0;
    int alignment = 0;  // 0 left, 1 centred, 2 right (others centred)
    int edgeStyle = 0;  // 0-3 edges, other none
    int kind = kPushButton;
    int checkState = 0;
    FormCallback pressCallback = nullptr;

private:
    void DrawIndexedCaption(DeviceContext& dc, const Rect& clip, bool superscript, std::size_t split, int y);
    void PaintMark(DeviceContext& dc, const FormTransform& transform, const Rect& box, bool round);
    void PaintOwnerDrawn(DeviceContext& dc, const Rect& rect, bool pressed);
    void ShowColoursOnControl();

    ControlHandle control;
    // The owner-draw painter reaches the object through this; the
    // destructor clears it, so a painter outliving the object draws nothing.
    std::shared_ptr<CxButton*> self;
};
