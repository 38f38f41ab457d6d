/*
 * A GL view is a hidden QOpenGLWidget made on the form window's canvas parent and held through a
 * QPointer, which Qt clears when that parent deletes it first. The widget passes paints and mouse
 * moves on to the GlViewEvents it was given. CanRender probes for a usable context once per
 * process, and Create returns null without one. The free functions issue fixed-function GL calls
 * and depend on the context being current, so they belong inside OnGlPaint: perspective, clear,
 * view transform, lighting, then material colour per object.
 */
#include "platform/GlView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>

#include "platform/PlatformWindow.h"
#include "platform/QtWindow.h"

namespace {

// The widget behind a GlView: forwards paints and mouse moves.
class GlWidget : public QOpenGLWidget {
public:
    GlWidget(GlViewEvents& e, QWidget* parent) : QOpenGLWidget(parent), events(e)
    {
        // Tracking delivers moves with no button held too, so OnGlMouseMove sees every move.
        setMouseTracking(true);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintGL() override { events.OnGlPaint(width(), height()); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        unsigned buttons = 0;
        // Each held button sets its own bit; left and middle together give 1 | 4 = 5.
        if (e->buttons() & Qt::LeftButton) buttons |= GL_MOUSE_LEFT;
        if (e->buttons() & Qt::RightButton) buttons |= GL_MOUSE_RIGHT;
        if (e->buttons() & Qt::MiddleButton) buttons |= GL_MOUSE_MIDDLE;
        // The event's position is fractional; toPoint rounds it to whole pixels in the widget's
        // coordinates.
        const QPoint p = e->position().toPoint();
        events.OnGlMouseMove(buttons, p.x(), p.y());
    }

private:
    GlViewEvents& events;
};

// True only on xcb or wayland when a context can be created and made current on an offscreen
// surface; both are destroyed on return.
bool ProbeGlContext()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != "xcb" && platform != "wayland")
        return false;
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

} // namespace

struct GlView::Data {
    // Every method checks this pointer because Qt nulls it once the parent window has deleted the
    // widget.
    QPointer<GlWidget> widget;
};

bool GlView::CanRender()
{
    if (QGuiApplication::instance() == nullptr)
        return false;
    // The probe runs on the first call made while an application exists, and its result is kept
    // for the rest of the process; earlier calls return false and cache nothing.
    static const bool canRender = ProbeGlContext();
    return canRender;
}

std::unique_ptr<GlView> GlView::Create(PlatformWindow& parent, GlViewEvents& events)
{
    WindowData* w = parent.Data();
    if (!CanRender() || w == nullptr || !w->alive || w->canvasParent == nullptr)
        return nullptr;
    auto data = std::make_unique<Data>();
    // The canvas parent owns the widget too, and it stays hidden until SetGeometry and SetVisible
    // place and show it.
    data->widget = new GlWidget(events, w->canvasParent);
    data->widget->hide();
    return std::unique_ptr<GlView>(new GlView(std::move(data)));
}

GlView::GlView(std::unique_ptr<Data> data) : d(std::move(data)) {}

// After the parent has deleted the widget the QPointer yields null, and deleting null does
// nothing.
GlView::~GlView()
{
    // The parent window deletes the widget when it goes first.
    delete d->widget.data();
}

void GlView::SetGeometry(const Rect& r)
{
    if (!d->widget)
        return;
    // A non-empty rectangle moves and sizes the widget but leaves it hidden if it was; only
    // SetVisible shows it again.
    if (r.IsEmpty()) {
        d->widget->hide();
        return;
    }
    d->widget->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void GlView::SetVisible(bool visible)
{
    if (d->widget)
        d->widget->setVisible(visible);
}

bool GlView::IsVisible() const
{
    return d->widget && d->widget->isVisible();
}

void GlView::RequestRender()
{
    if (d->widget)
        d->widget->update();
}

void GlSetPerspective(int width, int height, float aspect, float nearPlane, float farPlane)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The 35 is the vertical field of view; the mode is left at model-view so the transforms that
    // follow go there.
    gluPerspective(35.0, aspect, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
}

void GlClearFrame(COLORREF background)
{
    // Each byte is scaled to 0..1: a red byte of 128 gives about 0.502.
    glClearColor(RedOf(background) / 255.0f, GreenOf(background) / 255.0f, BlueOf(background) / 255.0f, 1.0f);
    glClearDepth(1.0);
    glFrontFace(GL_CCW);
    // Only the culled side is chosen here; culling itself is not enabled, and GlSetupLighting
    // disables it.
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlLoadViewTransform(float panX, float panY, float depth, float rotationX, float rotationY)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL applies these in reverse to vertices: rotation about y, then about x, then the
    // translation.
    glTranslatef(panX, panY, depth);
    glRotatef(rotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(rotationY, 0.0f, 1.0f, 0.0f);
}

void GlSetupLighting(const GlLight& light)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    const GLfloat a = static_cast<GLfloat>(light.ambient), df = static_cast<GLfloat>(light.diffuse),
                  s = static_cast<GLfloat>(light.specular);
    const GLfloat ambient[] = {a, a, a, 1.0f};
    const GLfloat diffuse[] = {df, df, df, 1.0f};
    const GLfloat specular[] = {s, s, s, 1.0f};
    const GLfloat position[] = {static_cast<GLfloat>(light.x), static_cast<GLfloat>(light.y),
                                static_cast<GLfloat>(light.z), 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glMatrixMode(GL_MODELVIEW);
    // The light position is transformed by the model-view current at glLightfv, so it takes only
    // this translation, not the view's rotation; the pop then restores the view transform.
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(light.translateX, light.translateY, light.translateZ);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glPopMatrix();
}

void GlSetMaterialColor(COLORREF colour)
{
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const float r = static_cast<float>(RedOf(colour)), g = static_cast<float>(GreenOf(colour)),
                b = static_cast<float>(BlueOf(colour));
    const GLfloat specular[] = {0.5f, 0.5f, 0.5f, 1.0f};
    // Ambient is half of diffuse: a red byte of 255 gives ambient about 0.498 and diffuse 1.0.
    const GLfloat ambient[] = {r / 512.0f, g / 512.0f, b / 512.0f, 1.0f};
    const GLfloat diffuse[] = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    const GLfloat emission[] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Specular grey 0.5, shininess 10 and no emission are the same for every colour.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

void GlFlush()
{
    // This sends the queued commands on without waiting for them to finish.
    glFlush();
}
