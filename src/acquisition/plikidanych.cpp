/*
 * Writes a block of bytes as one line of text at the end of a file in the data folder, making that
 * folder first if needed.
 */
#include "plikidanych.h"

#include "folderprogramu.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>

void DopiszDoPlikuDanych(const QByteArray& dane, const QString& nazwa) {
    try {
        const QString folder = FolderProgramu::plik(QStringLiteral("data"));
        QDir().mkpath(folder);
        QFile f(folder + QLatin1Char('/') + nazwa);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        f.write(BajtyNaHex(dane).toLatin1() + "\r\n");
    } catch (...) {
    }
}
