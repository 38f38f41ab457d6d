#include "platform/MultiLineEditWidget.h"

#include <QAbstractUndoItem>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/EditorStandIns.h"

namespace {

// Does nothing when undone or redone. Put last into an edit block, it ends
// the block with a step the document cannot merge the next typing into: Qt
// merges a typed insert into a preceding edit block whose last step is an
// insert that it touches.
class StepEnd : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

void MultiLineEditWidget::SetWholeText(const QString& text)
{
    setPlainText(ToStandIns(text));
    document()->clearUndoRedoStacks();
}

void MultiLineEditWidget::InsertAsOneStep(const QString& text)
{
    QTextCursor cursor = textCursor();
    // An edit block is never merged into the step before it.
    cursor.beginEditBlock();
    cursor.insertText(ToStandIns(text));
    document()->appendUndoItem(new StepEnd);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MultiLineEditWidget::AppendAtEnd(const QString& text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ToStandIns(text));
}

QString MultiLineEditWidget::LinesJoinedByCrLf() const
{
    QString text;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            text += QLatin1String("\r\n");
        text += FromStandIns(b.text());
    }
    return text;
}

void MultiLineEditWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        redo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // The same key without Shift: Return, or Enter with the keypad's mark.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    // Qt's document takes a typed paragraph separator or frame mark for a
    // line break, shows a line separator as one, and types nothing for
    // U+FFF0 to U+FFF3: such a key types what the edit holds for its
    // character, as a paste does.
    const QString held = ToStandIns(event->text());
    if (held != event->text() && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        cursor.insertText(held);
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineEditWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Qt's document would take a committed separator or frame mark for a
    // line break, or show it as one, as it does a typed one. The text being
    // composed is held the same way, so that it shows in its line as it will
    // be committed; the stand-ins keep every length and so the attributes'
    // positions.
    QInputMethodEvent held(ToStandIns(event->preeditString()), event->attributes());
    held.setCommitString(ToStandIns(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&held);
    event->setAccepted(held.isAccepted());
}

QVariant MultiLineEditWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant value = QPlainTextEdit::inputMethodQuery(query);
    switch (query) {
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        // The stand-ins keep every length, and so the positions the input
        // method is given with the text.
        return FromStandIns(value.toString());
    default:
        return value;
    }
}

QMimeData* MultiLineEditWidget::createMimeDataFromSelection() const
{
    // The selection holds its line breaks as U+2029.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(FromStandIns(text));
    return data;
}

void MultiLineEditWidget::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || source == nullptr || !source->hasText())
        return;
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    InsertAsOneStep(text);
}
