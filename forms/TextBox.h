// A box that shows one line of text set at run time: the main window's
// script path, caret line and status line, the plot window's axis names,
// legends and cursor read-outs. Drawn wholly by the object; it has no child
// window.
#pragma once

#include <string>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"

class CxTextBox : public CxObject, public CaptionTextRole {
public:
    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    // Stores the text and redraws the box without erasing. False, and
    // nothing drawn, when the text is already the box's text; a null text
    // empties the box. Like SetIndicator, it may be called from the worker:
    // the text changes on the user-interface thread.
    bool SetText(const char* text);
    bool SetText(const std::string& text) { return SetText(text.c_str()); }
    // Shows a state: non-zero paints the box in colour with text in half its
    // brightness, zero in a third of the colour's brightness with black
    // text. Repeating the last state, colour and text draws nothing.
    void SetIndicator(int state, const char* text, COLORREF colour);

    std::string CaptionText() const override { return text; }
    // The box's place and font sizes of the last screen draw, which a draw
    // without a transform (a readout) reuses.
    std::function<void()> KeepScreenState() override;

    // Hosts may assign the text and call Redraw(false) themselves.
    std::string text;
    std::string fontFaceName;  // of the last draw
    int memoryDC = 0;          // draw through an off-screen surface
    int plainText = 0;         // measure and draw without caption markup
    int indicatorState = -1;
    COLORREF indicatorColour = 0xFFFFFFFF;
    COLORREF backgroundColour = 0;
    COLORREF textColour = 0;
    int borderStyle = 0;       // 0-3 edges; 4 neither fill nor edge; above 4 fill only
    int reserved = 0;
    int alignment = 0;         // 0 left, 1 centred, other right
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
    int fontHeight = 0;        // of the last draw with a transform
    int margin = 0;

private:
    void DrawContent(DeviceContext& dc, const Rect& box, COLORREF background);
};
