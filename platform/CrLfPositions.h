// Conversions between positions in the CR LF text that callers see and
// positions in a multi-line editor, which holds one character per line break.
// Internal to the platform layer.
#pragma once

#include <QPlainTextEdit>
#include <QString>

// A position between CR and LF belongs to the line the pair ends.
inline int EditorPosition(const QPlainTextEdit* m, int crlfPos)
{
    const QString t = m->toPlainText();
    int pos = 0, text = 0;
    while (pos < t.size()) {
        const int step = t[pos] == '\n' ? 2 : 1;
        if (text + step > crlfPos)
            break;
        text += step;
        ++pos;
    }
    return pos;
}

inline int CrLfPosition(const QPlainTextEdit* m, int editorPos)
{
    const QString t = m->toPlainText();
    int text = 0;
    for (int i = 0; i < editorPos && i < t.size(); ++i)
        text += t[i] == '\n' ? 2 : 1;
    return text;
}
