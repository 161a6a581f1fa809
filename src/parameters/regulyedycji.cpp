/*
 * Decides how a device parameter is edited and within which limits, and turns an entered decimal
 * into stored tenths. RegulaEdycjiParametru takes a raw rule from the tables in Surowa, then fits
 * its number limits to the parameter's field in the layout chosen by Uklad. List rules carry a
 * count instead, and TekstyListy asks the family's description function for the text of each
 * value. Device kind and index together select everything, and nothing is kept between calls.
 */
#include "regulyedycji.h"

#include "nazwyparametrow.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <QLocale>
#include <QRegularExpression>

namespace {
namespace RU = RodzajUrzadzeniaParametrow;
using E = RodzajEdytora;

// A set of parameters: single indices and inclusive ranges.
struct Zbior {
    // An initializer_list does not own its elements, so a set is only usable inside the expression
    // that builds its table; do not store one.
    std::initializer_list<std::pair<int, int>> zakresy;
    bool zawiera(int i) const {
        for (const auto& [od, do_] : zakresy)
            if (i >= od && i <= do_) return true;
        return false;
    }
};

struct Wiersz {
    Zbior zbior;
    RegulaEdycji regula;
};

// Limits left at 0, 0 mean that the rule has none of its own; RegulaEdycjiParametru then puts in
// the field's range.
constexpr RegulaEdycji Calk(int min = 0, int max = 0) { return {E::Calkowita, min, max, 0}; }
// Tenths limits given in tenths.
constexpr RegulaEdycji Dz(int min = 0, int max = 0) { return {E::Dziesiate, min, max, 0}; }
constexpr RegulaEdycji Lis(int ile) { return {E::Lista, 0, 0, ile}; }

// The first row that contains the index wins, so overlapping rows would depend on their order; an
// index in no row gets reszta.
RegulaEdycji Szukaj(std::initializer_list<Wiersz> tabela, int i, RegulaEdycji reszta) {
    for (const Wiersz& w : tabela)
        if (w.zbior.zawiera(i)) return w.regula;
    return reszta;
}

RegulaEdycji Surowa(int rodzaj, int i) {
    switch (rodzaj) {
    case RU::XJU:
        return Szukaj({{{{{1, 1}}}, Lis(5)},
                       {{{{3, 3}, {5, 5}, {11, 11}, {19, 19}, {28, 29}, {32, 33}, {37, 38}, {57, 57}}}, Lis(2)},
                       {{{{36, 36}}}, Lis(3)},
                       {{{{6, 10}, {12, 13}, {21, 22}, {27, 27}}}, Dz()}},
                      i, Calk());
    // The fallback here is a two-entry list, not a number: index 23 or 80 stands in no row and
    // gets Lis(2), so a new numeric parameter needs a row.
    case RU::KRD:
        return Szukaj({{{{{0, 22}, {25, 45}, {70, 79}, {99, 99}}}, Calk()},
                       {{{{46, 53}, {62, 69}, {98, 98}}}, Lis(3)},
                       {{{{54, 61}}}, Lis(16)},
                       {{{{90, 97}}}, Lis(4)}},
                      i, Lis(2));
    case RU::ZQ:
        return Szukaj({{{{{1, 1}}}, Calk(1, 360)},
                       {{{{4, 4}}}, Calk(0, 1)},
                       {{{{15, 22}}}, Calk(0, 240)},
                       {{{{3, 3}}}, Lis(4)},
                       {{{{7, 14}}}, Dz(-500, 990)},
                       {{{{36, 39}}}, Lis(23)},
                       {{{{44, 44}}}, {E::Tekst, 0, 0, 0}}},
                      i, Lis(2));
    // The limits of 42 and 43 are in minutes, unlike their stored values; RegulaEdycjiParametru
    // converts the field's range to match.
    case RU::FEROX2:
        return Szukaj({{{{{0, 0}}}, Calk(0, 247)},
                       {{{{38, 40}}}, Calk(0, 9999)},
                       {{{{42, 42}}}, Calk(1, 360)},
                       {{{{43, 43}}}, Calk(0, 360)},
                       {{{{62, 65}}}, Calk(0, 999)},
                       {{{{67, 67}}}, Calk()},
                       {{{{68, 70}}}, Calk(0, 2)},
                       {{{{1, 1}}}, Lis(5)},
                       {{{{2, 4}}}, Lis(13)},
                       {{{{26, 28}}}, Lis(4)},
                       {{{{41, 41}, {44, 44}, {66, 66}, {74, 74}, {51, 59}}}, Lis(2)},
                       {{{{60, 61}}}, Lis(7)},
                       {{{{5, 16}}}, Dz(-10000, 99990)},
                       {{{{17, 19}}}, Dz(-200, 200)},
                       {{{{20, 25}}}, Dz(-990, 4000)},
                       {{{{29, 34}}}, Dz(0, 50)},
                       {{{{35, 37}}}, Dz(0, 2000)},
                       {{{{45, 50}, {71, 73}}}, Dz(-990, 9990)}},
                      i, Calk());
    // Takes subtype 50 and any unknown kind. Limits in Dz are tenths, so Dz(10, 3600) for 49 and
    // 50 allows 1.0 to 360.0.
    default:
        return Szukaj({{{{{0, 0}, {42, 45}, {48, 48}, {52, 52}, {71, 74}, {79, 79}, {88, 88}}}, Calk()},
                       {{{{1, 1}}}, Lis(5)},
                       {{{{2, 4}}}, Lis(13)},
                       {{{{20, 22}, {46, 47}, {51, 51}, {53, 53}, {75, 75}, {60, 68}}}, Lis(2)},
                       {{{{29, 31}}}, Lis(4)},
                       {{{{69, 70}}}, Lis(5)},
                       {{{{78, 78}, {82, 84}}}, Lis(3)},
                       {{{{80, 80}}}, Lis(6)},
                       {{{{5, 16}, {38, 38}, {54, 59}}}, Dz(-990, 9990)},
                       {{{{17, 19}}}, Dz(-200, 200)},
                       {{{{23, 26}}}, Dz(-990, 4000)},
                       {{{{32, 37}}}, Dz(0, 50)},
                       {{{{39, 41}}}, Dz(0, 2000)},
                       {{{{49, 50}}}, Dz(10, 3600)},
                       {{{{27, 28}, {76, 77}, {81, 81}, {85, 87}}}, Dz()}},
                      i, Calk());
    }
}

// Must choose the same family as Surowa for each kind, because one index is used in both the rule
// table and the layout.
const std::vector<PoleObrazu>& Uklad(int rodzaj) {
    switch (rodzaj) {
    case RU::XJU: return UkladQVSA();
    case RU::KRD: return UkladKRD();
    case RU::ZQ: return UkladZQ();
    case RU::FEROX2: return UkladFEROX(2);
    default: return UkladFEROX(50);
    }
}
}  // namespace

