/*
 * Turns one exchange into text lines for the log, after registered rules have overwritten the
 * bytes that must not appear there. Rules are added with DodajMaskeRamek, and ZamaskujWymiane runs
 * them all, in order of registration, on copies of the request and the answer. One mutex guards
 * the rule list.
 */
#include "logramek.h"

#include "ramkaurzadzenia.h"
#include "wspolne.h"
#include "zegar.h"

#include <QMutex>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {
// Function statics: the families register their rules while the program's statics are made.
QMutex& blokada() {
    static QMutex m;
    return m;
}
std::vector<MaskaRamek>& maski() {
    static std::vector<MaskaRamek> v;
    return v;
}

// Gives -1 when the frame is too short to have a length field, which matches no frame size.
int dlugoscZPola(const QByteArray& r) { return SlowoRamki(r, 3).value_or(-1); }

// The CRC is the last two bytes of a frame as it arrived; when the length field points inside a
// longer frame, the two bytes there are a CRC too.
void zamaskujCRC(QByteArray& r) {
    for (int i = std::max(0, int(r.size()) - 2); i < r.size(); ++i) r[i] = BajtMaski;
    const int d = dlugoscZPola(r);
    // For a 10-byte frame whose field says 8, bytes 6 and 7 are masked as well as 8 and 9.
    if (d >= 7 && d < r.size())
        for (int i = d - 2; i < d; ++i) r[i] = BajtMaski;
}

QByteArray zamaskuj(const QByteArray& ramka, const QByteArray& zadanie) {
    QByteArray r = ramka;
    for (const auto& m : maski()) m(r, zadanie);
    // A frame that no rule changed keeps its CRC readable. In a changed one the CRC must go too,
    // since it was computed from the hidden bytes and would give hints about them.
    if (r != ramka) zamaskujCRC(r);
    return r;
}
}  // namespace

void DodajMaskeRamek(MaskaRamek maska) {
    QMutexLocker l(&blokada());
    maski().push_back(std::move(maska));
}

bool RamkaKomendy(const QByteArray& ramka, uint8_t funkcja, uint8_t podkomenda) {
    return BajtRamki(ramka, 1) == funkcja && BajtRamki(ramka, 2) == podkomenda;
}

void ZamaskujBajty(QByteArray& ramka, int od, int ile) {
    // When the length field agrees with the size, the last two bytes are left to zamaskujCRC: in a
    // 15-byte frame, od 12 and ile 5 mask only byte 12.
    const int koniec = dlugoscZPola(ramka) == ramka.size() ? ramka.size() - 2 : ramka.size();
    for (int i = std::max(od, 0); i < od + ile && i < koniec; ++i) ramka[i] = BajtMaski;
}

WymianaDoLogu ZamaskujWymiane(const QByteArray& zadanie, const QByteArray& odpowiedz) {
    // Held while the rules run, and the mutex is not recursive, so a rule must not call
    // DodajMaskeRamek or ZamaskujWymiane.
    QMutexLocker l(&blokada());
    // The rules get the request in both cases, so they can mask an answer according to the command
    // that asked for it.
    return {zamaskuj(zadanie, zadanie), zamaskuj(odpowiedz, zadanie)};
}

QString RamkaHex(const QByteArray& bajty) { return BajtyNaHex(bajty, true); }

QStringList LinieLoguRamki(const QByteArray& wys, const QByteArray& wyn, int wynik, const QString& protudp,
                           bool isUDP) {
    const WymianaDoLogu w = ZamaskujWymiane(wys, wyn);
    QStringList linie;
    linie << QStringLiteral(" ");
    linie << Zegar::teraz().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    linie << QStringLiteral(" ");
    if (isUDP) linie << QStringLiteral(" PROTOCOL: ") + protudp;
    linie << QStringLiteral("  M: ") + RamkaHex(w.zadanie) + QStringLiteral("   [") + QString::number(w.zadanie.size()) +
                 ']';
    linie << QStringLiteral("  S: ") + RamkaHex(w.odpowiedz) + QStringLiteral("   [") +
                 QString::number(w.odpowiedz.size()) + QStringLiteral("] ") + QString::number(wynik);
    return linie;
}
