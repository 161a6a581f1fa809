#pragma once
// Plain paragraphs of the print headers as RTF. The writer produces the small document of a rich-text
// editor with one font (Arial 8 pt, Central European) and Windows-1250 text: characters of that code
// page as themselves or \'xx, others as \uN with a "?" fallback, paragraphs ended by \par. The reader
// takes any RTF, also full editor documents with font, colour and style tables: it keeps the text of
// the body, turns \par and \line into line breaks and \tab into a TAB, decodes \'xx by the document's
// code page (\ansicpgN, Windows-1250 when none) and \uN (skipping the \ucN fallback characters), and
// skips destination groups and control words it does not know.

#include <QByteArray>
#include <QString>

namespace TekstRtf {
// The paragraphs of the text (separated by "\n") as an RTF document.
QByteArray zapisz(const QString& tekst);
// The text of an RTF document, paragraphs separated by "\n" (the last paragraph's \\par gives no line break).
// Text that does not start with "{\rtf" is taken as plain text.
QString czytaj(const QByteArray& rtf);
}  // namespace TekstRtf
