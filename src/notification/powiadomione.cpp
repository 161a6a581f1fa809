/*
 * Keeps the record of who was told of an alarm, turns it into text and back, and merges or
 * compares two records. zPola reads a row's field through zTekstu and fills in what older rows
 * leave unsaid; tekst and tekstWiersza write the same pieces back. Levels pass through
 * dodajPrzedzial on their way in, which keeps the runs sorted and merged, so equal sets of levels
 * have equal runs and plain comparison works.
 */
#include "powiadomione.h"

#include <QStringList>
#include <algorithm>

namespace {
// Digits alone count, so a sign or an inner space fails, and so does a number too large for int,
// such as "2147483648".
bool liczba(const QString& s, int* w) {
    if (s.isEmpty() || !std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); })) return false;
    bool ok = false;
    *w = s.toInt(&ok);
    return ok;
}
}  // namespace

Powiadomione Powiadomione::zPola(const QVariant& pole, int osiagniety) {
    Powiadomione w;
    const bool zapisany = !pole.isNull() && pole.isValid();
    if (zapisany) w = zTekstu(pole.toString());
    else if (osiagniety >= 0) w.dodajPrzedzial(0, osiagniety);
    // Written before the general lists were marked: both were told once the row rose.
    bool listy = false;
    if (zapisany)
        for (const QString& s : pole.toString().split(QLatin1Char(','))) {
            const QString t = s.trimmed();
            if (t == QLatin1String("L") || t == QLatin1String("Lm") || t == QLatin1String("Ls")) listy = true;
        }
    // Without an "L" piece the reached level decides: "0-2" at level 2 gives both lists as told,
    // while "0-2,L" leaves both untold and "0-2,Lm" marks just the e-mail list. A null field at
    // level 3 becomes "0-3" with both lists.
    if (!listy && osiagniety >= 0) w.listaMail = w.listaSMS = true;
    return w;
}

Powiadomione Powiadomione::zTekstu(const QString& tekst) {
    Powiadomione w;
    for (const QString& surowy : tekst.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString s = surowy.trimmed();
        int od = 0, doPoziomu = 0;
        if (s == QLatin1String("Lm")) {
            w.listaMail = true;
        } else if (s == QLatin1String("Ls")) {
            w.listaSMS = true;
        } else if (s == QLatin1String("Sm")) {
            w.systemowaMail = true;
        } else if (s == QLatin1String("Ss")) {
            // A dash in first place is no run, so "-5" falls through to the plain number test and
            // is skipped there; "5-2" fails because its ends are reversed.
            w.systemowaSMS = true;
        } else if (const int kreska = s.indexOf(QLatin1Char('-')); kreska > 0) {
            if (liczba(s.left(kreska), &od) && liczba(s.mid(kreska + 1), &doPoziomu) && od <= doPoziomu)
                w.dodajPrzedzial(od, doPoziomu);
        } else if (liczba(s, &od)) {
            w.dodajPrzedzial(od, od);
        }
    }
    return w;
}

QString Powiadomione::tekst() const { return tekst(false); }

QString Powiadomione::tekstWiersza() const { return tekst(true); }

QString Powiadomione::tekst(bool wiersza) const {
    QStringList w;
    for (const auto& [od, doPoziomu] : przedzialy_)
        w << (od == doPoziomu ? QString::number(od) : QStringLiteral("%1-%2").arg(od).arg(doPoziomu));
    if (listaMail) w << QStringLiteral("Lm");
    if (listaSMS) w << QStringLiteral("Ls");
    // A row's record says the general lists even when it names neither.
    if (wiersza && !listaMail && !listaSMS) w << QStringLiteral("L");
    if (systemowaMail) w << QStringLiteral("Sm");
    if (systemowaSMS) w << QStringLiteral("Ss");
    return w.join(QLatin1Char(','));
}

bool Powiadomione::poziom(int poziom) const {
    return std::any_of(przedzialy_.begin(), przedzialy_.end(),
                       [poziom](const auto& p) { return p.first <= poziom && poziom <= p.second; });
}

void Powiadomione::dodajPoziom(int poziom) {
    // Level -1 stands for nobody told, so a negative level adds nothing.
    if (poziom >= 0) dodajPrzedzial(poziom, poziom);
}

void Powiadomione::dodaj(const Powiadomione& inne) {
    for (const auto& [od, doPoziomu] : inne.przedzialy_) dodajPrzedzial(od, doPoziomu);
    listaMail = listaMail || inne.listaMail;
    listaSMS = listaSMS || inne.listaSMS;
    systemowaMail = systemowaMail || inne.systemowaMail;
    systemowaSMS = systemowaSMS || inne.systemowaSMS;
}

// Holds when adding the other record changes nothing: "0-5" contains "2-3" because the merged runs
// are still "0-5".
bool Powiadomione::zawiera(const Powiadomione& inne) const {
    Powiadomione suma = *this;
    suma.dodaj(inne);
    return suma == *this;
}

void Powiadomione::dodajPrzedzial(int od, int doPoziomu) {
    przedzialy_.emplace_back(od, doPoziomu);
    std::sort(przedzialy_.begin(), przedzialy_.end());
    std::vector<std::pair<int, int>> scalone;
    // Sorted by start, a run needs comparing just with the last merged one: "0-2" and "5" with
    // "3-4" added become "0-4" and then "0-5". The sum is taken in long long because adding 1 to
    // the largest int would overflow.
    for (const auto& p : przedzialy_) {
        // Runs that overlap or touch become one ("0-1" and "2" are "0-2").
        if (!scalone.empty() && static_cast<long long>(p.first) <= static_cast<long long>(scalone.back().second) + 1)
            scalone.back().second = std::max(scalone.back().second, p.second);
        else
            scalone.push_back(p);
    }
    przedzialy_ = std::move(scalone);
}
