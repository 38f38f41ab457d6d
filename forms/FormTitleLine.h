// The pieces of a form's painting that the form window and the second form
// manager share: the title line below the objects and the background a
// printed form is drawn on.
#pragma once

#include <string>

#include "forms/FormTransform.h"
#include "platform/DeviceContext.h"

// The title line's texts for a title mode (0: none; 1: program and form;
// 2: program, form and notice; 3: company on the left, form and notice on
// the right). right is empty unless a second, right-aligned text goes with
// the first.
void FormTitleTexts(int titleMode, const std::string& programName, const std::string& formName,
                    const std::string& companyLine, const std::string& noticeLine, std::string& left,
                    std::string& right);

// Draws the title texts in the title rectangle in the given colour, on a
// transparent background.
void DrawFormTitleLine(DeviceContext& dc, const Rect& titleRect, const std::string& left, const std::string& right,
                       COLORREF colour);

// The pixel area a printed form's background covers: the logical rectangle
// widened by 16 form units on every side.
Rect PrintedFormArea(const Rect& logical, const FormTransform& t);
