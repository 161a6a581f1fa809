/*
 * Saves four memory areas as consecutive lines and reads them back, recognising a file by its
 * length and line ends alone. The reader checks everything on local copies first, so the caller
 * gets either all four areas or four empty ones.
 */
#include "obszarycentralki.h"

#include "zapiscalegopliku.h"

#include <QFile>

bool ZapiszObszaryCentralki(const QString& plik, const QByteArray& o0, const QByteArray& o1, const QByteArray& o2,
                            const QByteArray& o3, QString* powod) {
    QByteArray tresc;
    for (const QByteArray* o : {&o0, &o1, &o2, &o3}) tresc += *o + "\r\n";
    return ZapisCalegoPliku::zapisz(plik, tresc, powod);
}

bool WczytajObszaryCentralki(const QString& plik, QByteArray& o0, QByteArray& o1, QByteArray& o2, QByteArray& o3,
                             int dlugosc) {
    std::array<QByteArray*, 4> wyjscie{&o0, &o1, &o2, &o3};
    for (QByteArray* o : wyjscie) o->clear();
    if (dlugosc <= 0) return false;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // With 512-byte areas a line takes 514 bytes and the file 2056.
    const qint64 linia = qint64(dlugosc) + 2;
    if (f.size() != 4 * linia) return false;
    const QByteArray dane = f.readAll();
    if (dane.size() != 4 * linia) return false;
    std::array<QByteArray, 4> obszary;
    for (int i = 0; i < 4; ++i) {
        const qint64 p = i * linia;
        // Line ends are checked at computed positions, not searched for, because an area may
        // itself contain CR or LF bytes.
        if (dane[p + dlugosc] != '\r' || dane[p + dlugosc + 1] != '\n') return false;
        obszary[i] = dane.mid(p, dlugosc);
    }
    for (int i = 0; i < 4; ++i) *wyjscie[i] = obszary[i];
    return true;
}
