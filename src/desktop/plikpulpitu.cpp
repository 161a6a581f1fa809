/*
 * Converts a desktop to lines of text and back, and hands the encoded text on to be written. Lines
 * carry no names, so the order in Tekst, the counting in Czytaj and the indices in Zastosuj must
 * change together. Czytaj only collects numbers; Zastosuj then lays them over a header the caller
 * has already filled.
 */
#include "plikpulpitu.h"

#include "kodowanie.h"
#include "zapiscalegopliku.h"

#include <QStringList>

namespace PlikPulpitu {
namespace {
std::optional<long long> liczbaLinii(const QString& linia) {
    bool ok = false;
    const long long v = linia.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}
}  // namespace

QString Tekst(const NaglowekPulpitu& n, const QList<BlokPulpitu>& bloki) {
    QStringList l;
    l << n.tlo << QString::number(n.wyglad);
    for (int32_t k : n.kolory) l << QString::number(k);
    l << QString::number(n.siatka) << (n.przezroczyste ? QStringLiteral("1") : QStringLiteral("0"))
      << QString::number(n.szerokosc) << QString::number(n.wysokosc);
    for (const BlokPulpitu& b : bloki)
        l << QString::number(b.nr) << QString::number(b.left) << QString::number(b.top)
          << (b.wybrany ? QStringLiteral("1") : QStringLiteral("0"));
    QString t;
    for (const QString& linia : l) t += linia + QStringLiteral("\r\n");
    return t;
}

OdczytPulpitu Czytaj(const QString& tekst) {
    QString t = tekst;
    // Pairs go first: replacing a lone CR first would leave an empty line after every value,
    // ending the header at once.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linie = t.split(QLatin1Char('\n'));
    if (!linie.isEmpty() && linie.last().isEmpty()) linie.removeLast();  // the last line's own end
    OdczytPulpitu o;
    int i = 0;
    if (i < linie.size()) o.tlo = linie[i++];
    while (i < linie.size() && o.liczbyNaglowka.size() < 11) {
        const auto v = liczbaLinii(linie[i++]);
        // The failing line is already consumed, so block reading starts on the line after it.
        if (!v) break;
        o.liczbyNaglowka << *v;
    }
    std::array<long long, 4> blok{};
    int w = 0;
    for (; i < linie.size(); ++i) {
        const auto v = liczbaLinii(linie[i]);
        if (!v) {
            // With 7, 10, x, 20 the 7 and 10 are dropped and 20 becomes a new block's sensor
            // number.
            w = 0;
            continue;
        }
        blok[w++] = *v;
        if (w == 4) {
            o.bloki << BlokPulpitu{int(blok[0]), int(blok[1]), int(blok[2]), linie[i] == QStringLiteral("1")};
            w = 0;
        }
    }
    return o;
}

bool Zastosuj(const OdczytPulpitu& o, NaglowekPulpitu& n) {
    n.tlo = o.tlo;
    const auto& z = o.liczbyNaglowka;
    if (z.size() > 0) n.wyglad = z[0] >= 3 && z[0] <= 5 ? int(z[0]) : 3;
    // Index 0 is the look, so five numbers read set four colours and keep the last two.
    for (int k = 0; k < 6; ++k)
        if (z.size() > 1 + k) n.kolory[k] = int32_t(z[1 + k]);
    if (z.size() > 7) n.siatka = int(z[7]);
    if (z.size() > 8) n.przezroczyste = z[8] == 1;
    // A width without a height is not applied.
    if (z.size() > 10) {
        n.szerokosc = int(z[9]);
        n.wysokosc = int(z[10]);
        return true;
    }
    return false;
}

bool ZapiszPlik(const QString& plik, const QString& tekst, QString* powod) {
    return ZapisCalegoPliku::zapisz(plik, Kodowanie::naCp1250(tekst), powod);
}
}  // namespace PlikPulpitu
