// The four 3-D edge styles as colour bands, shared by every device context
// implementation so that all of them agree on which colour owns which pixel.
#pragma once

#include "platform/DeviceContext.h"

// One band of an edge: the colour of its top and left sides and of its
// bottom and right sides. An edge is two bands, outer first.
struct EdgeBand {
    COLORREF topLeft;
    COLORREF bottomRight;
};

void GetEdgeBands(EdgeKind kind, EdgeBand& outer, EdgeBand& inner);

// Draws the edge as one-pixel lines with FillSolidRect calls. The top-left
// colour owns the top row and the left column except their far ends; the
// bottom-right colour owns the bottom row and the right column in full, so
// it owns the top-right and bottom-left corners.
void PaintEdge(DeviceContext& dc, const Rect& r, EdgeKind kind, unsigned sides);
