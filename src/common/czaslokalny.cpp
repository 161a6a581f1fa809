#include "czaslokalny.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <unistd.h>

namespace {
constexpr qint64 MsDoby = 86400000;

// With TZ unset the C library takes the zone from /etc/localtime and, at every conversion (Qt asks it
// to look at the zone again each time), checks the file for a change: a file system call per local
// time made or read, several microseconds on a busy machine, more than a database look-up's own
// work. A process started without TZ names that file in TZ itself, before main() and any thread:
// the same zone, read once. A change of the system's zone then applies from the next start.
[[maybe_unused]] const bool strefaZPliku = [] {
    if (!std::getenv("TZ") && ::access("/etc/localtime", R_OK) == 0) ::setenv("TZ", ":/etc/localtime", 0);
    return true;
}();

int przesuniecieW(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc(); }

qint64 jakoUtc(const QDate& data, const QTime& czas) { return QDateTime(data, czas, Qt::UTC).toMSecsSinceEpoch(); }

// The day of fields read as UTC milliseconds (days since 1970-01-01, earlier days negative).
qint64 dzienPol(qint64 f) { return f >= 0 ? f / MsDoby : -((-f + MsDoby - 1) / MsDoby); }

// The offsets in force before and after the moments that fields of one day can name. Kept per day and
// zone: stored times come in long runs of one day.
struct Przesuniecia {
    int przed = 0, po = 0;
};
Przesuniecia przesunieciaDnia(qint64 dzien) {
    thread_local struct {
        std::string strefa;  // TZ as it was, with "=" in front when set
        bool jest = false;
        qint64 dzien = 0;
        Przesuniecia p;
    } pamiec;
    // The zone is the TZ variable (tests change it while running).
    const char* tz = std::getenv("TZ");
    const bool taStrefa = tz ? pamiec.strefa.size() == std::strlen(tz) + 1 && pamiec.strefa.compare(1, std::string::npos, tz) == 0
                             : pamiec.strefa.empty();
    if (!pamiec.jest || pamiec.dzien != dzien || !taStrefa) {
        // Fields of one day name moments within 14 hours of it (the widest offsets): a day and a half
        // either side of its noon covers them all.
        const qint64 poludnie = dzien * MsDoby + MsDoby / 2;
        pamiec.p = {przesuniecieW(poludnie - 3 * MsDoby / 2), przesuniecieW(poludnie + 3 * MsDoby / 2)};
        pamiec.dzien = dzien;
        pamiec.strefa = tz ? std::string("=") + tz : std::string();
        pamiec.jest = true;
    }
    return pamiec.p;
}

// The moment of the fields (f: them read as UTC), or nothing inside the skipped hour; in the repeated
// hour the earlier occurrence, or the later one when asked.
std::optional<qint64> chwila(qint64 f, bool pozniejsza = false) {
    const Przesuniecia p = przesunieciaDnia(dzienPol(f));
    if (p.przed == p.po) return f - p.przed * 1000LL;
    // Each offset gives a candidate; it counts where that offset is the one in force. Two count in the
    // repeated hour: the earlier one is taken (unless the later is asked for).
    std::optional<qint64> wynik;
    for (int o : {p.przed, p.po}) {
        const qint64 u = f - o * 1000LL;
        if (przesuniecieW(u) == o && (!wynik || (pozniejsza ? u > *wynik : u < *wynik))) wynik = u;
    }
    return wynik;
}
}  // namespace

QDateTime CzasLokalnyZPol(const QDate& data, const QTime& czas) {
    if (!data.isValid() || !czas.isValid()) return QDateTime(data, czas);
    return CzasLokalnyZMsPol(jakoUtc(data, czas));
}

QDateTime CzasLokalnyZMsPol(qint64 msPol) {
    if (const auto u = chwila(msPol)) return QDateTime::fromMSecsSinceEpoch(*u, Qt::LocalTime);
    // In the skipped hour: the offset in force before the change carries the fields as far past it as
    // they lie past its start.
    return QDateTime::fromMSecsSinceEpoch(msPol - przesunieciaDnia(dzienPol(msPol)).przed * 1000LL, Qt::LocalTime);
}

