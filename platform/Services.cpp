/*
 * Fills a table of platform services with Qt-based defaults and keeps one shared instance of it:
 * Services builds it on the first call and ResetServices overwrites it with fresh defaults. The
 * defaults shorten tall message boxes, wrap the chosen printer in a QtPrintJob and answer false
 * for speech; each default other than shellOpen and speak calls EnsureQtApplication before
 * touching Qt.
 */
#include "platform/Services.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QUrl>

#include "platform/QtInternal.h"
#include "platform/QtPainterDC.h"

namespace {

// The lines of a message that fit in half the screen's height, which leaves
// room for the box's frame, icon and buttons.
int LinesThatFit()
{
    // With no primary screen a height of 480 is assumed; the spacing is kept at 1 or more so the
    // division cannot be by zero.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->availableGeometry().height() : 480;
    const int lineHeight = std::max(1, QFontMetrics(QMessageBox().font()).lineSpacing());
    // Never fewer than 4 lines: an available height of 1000 with a spacing of 20 gives 1000 / 2 /
    // 20 = 25.
    return std::max(4, height / 2 / lineHeight);
}

// A message with more lines than fit (the copies an unfinished save left,
// named one a line, may be thousands) shows the lines that fit and how many
// more there are; all of it is in the box's details, which scroll, so that
// the box and its buttons stay on the screen.
QMessageBox::StandardButton ShowTallMessageBox(const QString& caption, const QString& text,
                                               QMessageBox::StandardButtons buttons, int fit)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // One line of the fit is left for the note: with fit 25 and a 100-line text, 24 lines are
    // shown and the note says 76 more.
    const int shown = fit - 1;
    const QString head = QStringList(lines.mid(0, shown)).join(QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Information, caption,
                    head + QStringLiteral("\n(%1 more lines in Show Details)").arg(lines.size() - shown), buttons);
    box.setDetailedText(text);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int DefaultMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind)
{
    EnsureQtApplication();
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
    case MessageBoxKind::Ok: buttons = QMessageBox::Ok; break;
    case MessageBoxKind::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageBoxKind::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MessageBoxKind::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    const int fit = LinesThatFit();
    // n newlines make n + 1 lines, so a text of exactly fit lines still shows whole.
    const bool tall = std::count(text.begin(), text.end(), '\n') + 1 > fit;
    const auto answer = tall ? ShowTallMessageBox(ToQString(caption), ToQString(text), buttons, fit)
                             : QMessageBox::information(nullptr, ToQString(caption), ToQString(text), buttons);
    switch (answer) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

bool DefaultFileDialog(const FileDialogRequest& r, std::string& path)
{
    EnsureQtApplication();
    const QString chosen =
        r.save ? QFileDialog::getSaveFileName(nullptr, ToQString(r.title), ToQString(r.initialPath),
                                              ToQString(r.filter))
               : QFileDialog::getOpenFileName(nullptr, ToQString(r.title), ToQString(r.initialPath),
                                              ToQString(r.filter));
    // An empty name is the user's cancel; path is then left as it was.
    if (chosen.isEmpty())
        return false;
    path = FromQString(chosen);
    // The extension goes on only when the last path part has no dot: with "QVX", /data/report
    // becomes /data/report.QVX while /data/report.txt stays; with no slash, npos + 1 wraps to 0
    // and the whole name is searched.
    if (r.save && !r.defaultExtension.empty() && path.find('.', path.rfind('/') + 1) == std::string::npos)
        path += "." + r.defaultExtension;
    return true;
}

// Draws the whole document through one painter on a QPrinter: StartDocument opens it, each
// StartPage after the first asks the printer for a new page, and EndDocument ends it.
class QtPrintJob : public PrintJob {
public:
    explicit QtPrintJob(std::unique_ptr<QPrinter> p) : printer(std::move(p)) {}
    Size PageSize() const override
    {
        // The page's paintable rectangle in printer pixels at its own resolution, the surface the
        // painter draws on.
        const QRect r = printer->pageLayout().paintRectPixels(printer->resolution());
        return {r.width(), r.height()};
    }
    bool StartDocument(const std::string& name) override
    {
        printer->setDocName(ToQString(name));
        // Until this runs dc is null: StartPage, EndPage and EndDocument answer false, and Dc
        // needs it to have run.
        dc = std::make_unique<QtPainterDC>(printer.get(), true);
        return dc->Painter().isActive();
    }
    // The painter's document starts with its first page.
    bool StartPage() override { return dc && (pages++ == 0 || printer->newPage()); }
    DeviceContext& Dc() override { return *dc; }
    bool EndPage() override { return dc && dc->Painter().isActive(); }
    // A painter that ends but leaves the printer in its error state still fails the job.
    bool EndDocument() override { return dc && dc->Painter().end() && printer->printerState() != QPrinter::Error; }

private:
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QtPainterDC> dc;
    int pages = 0;
};

// Qt's print dialog with the choices a form printout uses: no page ranges,
// no selection; printing to a PDF file stays, so a machine without printers
// can still print.
std::unique_ptr<PrintJob> DefaultPrinter()
{
    EnsureQtApplication();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return std::make_unique<QtPrintJob>(std::move(printer));
}

PlatformServices Defaults()
{
    PlatformServices s;
    s.messageBox = DefaultMessageBox;
    s.fileDialog = DefaultFileDialog;
    s.choosePrinter = DefaultPrinter;
    s.setClipboardText = [](const std::string& t) {
        EnsureQtApplication();
        QApplication::clipboard()->setText(ToQString(t));
    };
    s.clipboardText = [] {
        EnsureQtApplication();
        return FromQString(QApplication::clipboard()->text());
    };
    s.setClipboardImage = [](const Image& img) {
        EnsureQtApplication();
        if (!img.IsNull())
            QApplication::clipboard()->setImage(img.Data()->image);
    };
    s.shellOpen = [](const std::string& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
    };
    // The default speaks nothing and answers false for any text.
    s.speak = [](const std::string&, bool) { return false; };
    s.hasNotificationArea = [] {
        EnsureQtApplication();
        return QSystemTrayIcon::isSystemTrayAvailable();
    };
    return s;
}

} // namespace

PlatformServices& Services()
{
    // Built from Defaults on the first call only; members a test assigns afterwards stay until
    // ResetServices.
    static PlatformServices services = Defaults();
    return services;
}

void ResetServices()
{
    Services() = Defaults();
}

int ShowMessageBox(const std::string& text, MessageBoxKind kind)
{
    // The answer is whatever the table's messageBox returns, so a fake's scripted value reaches
    // the caller unchanged.
    return Services().messageBox(text, "Quorvantis", kind);
}
