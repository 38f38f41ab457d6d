// Message boxes, file dialogs, the printer, the clipboard, the shell's
// "open" and speech sit behind one table of replaceable functions, so that
// tests script the answers (a chosen path, Yes or No, a fake printer).
// The defaults use the window system.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/DeviceContext.h"
#include "platform/Image.h"

enum class MessageBoxKind { Ok, OkCancel, YesNo, YesNoCancel };
// Answers, as the classic platform numbers them.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A printer the user chose, for one document: a document holds pages, and
// every page is drawn on Dc() between StartPage and EndPage. Dc() may be a
// new context for each page: take it after StartPage. Its surface is the
// printable area of a page in printer dots (PageSize). Each call is false
// when the printer fails; EndDocument's answer says whether the document
// was really finished.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual Size PageSize() const = 0;
    virtual bool StartDocument(const std::string& name) = 0;
    virtual bool StartPage() = 0;
    virtual DeviceContext& Dc() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;  // e.g. "Scripts (*.QVX)"
    std::string defaultExtension;
    std::string initialPath;
};

struct PlatformServices {
    std::function<int(const std::string& text, const std::string& caption, MessageBoxKind kind)> messageBox;
    // False when the user cancels; path receives the chosen file.
    std::function<bool(const FileDialogRequest& request, std::string& path)> fileDialog;
    // The print dialog: a printer (or a PDF file) chosen; null when the user
    // cancels.
    std::function<std::unique_ptr<PrintJob>()> choosePrinter;
    std::function<void(const std::string& text)> setClipboardText;
    std::function<std::string()> clipboardText;
    std::function<void(const Image& image)> setClipboardImage;
    std::function<void(const std::string& path)> shellOpen;
    std::function<bool(const std::string& text, bool purge)> speak;
    // Whether the desktop shows notification-area icons (a panel with a
    // system tray); without one a window must not hide itself into it.
    std::function<bool()> hasNotificationArea;
};

// The table in use. Tests assign fakes to its members; ResetServices puts
// the defaults back.
PlatformServices& Services();
void ResetServices();

// A message box through the table; the caption is the application's name.
int ShowMessageBox(const std::string& text, MessageBoxKind kind = MessageBoxKind::Ok);
