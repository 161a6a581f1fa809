#pragma once
// Parameter image files: one image in its record layout, every value a little-endian 16-bit word (the
// ZQ access code follows as six UTF-16 little-endian characters), with no header, subtype or checksum.
// ".xjs" 120 bytes, ".krs" 200, ".fer" 200, ".zqs" 212. A FEROX file is read under the subtype of the
// regulator it is loaded for.

#include "obrazyparametrow.h"

#include <QByteArray>
#include <QString>

namespace PlikiParametrow {
inline const QString FiltrQVSA = QStringLiteral("XJU|*.xjs");
inline const QString FiltrKRD = QStringLiteral("KRD|*.krs");
inline const QString FiltrFEROX = QStringLiteral("FEROX|*.fer");
inline const QString FiltrZQ = QStringLiteral("ZQ|*.zqs");
inline const QString RozszerzenieQVSA = QStringLiteral("xjs");
inline const QString RozszerzenieKRD = QStringLiteral("krs");
inline const QString RozszerzenieFEROX = QStringLiteral("fer");
inline const QString RozszerzenieZQ = QStringLiteral("zqs");
}  // namespace PlikiParametrow

// The file's bytes of an image.
QByteArray BajtyPliku(const TFunkcjeQVSA& f);
QByteArray BajtyPliku(const TFunkcjeKRD& f);
QByteArray BajtyPliku(const TFunkcjeFEROX& f);
QByteArray BajtyPliku(const TFunkcjeZQ& f);
// An image from a file's bytes; false, the image unchanged, unless the bytes are exactly one record.
bool ObrazZPliku(const QByteArray& b, TFunkcjeQVSA& f);
bool ObrazZPliku(const QByteArray& b, TFunkcjeKRD& f);
bool ObrazZPliku(const QByteArray& b, TFunkcjeFEROX& f);
bool ObrazZPliku(const QByteArray& b, TFunkcjeZQ& f);

// Write and read a whole file. They return an empty text on success, else the message for the user;
// a failed read leaves the image unchanged, a failed write leaves any earlier file as it was.
template <class Obraz>
QString ZapiszPlikParametrow(const QString& sciezka, const Obraz& f);
template <class Obraz>
QString WczytajPlikParametrow(const QString& sciezka, Obraz& f);

namespace PlikiParametrow {
QString Zapisz(const QString& sciezka, const QByteArray& bajty);
// The file's bytes when it holds exactly dlugosc of them.
QString Wczytaj(const QString& sciezka, int dlugosc, QByteArray& bajty);
}  // namespace PlikiParametrow

template <class Obraz>
QString ZapiszPlikParametrow(const QString& sciezka, const Obraz& f) {
    return PlikiParametrow::Zapisz(sciezka, BajtyPliku(f));
}

template <class Obraz>
QString WczytajPlikParametrow(const QString& sciezka, Obraz& f) {
    QByteArray b;
    const QString blad = PlikiParametrow::Wczytaj(sciezka, int(sizeof(Obraz)), b);
    if (blad.isEmpty()) ObrazZPliku(b, f);
    return blad;
}
