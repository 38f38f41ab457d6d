/*
 * Creates the Qt application object at most once and runs its event queue, either one pass or
 * repeatedly for a span of time.
 */
#include "platform/Application.h"

#include <QApplication>
#include <QElapsedTimer>

#include "platform/QtInternal.h"

void InitPlatformApplication(int& argc, char** argv)
{
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

void EnsurePlatformApplication()
{
    EnsureQtApplication();
}

void ProcessPendingEvents()
{
    EnsureQtApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProcessEventsFor(int milliseconds)
{
    EnsureQtApplication();
    QElapsedTimer t;
    t.start();
    // Each pass runs for at most 5 ms, and the do-while makes at least one pass even for 0 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < milliseconds);
}
