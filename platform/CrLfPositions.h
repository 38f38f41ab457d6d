// Conversions between positions in the CR LF text that callers see and
// positions in a multi-line editor, which holds one character per line
// break. Positions count the editor's characters (UTF-16 units); only a line
// break counts twice in the CR LF text: a U+2028 line separator inside a
// line is one character. Internal to the platform layer.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

// The editor's characters with its line breaks as U+2029, which the editor
// never holds otherwise: a U+2029 of the text is held as a stand-in of one
// unit (EditorStandIns.h).
inline QString EditorRawText(const QPlainTextEdit* m)
{
    return m->document()->toRawText();
}

inline int EditorLength(const QPlainTextEdit* m)
{
    return static_cast<int>(EditorRawText(m).size());
}

// A position between CR and LF belongs to the line the pair ends.
inline int EditorPosition(const QPlainTextEdit* m, int crlfPos)
{
    const QString t = EditorRawText(m);
    int pos = 0, text = 0;
    while (pos < t.size()) {
        const int step = t[pos] == QChar::ParagraphSeparator ? 2 : 1;
        if (text + step > crlfPos)
            break;
        text += step;
        ++pos;
    }
    return pos;
}

inline int CrLfPosition(const QPlainTextEdit* m, int editorPos)
{
    const QString t = EditorRawText(m);
    int text = 0;
    for (int i = 0; i < editorPos && i < t.size(); ++i)
        text += t[i] == QChar::ParagraphSeparator ? 2 : 1;
    return text;
}
