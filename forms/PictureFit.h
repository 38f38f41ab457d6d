// Where a picture goes in a box by fit mode: the copies to make, each a
// source rectangle of the picture and a destination rectangle. Pure
// arithmetic, so the fitting rules are tested without drawing.
#pragma once

#include <vector>

#include "platform/DeviceContext.h"

enum class PictureCopy {
    Copy,     // one to one (BitBlt)
    Stretch,  // scaled (StretchBlt)
    Alpha,    // scaled, mixed by the picture's alpha channel (AlphaBlend)
    Keyed,    // scaled, white pixels left out (TransparentBlt, key 0xFFFFFF)
};

struct PictureBlit {
    PictureCopy copy;
    Rect dst;
    Rect src;
    bool operator==(const PictureBlit&) const = default;
};

// Fit modes: 0 actual size from the top-left corner, 1 centred (a larger
// picture is cropped around its centre), 2 stretched to the box, 3 fit to
// the box width, 4 fit to the box height; other modes draw nothing. Modes 0
// and 1 copy only the part of the picture that exists. A transparent
// picture is keyed in every mode, with the rectangles of the opaque case.
// Copies with an empty rectangle are left out.
std::vector<PictureBlit> FitPicture(int fitMode, bool transparent, bool hasAlpha, const Rect& box, Size picture);
