#pragma once
// Texts written to files in the "system code page" are Windows-1250; readers accept Windows-1250 and
// UTF-8 (a leading byte-order mark or valid UTF-8 with non-ASCII bytes means UTF-8).

#include <QByteArray>
#include <QString>

namespace Kodowanie {
QByteArray naCp1250(const QString& tekst);
QString zCp1250(const QByteArray& bajty);
// Decodes a file's contents: UTF-8 when it carries a BOM or is valid UTF-8, else Windows-1250.
QString zPliku(const QByteArray& bajty);
// True when every character of the text has a Windows-1250 byte.
bool mozliwyWCp1250(const QString& tekst);
}  // namespace Kodowanie
