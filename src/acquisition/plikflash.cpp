/*
 * Reads a radio sensor's cached flash page from its text file back into bytes and takes the format
 * and page number from it. The shorter overload looks up the format switch in the settings on each
 * call.
 */
#include "plikflash.h"

#include "folderprogramu.h"
#include "kluczstron.h"
#include "plikini.h"
#include "wspolne.h"

#include <QFile>

namespace {
constexpr int DlugoscStronyFlash = 521;
constexpr int PoczatekStrony = 7;  // the 512 page bytes follow the answer's header
}  // namespace

int CzytajPlikFlash(qint64 nr, QByteArray& tekst, NaglowekStronyFlash& naglowek, bool tylkoStaryFormat) {
    try {
        QFile f(FolderProgramu::plik(QStringLiteral("data/") + PlikStronyFlash(nr)));
        if (!f.exists() || !f.open(QIODevice::ReadOnly)) return 1;
        // The limit of 2084 characters leaves room for a full line, about 1563 at three characters
        // a byte.
        const QString linia = QString::fromLatin1(f.readLine(4 * DlugoscStronyFlash)).trimmed();
        const QByteArray b = HexNaBajty(linia, DlugoscStronyFlash);
        // The exact length keeps the header indexes below in range, and the outputs are not
        // touched before it is confirmed.
        if (b.size() != DlugoscStronyFlash) return 1;
        // Page byte 5 carries the format mark in bit 7; bytes 8-9 the page number.
        const auto bajt = [&](int i) { return uint8_t(b[PoczatekStrony + i]); };
        naglowek.format = !tylkoStaryFormat && (bajt(5) & 0x80) ? 1 : 0;
        // High byte first: bytes 1 and 2 give page 258.
        naglowek.nr_strony = bajt(8) << 8 | bajt(9);
        tekst = b;
        return 0;
    } catch (...) {
        return 1;
    }
}

int CzytajPlikFlash(qint64 nr, QByteArray& tekst, NaglowekStronyFlash& naglowek) {
    const bool tylkoStary =
        PlikIni(QStringLiteral("ustawienia.ini"))
            .czytajPrzelacznik(QStringLiteral("Parametry"), QStringLiteral("OnlyOLdCompressionRadio"), false);
    return CzytajPlikFlash(nr, tekst, naglowek, tylkoStary);
}
