// For tests: a surface of the window system that shows nothing and writes
// down every text drawn on it, as the window system received it to lay it
// out (read back in UTF-8). Tests see through it what a form object, a
// form or a printout hands over to be shown, character for character.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

class DrawnTextRecorder {
public:
    // A surface of size pixels; printing marks it as a printer's page.
    explicit DrawnTextRecorder(Size size, bool printing = false);
    ~DrawnTextRecorder();
    DrawnTextRecorder(const DrawnTextRecorder&) = delete;
    DrawnTextRecorder& operator=(const DrawnTextRecorder&) = delete;

    // The context that draws on the surface.
    DeviceContext& Dc();
    // The texts drawn so far, in drawing order. The window system may lay
    // out one drawn text in several pieces (a run of Greek letters apart
    // from the Latin ones): each piece is one entry.
    std::vector<std::string> Pieces() const;
    // Every piece joined: one drawn text reads as a whole in it.
    std::string AllText() const;

    struct Data;

private:
    std::unique_ptr<Data> d;
};
