#include "formatwyswietlania.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace FormatWyswietlania {
namespace {
std::optional<QLocale>& ustawiony() {
    static std::optional<QLocale> j;
    return j;
}

// Removes zone designators ("t", "tt", ...) and the blanks before them from a time format.
QString bezStrefy(QString f) {
    static const QRegularExpression strefa(QStringLiteral("\\s*t+"));
    f.remove(strefa);
    return f.trimmed();
}

// The decimal a value stands for: its 15 significant digits and the power of ten of the first.
struct Dziesietna {
    bool ujemna = false;
    char cyfry[15];
    int wykladnik = 0;
};

Dziesietna dziesietna(double v) {
    char bufor[32];
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, v, std::chars_format::scientific, 14);
    const char* p = bufor;
    Dziesietna d;
    if (*p == '-') d.ujemna = true, ++p;
    int n = 0;
    for (; p < wynik.ptr && *p != 'e'; ++p)
        if (*p != '.') d.cyfry[n++] = *p;
    if (p < wynik.ptr) std::from_chars(p + 1 + (p[1] == '+'), wynik.ptr, d.wykladnik);
    return d;
}

// The magnitude of the decimal in units of 10^-miejsca, as decimal digits without leading zeros
// ("0" for zero): rounded half away from zero, or cut toward zero.
std::string jednostki(const Dziesietna& d, int miejsca, bool obetnij) {
    // Digits of the decimal kept at that many places.
    const int zostaje = d.wykladnik + 1 + miejsca;
    std::string w;
    if (zostaje > 0) {
        for (int i = 0; i < zostaje; ++i) w += i < 15 ? d.cyfry[i] : '0';
    }
    const bool wGore = !obetnij && zostaje >= 0 && zostaje < 15 && d.cyfry[zostaje] >= '5';
    if (wGore) {
        int i = int(w.size()) - 1;
        while (i >= 0 && w[i] == '9') w[i--] = '0';
        if (i >= 0)
            ++w[i];
        else
            w.insert(w.begin(), '1');
    }
    const size_t pierwsza = w.find_first_not_of('0');
    return pierwsza == std::string::npos ? std::string("0") : w.substr(pierwsza);
}

qint64 calkowita(double v, int miejsca, bool obetnij) {
    if (!std::isfinite(v)) return 0;
    // The charts' statistics round every reading of a year: away from a half the binary product
    // rounds as the decimal does (the two differ by far less than the distance to the half), so only
    // values at a half take the decimal route.
    if (!obetnij && miejsca >= 0 && miejsca <= 4) {
        static constexpr double potegi[] = {1, 10, 100, 1000, 10000};
        const double a = std::fabs(v * potegi[miejsca]);
        if (a < 1e12) {
            const double dol = std::floor(a);
            const double reszta = a - dol;
            if (std::fabs(reszta - 0.5) > 1e-6) {
                const qint64 r = qint64(dol) + (reszta > 0.5 ? 1 : 0);
                return v < 0 ? -r : r;
            }
        }
    }
    const Dziesietna d = dziesietna(v);
    const std::string j = jednostki(d, miejsca, obetnij);
    // Far beyond any stored value: the nearest the type holds.
    if (j.size() > 18) return d.ujemna ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    const qint64 r = std::stoll(j);
    return d.ujemna ? -r : r;
}
}  // namespace

void ustawJezyk(std::optional<QLocale> j) { ustawiony() = std::move(j); }
QLocale jezyk() { return ustawiony() ? *ustawiony() : QLocale(); }

QString formatDatyCzasu() {
    // Built once per locale: every date-time cell of a list asks for it.
    static QString nazwa, format;
    const QLocale j = jezyk();
    if (j.name() != nazwa || format.isEmpty()) {
        format = j.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + bezStrefy(j.timeFormat(QLocale::LongFormat));
        nazwa = j.name();
    }
    return format;
}

QString dataCzas(const QDateTime& chwila) {
    const QDate d = chwila.date();
    const QTime t = chwila.time();
    if (!d.isValid() || !t.isValid()) return QString();
    // The wall-clock fields as they stand: also those of a stored or device time in the hour the clock
    // skips, which Qt holds as an invalid local time.
    return jezyk().toString(QDateTime(d, t, Qt::UTC), formatDatyCzasu());
}

QString data(const QDate& dzien) {
    if (!dzien.isValid()) return QString();
    return jezyk().toString(dzien, QLocale::ShortFormat);
}

QString czas(const QTime& godzina) {
    if (!godzina.isValid()) return QString();
    return jezyk().toString(godzina, bezStrefy(jezyk().timeFormat(QLocale::LongFormat)));
}

QString liczba(double wartosc, int miejsca) {
    if (!std::isfinite(wartosc)) return QString();
    miejsca = std::clamp(miejsca, 0, 15);
    const Dziesietna d = dziesietna(wartosc);
    std::string j = jednostki(d, miejsca, false);
    if (int(j.size()) <= miejsca) j.insert(0, size_t(miejsca + 1) - j.size(), '0');
    QString t;
    if (d.ujemna && j.find_first_not_of('0') != std::string::npos) t += QLatin1Char('-');
    t += QString::fromLatin1(j.data(), qsizetype(j.size()) - miejsca);
    if (miejsca > 0) t += jezyk().decimalPoint() + QString::fromLatin1(j.data() + j.size() - miejsca, miejsca);
    return t;
}

QString liczbaZwykla(double wartosc) {
    const qint64 s = setne(wartosc);
    return liczba(wartosc, s % 100 == 0 ? 0 : s % 10 == 0 ? 1 : 2);
}

qint64 zaokraglona(double wartosc) { return calkowita(wartosc, 0, false); }

qint64 calosc(double wartosc) { return calkowita(wartosc, 0, true); }

qint64 setne(double wartosc) { return calkowita(wartosc, 2, false); }
}  // namespace FormatWyswietlania
