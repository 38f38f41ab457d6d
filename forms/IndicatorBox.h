// A label whose text comes from the form file (the plot window's title
// line is one). Drawn wholly by the object; it has no child window.
#pragma once

#include <string>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"

class CxStatBox : public CxObject, public CaptionTextRole {
public:
    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;
    // Sets the text colour; shown at the next draw.
    void SetColor(COLORREF colour) override { textColour = colour; }

    std::string CaptionText() const override { return text; }

    std::string text;
    COLORREF backgroundColour = 0;
    COLORREF textColour = 0;
    int borderStyle = 0;  // 0-3 edges; 4 and above neither fill nor edge
    int alignment = 0;    // 0 left, 1 centred, other right
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
};
