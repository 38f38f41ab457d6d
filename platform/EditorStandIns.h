// The characters a multi-line editor holds in place of those Qt's text
// document cannot hold as characters of a line. The document ends a line at
// a U+2029 paragraph separator and at U+FDD0 and U+FDD1, its frame marks, as
// it does at CR and LF, and it shows a U+2028 line separator as a break
// inside its line: a file's character would become a line break, or look
// like one, and split a comment into a statement. The editor holds each as a
// stand-in instead: the unassigned, default-ignorable U+FFF0 to U+FFF3, which
// it shows as nothing, as it shows a format character. A text that holds one
// of these four itself has it held as a lone low surrogate (U+DC00 to
// U+DC03), a code unit that no UTF-8 text (a file, the program, the desktop
// clipboard) can give, so every text maps back exactly. Positions stay: each
// character and its stand-in are one UTF-16 unit. Typed keys and the text an
// input method commits are held the same way (MultiLineEditWidget). Internal
// to the platform layer.
#pragma once

#include <QString>

// The text as the editor holds it.
QString ToStandIns(const QString& text);
// The characters the editor's text stands for. The editor's own line breaks
// (U+2029 in its raw text) must have been replaced before.
QString FromStandIns(const QString& text);
