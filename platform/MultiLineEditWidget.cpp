#include "platform/MultiLineEditWidget.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QMimeData>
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

void MultiLineEditWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        redo();
        event->accept();
        return;
    }
    // Qt's document takes a typed paragraph separator or frame mark for a
    // line break, and types nothing for U+FFF0 to U+FFF2: such a key types
    // what the edit holds for its character, as a paste does.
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
