#pragma once
// Page files: every page or block a download reads is appended as one hexadecimal line to
// data/<name> in the program folder. Errors are swallowed: a page file never stops a download.

#include <QByteArray>
#include <QString>

void DopiszDoPlikuDanych(const QByteArray& dane, const QString& nazwa);
