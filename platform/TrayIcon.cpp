// The notification-area icon of a window (PlatformWindow's tray members).
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/IconResources.h"
#include "platform/PlatformWindow.h"
#include "platform/QtInternal.h"
#include "platform/QtWindow.h"
#include "platform/Services.h"

namespace {

constexpr int kTrayIconSize = 16;

// The classic mouse message for an activation. Qt reports a click once (the
// X11 tray at the press), so a left click stands for its button's release,
// the message that a click on the icon ends with.
unsigned MouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return WM_LBUTTONUP;
    case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context: return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick: return WM_MBUTTONUP;
    case QSystemTrayIcon::Unknown: break;
    }
    return 0;
}

} // namespace

bool PlatformWindow::AddTrayIcon(int iconId, unsigned callbackMessage, int iconResource, const std::string& tip)
{
    if (!d->top || !d->alive)
        return false;
    const Image picture = LoadIconResource(iconResource, kTrayIconSize);
    if (picture.IsNull() || !Services().hasNotificationArea())
        return false;
    RemoveTrayIcon(d->trayIconId);
    auto* icon = new QSystemTrayIcon(QIcon(QPixmap::fromImage(picture.Data()->image)), d->top);
    icon->setToolTip(ToQString(tip));
    d->trayIcon = icon;
    d->trayIconId = iconId;
    // The click is reported from the icon's own event handling, which the
    // receiver may end by removing the icon: deliver it afterwards.
    WindowData* data = d.get();
    std::weak_ptr<bool> token = d->lifeToken;
    const auto onActivated = [data, token, iconId, callbackMessage](QSystemTrayIcon::ActivationReason r) {
        const unsigned mouse = MouseMessageOf(r);
        if (mouse == 0)
            return;
        QTimer::singleShot(0, data->top, [data, token, iconId, callbackMessage, mouse] {
            if (!token.expired() && *token.lock() && data->alive && data->events)
                data->events->OnMessage(callbackMessage, iconId, static_cast<long>(mouse));
        });
    };
    QObject::connect(icon, &QSystemTrayIcon::activated, d->top, onActivated);
    icon->show();
    return true;
}

void PlatformWindow::RemoveTrayIcon(int iconId)
{
    if (!d->trayIcon || iconId != d->trayIconId)
        return;
    d->trayIcon->hide();
    d->trayIcon->deleteLater();
    d->trayIcon = nullptr;
}

bool PlatformWindow::HasTrayIcon() const { return d->trayIcon != nullptr; }

std::string PlatformWindow::TrayIconTip() const
{
    return d->trayIcon ? FromQString(d->trayIcon->toolTip()) : std::string();
}
