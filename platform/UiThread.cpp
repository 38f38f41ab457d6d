/*
 * Hands calls to the thread that owns the Qt application object, either waiting for them or
 * queueing them.
 */
#include "platform/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool IsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object, every thread counts as the user-interface thread.
    return !app || QThread::currentThread() == app->thread();
}

void RunOnUiThread(const std::function<void()>& call)
{
    if (IsUiThread()) {
        call();
        return;
    }
    if (QCoreApplication::closingDown())
        return;
    // Capturing call by reference holds because the blocking connection waits until the call has
    // run.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void PostToUiThread(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        call();
        return;
    }
    if (QCoreApplication::closingDown())
        return;
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}