QDateTime CzasLokalnyPoLuce(const QDate& data, const QTime& czas) {
    if (!data.isValid() || !czas.isValid()) return CzasLokalnyZPol(data, czas);
    const qint64 f = jakoUtc(data, czas);
    if (const auto u = chwila(f)) return QDateTime::fromMSecsSinceEpoch(*u, Qt::LocalTime);
    // The change lies after the fields read with the later offset and no later than them read with the
    // earlier one: the first millisecond with the later offset.
    const Przesuniecia p = przesunieciaDnia(dzienPol(f));
    qint64 a = f - p.po * 1000LL, b = f - p.przed * 1000LL;
    while (b - a > 1) {
        const qint64 s = a + (b - a) / 2;
        (przesuniecieW(s) == p.po ? b : a) = s;
    }
    return QDateTime::fromMSecsSinceEpoch(b, Qt::LocalTime);
}

QDateTime PozniejszeWystapieniePol(const QDate& data, const QTime& czas) {
    if (!data.isValid() || !czas.isValid()) return CzasLokalnyZPol(data, czas);
    if (const auto u = chwila(jakoUtc(data, czas), true)) return QDateTime::fromMSecsSinceEpoch(*u, Qt::LocalTime);
    return CzasLokalnyZPol(data, czas);
}

QDateTime TerminZPol(const QDateTime& odczytany, const QDateTime& teraz) {
    if (!odczytany.isValid() || !teraz.isValid() || !(odczytany < teraz)) return odczytany;
    return PozniejszeWystapieniePol(odczytany.date(), odczytany.time());
}

QDateTime OdczytanyJakoZapisany(const QDateTime& odczytany, const QDateTime& zapisany) {
    if (!odczytany.isValid() || !zapisany.isValid()) return odczytany;
    const QDateTime l = zapisany.toLocalTime();
    return l.date() == odczytany.date() && l.time() == odczytany.time() ? l : odczytany;
}

bool PolaWLuce(const QDate& data, const QTime& czas) {
    if (!data.isValid() || !czas.isValid()) return false;
    return !chwila(jakoUtc(data, czas));
}

bool DrugiePrzejscie(const QDateTime& chwila) {
    if (!chwila.isValid()) return false;
    const QDateTime l = chwila.toLocalTime();
    return CzasLokalnyZPol(l.date(), l.time()).toMSecsSinceEpoch() < l.toMSecsSinceEpoch();
}

QDateTime KoniecPowtorzonejGodziny(const QDateTime& chwila) {
    if (!DrugiePrzejscie(chwila)) return chwila;
    const QDateTime l = chwila.toLocalTime();
    const qint64 pozniej = l.toMSecsSinceEpoch();
    const qint64 wczesniej = CzasLokalnyZPol(l.date(), l.time()).toMSecsSinceEpoch();
    // The change lies between the two occurrences: the first moment with the later offset.
    const int poZmianie = l.offsetFromUtc();
    qint64 a = wczesniej, b = pozniej;  // offset at a differs, at b it is the later one
    while (b - a > 1) {
        const qint64 s = a + (b - a) / 2;
        (przesuniecieW(s) == poZmianie ? b : a) = s;
    }
    // At the change the wall clock went back by the distance between the two occurrences; the
    // repeated stretch ends that long after it.
    const qint64 koniec = b + (pozniej - wczesniej);
    return QDateTime::fromMSecsSinceEpoch(koniec, Qt::LocalTime);
}

QDateTime PrzesunNaZegarze(const QDate& data, const QTime& czas, qint64 sekundy) {
    const QDateTime pola = QDateTime(data, czas, Qt::UTC).addSecs(sekundy);
    return CzasLokalnyZPol(pola.date(), pola.time());
}
