// The state of a form's 3-D view and how the mouse and the wheel change it:
// pan, depth and two rotations, the light, and the projection of the view's
// rectangle. Plain values and functions, so the view's behaviour can be
// checked without OpenGL.
#pragma once

#include "platform/DeviceContext.h"
#include "platform/GlView.h"

struct OpenGlViewState {
    int lastX = 0;
    int lastY = 0;
    float panX = 0.0f;
    float panY = 0.0f;
    float depth = -2.0f;
    float rotationX = 0.0f;  // degrees about the x axis
    float rotationY = 0.0f;  // degrees about the y axis
    float motionScale = 0.2f;  // wheel step factor and light distance factor
    double lightDistance = 20.0;
    double lightAngle = 30.0;  // used as radians
    double ambient = 1.0;
    double diffuse = 1.0;
    double specular = 1.0;
};

// A mouse move to (x, y) with the given GlMouseButtons held: a left drag
// rotates by half a degree per pixel (an angle beyond +-360 restarts at 0),
// else a right drag pans by 0.05 per pixel (up is positive y), else a
// middle drag moves in depth by 0.1 per pixel. The position is remembered.
void ApplyMouseMove(OpenGlViewState& state, unsigned buttons, int x, int y);
// A wheel turn: depth += delta * motion scale / 1200 (one notch is 120).
void ApplyWheel(OpenGlViewState& state, int delta);

// The perspective of a view rectangle; false for an empty rectangle, which
// has no aspect and gets no viewport.
struct OpenGlProjection {
    int width = 0;
    int height = 0;
    float aspect = 1.0f;
    float nearPlane = 0.1f;
    float farPlane = 20000.0f;
};
bool ProjectionOf(const Rect& view, OpenGlProjection& projection);

// Light 0 of the state: levels, and the position (r sin t, r, r cos t) with
// r = motion scale * 5 * light distance and t the light angle, set in the
// model-view translated by the pan and the depth.
GlLight LightOf(const OpenGlViewState& state);
