// The widget of a multi-line edit: Qt's plain text editor with the program's
// rules for undo and the clipboard. Internal to the platform layer.
//
// Undo steps: Qt's document merges every insert into the one before it when
// they touch, so a name inserted from a list, a paste and the typing before
// or after them would all go in one Undo. Here an insert or a paste is one
// step of its own, closed so that neither the typing before it nor the
// typing after it joins it; a typed run is one step as in Qt. Setting the
// whole text begins a new history: Undo never returns to a text that was
// replaced as a whole (another script's program).
//
// Clipboard: copy, cut and drag hand on exactly the characters of the
// selection, as the text is read for a run or a file (a no-break space or a
// U+2028 line separator stays itself; Qt's own copy turns them into a blank
// and a line break), with LF between lines.
//
// Line breaks: the editor's only line break is the one the program and its
// file have. Shift+Return (and Shift+Enter on the keypad) breaks the line as
// Return does; Qt would insert a U+2028 line separator there, which it shows
// as a new line but which the program reads as a character of the line.
// Programs are written in capitals, so Shift is often still held at a
// line's end.
//
// Text goes in (set, appended, pasted, dropped, inserted, typed or committed
// by an input method) and comes out (read whole, copied or queried by an
// input method) through the stand-ins of EditorStandIns.h, here and nowhere
// else: the document holds a line or paragraph separator of the text as a
// stand-in, not as a line break.
#pragma once

#include <QPlainTextEdit>
#include <QString>

class MultiLineEditWidget : public QPlainTextEdit {
public:
    explicit MultiLineEditWidget(QWidget* parent) : QPlainTextEdit(parent) {}

    // Replaces the whole text (LF line ends) and begins a new undo history.
    void SetWholeText(const QString& text);
    // Replaces the selection (inserts at the caret when nothing is selected)
    // with text (LF line ends) as one undo step of its own, and leaves the
    // caret after it.
    void InsertAsOneStep(const QString& text);
    // Adds text (LF line ends) at the end through a cursor of its own, which
    // leaves the user's caret and selection where they are.
    void AppendAtEnd(const QString& text);
    // The characters of its lines joined by CR LF. Qt's own plain text would
    // turn a no-break space into a blank and a U+2028 line separator into a
    // line break.
    QString LinesJoinedByCrLf() const;

protected:
    // Ctrl+Y redoes as well as the desktop's own Redo key (Ctrl+Shift+Z on
    // Linux desktops): it is the Redo key of Windows editors, which many of
    // our users come from, and Qt gives it no meaning here.
    void keyPressEvent(QKeyEvent* event) override;
    // A Compose sequence or an input method's character entry commits its
    // text here, not as a key.
    void inputMethodEvent(QInputMethodEvent* event) override;
    // An input method reads the text around the caret and the selection
    // (to reconvert it, or to correct a word) and commits it back: it reads
    // the characters, not their stand-ins.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
};