RegulaEdycji RegulaEdycjiParametru(int rodzaj, int indeks) {
    RegulaEdycji r = Surowa(rodzaj, indeks);
    if (r.rodzaj == E::Lista || r.rodzaj == E::Tekst) return r;
    // The signed 16-bit range stands if ZakresWartosci leaves z unchanged.
    ZakresPola z{-32768, 32767};
    ZakresWartosci(Uklad(rodzaj), indeks, z);
    // The FEROX 02 recording intervals are edited in minutes and stored in seconds.
    if (rodzaj == RU::FEROX2 && (indeks == 42 || indeks == 43)) z = {z.min / 60, z.max / 60};
    // Equal limits are the mark of "no limits", so a rule cannot express a single permitted number
    // this way.
    if (r.min == r.max) {
        r.min = z.min;
        r.max = z.max;
    } else {
        // With a field of -32768..32767, Dz(-10000, 99990) becomes -10000..32767, that is at most
        // 3276.7.
        r.min = std::clamp(r.min, z.min, z.max);
        r.max = std::clamp(r.max, z.min, z.max);
    }
    return r;
}

QString NazwaParametru(int rodzaj, int indeks) {
    switch (rodzaj) {
    case RU::XJU: return NazwaParametruQVSA(indeks);
    case RU::KRD: return NazwaParametruKRD(indeks);
    case RU::ZQ: return NazwaParametruZQ(indeks);
    case RU::FEROX2: return NazwaParametruFEROX(indeks, 2);
    default: return NazwaParametruFEROX(indeks, 50);
    }
}

QString OpisWartosciParametru(int rodzaj, int indeks, int wartosc) {
    switch (rodzaj) {
    case RU::XJU: return OpisWartosciParametruQVSA(indeks, wartosc);
    case RU::KRD: return OpisWartosciParametruKRD(indeks, wartosc);
    case RU::ZQ: return OpisWartosciParametruZQ(indeks, wartosc);
    case RU::FEROX2: return OpisWartosciParametruFEROX(indeks, wartosc, 2);
    default: return OpisWartosciParametruFEROX(indeks, wartosc, 50);
    }
}

// An entry's position equals its value, so the order must not change; ile of 0 gives an empty
// list.
QStringList TekstyListy(int rodzaj, int indeks, int ile) {
    QStringList l;
    for (int v = 0; v < ile; ++v) l << OpisWartosciParametru(rodzaj, indeks, v);
    return l;
}

long long DziesiateZLiczby(double liczba) {
    if (!std::isfinite(liczba)) return 0;
    // Far beyond any field: only the sign matters to the clamp that follows.
    constexpr long long Daleko = 10'000'000'000'000'000LL;
    // Below 1e15 the tenfold result stays under 1e16, which fits long long and never exceeds
    // Daleko.
    if (std::fabs(liczba) >= 1e15) return liczba > 0 ? Daleko : -Daleko;
    // The shortest text that reads back as the same double: the decimal the user typed.
    QString t = QString::number(liczba, 'f', QLocale::FloatingPointShortest);
    const bool minus = t.startsWith(QLatin1Char('-'));
    // Rounding works on the magnitude and the sign returns at the end, so negative numbers mirror
    // positive ones.
    if (minus) t.remove(0, 1);
    const qsizetype kropka = t.indexOf(QLatin1Char('.'));
    const QString calosc = kropka < 0 ? t : t.left(kropka);
    const QString ulamek = kropka < 0 ? QString() : t.mid(kropka + 1);
    // The whole part and first decimal form the result before rounding: 12.04 gives 120, and 7,
    // which has no point, gives 70.
    long long w = calosc.toLongLong() * 10 + (ulamek.isEmpty() ? 0 : ulamek[0].digitValue());
    const QString reszta = ulamek.mid(1);
    if (!reszta.isEmpty()) {
        const int pierwsza = reszta[0].digitValue();
        // A remainder of exactly 5 is a tie and goes to the even neighbour: 0.35 starts as 3 and
        // becomes 4. A later non-zero digit breaks the tie: 0.451 starts as 4 and becomes 5.
        const bool dalej = reszta.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (pierwsza > 5 || (pierwsza == 5 && (dalej || w % 2 == 1))) ++w;
    }
    return minus ? -w : w;
}
