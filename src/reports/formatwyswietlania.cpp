/*
 * Turns dates and measured values into display text under one shared locale, the one set by
 * ustawJezyk or else the system's. Numbers pass through setne first, and all later rounding is
 * integer arithmetic on those hundredths.
 */
#include "formatwyswietlania.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace FormatWyswietlania {
namespace {
std::optional<QLocale>& ustawiony() {
    // A static inside the function is built at its first use, so the order in which other files'
    // statics start does not matter.
    static std::optional<QLocale> j;
    return j;
}

// Removes zone designators ("t", "tt", ...) and the blanks before them from a time format.
QString bezStrefy(QString f) {
    static const QRegularExpression strefa(QStringLiteral("\\s*t+"));
    f.remove(strefa);
    return f.trimmed();
}
}  // namespace

void ustawJezyk(const QLocale& j) { ustawiony() = j; }
QLocale jezyk() { return ustawiony() ? *ustawiony() : QLocale::system(); }

QString formatDatyCzasu() {
    // Built once per locale: every date-time cell of a list asks for it.
    static QString nazwa, format;
    const QLocale j = jezyk();
    // The locale's name is the key of the stored format, so a change by ustawJezyk takes effect at
    // the next call.
    if (j.name() != nazwa || format.isEmpty()) {
        format = j.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + bezStrefy(j.timeFormat(QLocale::LongFormat));
        nazwa = j.name();
    }
    return format;
}

QString dataCzas(const QDateTime& chwila) {
    if (!chwila.isValid()) return QString();
    return jezyk().toString(chwila, formatDatyCzasu());
}

QString data(const QDate& dzien) {
    if (!dzien.isValid()) return QString();
    return jezyk().toString(dzien, QLocale::ShortFormat);
}

qint64 setne(double wartosc) { return std::llround(wartosc * 100.0); }

qint64 calosc(double wartosc) { return setne(wartosc) / 100; }

QString liczba(double wartosc, int miejsca) {
    if (miejsca < 0) miejsca = 0;
    if (miejsca > 2) miejsca = 2;
    const qint64 s = setne(wartosc);
    qint64 dzielnik = 1;
    for (int i = miejsca; i < 2; ++i) dzielnik *= 10;
    // Integer rounding of the stored hundredths, half away from zero.
    const qint64 a = std::llabs(s);
    // For 2.25 with one decimal, a is 225 and dzielnik 10: (225 + 5) / 10 = 23, shown as 2 and 3.
    qint64 r = (a + dzielnik / 2) / dzielnik;
    // A value rounded to zero loses its sign: -0.04 with one decimal gives 0 here.
    const bool ujemna = s < 0 && r != 0;
    qint64 skala = 1;
    for (int i = 0; i < miejsca; ++i) skala *= 10;
    QString t = QString::number(r / skala);
    if (miejsca > 0)
        t += jezyk().decimalPoint() + QStringLiteral("%1").arg(r % skala, miejsca, 10, QLatin1Char('0'));
    return ujemna ? QStringLiteral("-") + t : t;
}

QString liczbaZwykla(double wartosc) {
    const qint64 s = setne(wartosc);
    // 20 is 2000 hundredths and needs no decimals; 21.5 is 2150 and needs one.
    if (s % 100 == 0) return liczba(wartosc, 0);
    if (s % 10 == 0) return liczba(wartosc, 1);
    return liczba(wartosc, 2);
}
}  // namespace FormatWyswietlania
