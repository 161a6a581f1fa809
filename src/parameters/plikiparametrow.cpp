/*
 * Turns parameter images into file bytes and back, and moves such bytes to and from disk. Words
 * are stored low byte first whatever the processor's own order, with no header, so the exact
 * length is the only test of whether a file fits an image. The disk functions return an empty
 * string on success and a message for the user otherwise.
 */
#include "plikiparametrow.h"

#include "zapiscalegopliku.h"

#include <QFile>

namespace {
void DodajLE(QByteArray& b, uint16_t w) { b.append(char(w & 0xFF)).append(char(w >> 8)); }
int16_t CzytajLE(const QByteArray& b, int i) { return int16_t(uint8_t(b[i + 1]) << 8 | uint8_t(b[i])); }

// The array's size is deduced, so the byte count follows the image type: 60 values give 120 bytes.
template <size_t N>
QByteArray Slowa(const int16_t (&F)[N]) {
    QByteArray b;
    b.reserve(int(2 * N));
    for (int16_t v : F) DodajLE(b, uint16_t(v));
    return b;
}

template <size_t N>
bool ZeSlow(const QByteArray& b, int16_t (&F)[N]) {
    // A wrong length is refused before the first value is written, so the image stays unchanged.
    if (b.size() != qsizetype(2 * N)) return false;
    for (size_t i = 0; i < N; ++i) F[i] = CzytajLE(b, int(2 * i));
    return true;
}
}  // namespace

QByteArray BajtyPliku(const TFunkcjeQVSA& f) { return Slowa(f.F); }
QByteArray BajtyPliku(const TFunkcjeKRD& f) { return Slowa(f.F); }
QByteArray BajtyPliku(const TFunkcjeFEROX& f) { return Slowa(f.F); }
QByteArray BajtyPliku(const TFunkcjeZQ& f) {
    QByteArray b = Slowa(f.F);
    for (char16_t z : f.kod) DodajLE(b, uint16_t(z));
    return b;
}

bool ObrazZPliku(const QByteArray& b, TFunkcjeQVSA& f) { return ZeSlow(b, f.F); }
bool ObrazZPliku(const QByteArray& b, TFunkcjeKRD& f) { return ZeSlow(b, f.F); }
bool ObrazZPliku(const QByteArray& b, TFunkcjeFEROX& f) { return ZeSlow(b, f.F); }
bool ObrazZPliku(const QByteArray& b, TFunkcjeZQ& f) {
    if (b.size() != qsizetype(sizeof(TFunkcjeZQ))) return false;
    // Both parts are read into a local image and assigned together; the code characters follow the
    // values from byte 200, one word each.
    TFunkcjeZQ n;
    ZeSlow(b.left(200), n.F);
    for (int i = 0; i < 6; ++i) n.kod[i] = char16_t(uint16_t(CzytajLE(b, 200 + 2 * i)));
    f = n;
    return true;
}

namespace PlikiParametrow {
QString Zapisz(const QString& sciezka, const QByteArray& bajty) {
    // Written aside and renamed, so that a failed write leaves an earlier file whole.
    QString powod;
    if (!ZapisCalegoPliku::zapisz(sciezka, bajty, &powod))
        return QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(sciezka, powod);
    return {};
}

QString Wczytaj(const QString& sciezka, int dlugosc, QByteArray& bajty) {
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) return QStringLiteral("Nie udało się otworzyć pliku %1").arg(sciezka);
    // One byte more than a record tells a longer file from a whole one.
    const QByteArray b = plik.read(dlugosc + 1);
    if (b.size() != dlugosc)
        return QStringLiteral("Plik %1 nie jest plikiem parametrów tego urządzenia (ma %2 bajtów zamiast %3)")
            .arg(sciezka)
            .arg(plik.size())
            .arg(dlugosc);
    // Reached only with a complete record, so after an error the caller's bytes are unchanged.
    bajty = b;
    return {};
}
}  // namespace PlikiParametrow
