#include "logramek.h"

#include "wspolne.h"
#include "zegar.h"

#include <QMutex>
#include <QStringList>
#include <vector>

namespace {
QMutex blokada;
std::vector<MaskaRamki> maski;
}  // namespace

void DodajMaskeRamek(MaskaRamki maska) {
    QMutexLocker l(&blokada);
    maski.push_back(std::move(maska));
}

QByteArray ZamaskujRamke(const QByteArray& ramka) {
    QMutexLocker l(&blokada);
    QByteArray wynik = ramka;
    for (const auto& m : maski) wynik = m(wynik);
    return wynik;
}

QString RamkaHex(const QByteArray& bajty) { return BajtyNaHex(bajty).toUpper(); }

QStringList LinieLoguRamki(const QByteArray& wys, const QByteArray& wyn, int wynik, const QString& protudp,
                           bool isUDP) {
    const QByteArray m = ZamaskujRamke(wys);
    const QByteArray s = ZamaskujRamke(wyn);
    QStringList linie;
    linie << QStringLiteral(" ");
    linie << Zegar::teraz().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    linie << QStringLiteral(" ");
    if (isUDP) linie << QStringLiteral(" PROTOCOL: ") + protudp;
    linie << QStringLiteral("  M: ") + RamkaHex(m) + QStringLiteral("   [") + QString::number(m.size()) + ']';
    linie << QStringLiteral("  S: ") + RamkaHex(s) + QStringLiteral("   [") + QString::number(s.size()) + QStringLiteral("] ") +
                 QString::number(wynik);
    return linie;
}
