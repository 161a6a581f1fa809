#pragma once
// Dump files of downloaded pages in the folder "data" beside the program: each device answer as one
// line of hexadecimal text, two upper-case digits and a blank a byte, lines ending CR LF. Appended
// files may carry a label before the bytes and a line holding one blank after them; the flash header
// and process files are replaced whole through a temporary file and a rename, so a reader never sees
// half a line. A dump never stops a download: a failed append or replacement is written to the system log
// ("RaportSystem.txt"), once for a file that keeps failing, until it takes a line again.

#include <QByteArray>
#include <QString>

// Appends etykieta + the hex text of bajty (and, with separator, a line holding one blank) to
// "data/<nazwa>", creating the file when it is missing.
void DopiszZrzut(const QString& nazwa, const QByteArray& bajty, const QString& etykieta = QString(),
                 bool separator = false);

// Replaces "data/<nazwa>" with one line: the hex text of bajty. False (logged as a failed append is,
// the earlier file kept as it was) when it was not written whole.
bool ZastapZrzut(const QString& nazwa, const QByteArray& bajty);
