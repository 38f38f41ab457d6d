/*
 * Holds the pure arithmetic of the 3-D view, which runs without OpenGL. Mouse moves and wheel
 * turns change pan, depth and rotations in an OpenGlViewState, and each move records the pointer
 * position for the next one. ProjectionOf and LightOf turn the state into the perspective and the
 * light the view draws with.
 */
#include "forms/OpenGlViewState.h"

#include <cmath>

namespace {

float KeepWithinTurn(float degrees)
{
    // Only angles beyond ±360 restart; 360 itself is kept. Example: 359.5 plus a 2-pixel drag (1
    // degree) gives 360.5, which becomes 0.
    return degrees > 360.0f || degrees < -360.0f ? 0.0f : degrees;
}

} // namespace

void ApplyMouseMove(OpenGlViewState& s, unsigned buttons, int x, int y)
{
    const int dx = x - s.lastX, dy = y - s.lastY;
    // The position is stored even with no button held, so a drag starting later measures from the
    // last pointer position and does not jump.
    s.lastX = x;
    s.lastY = y;
    // Left takes precedence over right, and right over middle, when several buttons are held.
    if (buttons & GL_MOUSE_LEFT) {
        s.rotationX = KeepWithinTurn(s.rotationX + 0.5f * static_cast<float>(dy));
        s.rotationY = KeepWithinTurn(s.rotationY + 0.5f * static_cast<float>(dx));
    } else if (buttons & GL_MOUSE_RIGHT) {
        s.panX += 0.05f * static_cast<float>(dx);
        // Screen y grows downwards, so the sign is flipped and moving the pointer up pans up.
        s.panY -= 0.05f * static_cast<float>(dy);
    } else if (buttons & GL_MOUSE_MIDDLE) {
        s.depth -= 0.1f * static_cast<float>(dy);
    }
}

void ApplyWheel(OpenGlViewState& s, int delta)
{
    // Example: one notch (120) at motion scale 0.2 adds 0.02 to depth.
    s.depth += static_cast<float>(delta) * s.motionScale / 1200.0f;
}

bool ProjectionOf(const Rect& view, OpenGlProjection& p)
{
    if (view.IsEmpty())
        return false;
    p.width = view.Width();
    p.height = view.Height();
    // Safe from division by zero because IsEmpty rejected the rectangle above.
    p.aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
    return true;
}

GlLight LightOf(const OpenGlViewState& s)
{
    GlLight light;
    light.ambient = s.ambient;
    light.diffuse = s.diffuse;
    light.specular = s.specular;
    // With the defaults, r = 0.2 * 5 * 20 = 20. The light angle is passed to sin and cos as
    // radians.
    const double r = s.motionScale * 5.0 * s.lightDistance;
    light.x = r * std::sin(s.lightAngle);
    light.y = r;
    light.z = r * std::cos(s.lightAngle);
    light.translateX = s.panX;
    light.translateY = s.panY;
    light.translateZ = s.depth;
    return light;
}
