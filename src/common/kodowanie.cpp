/*
 * Converts between QString and the bytes of text files, guessing in zPliku whether a file is UTF-8
 * or Windows-1250.
 */
#include "kodowanie.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray Kodowanie::naCp1250(const QString& tekst) {
    QStringEncoder enc("windows-1250");
    return enc.encode(tekst);
}

QString Kodowanie::zCp1250(const QByteArray& bajty) {
    QStringDecoder dec("windows-1250");
    return dec.decode(bajty);
}

QString Kodowanie::zPliku(const QByteArray& bajty) {
    if (bajty.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bajty.mid(3));
    bool ascii = true;
    for (char c : bajty) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return QString::fromLatin1(bajty);
    // Stateless makes a sequence cut off at the end an error instead of a state kept for a next
    // call. A lone byte B9 ("ą" in Windows-1250) is no valid UTF-8, so it falls through to
    // zCp1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(bajty);
    if (!utf8.hasError()) return s;
    return zCp1250(bajty);
}

bool Kodowanie::mozliwyWCp1250(const QString& tekst) {
    // The encoder replaces what it cannot map instead of reporting it: compare the round trip.
    return zCp1250(naCp1250(tekst)) == tekst;
}
