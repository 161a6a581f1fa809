#include "czasurzadzenia.h"

std::optional<CzasUrzadzenia> CzasUrzadzenia::z(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda) {
    const QDate data(rok, miesiac, dzien);
    if (!data.isValid() || godzina < 0 || godzina > 23 || minuta < 0 || minuta > 59 || sekunda < 0 || sekunda > 59)
        return std::nullopt;
    return CzasUrzadzenia(QDateTime(data, QTime(godzina, minuta, sekunda), Qt::UTC).toMSecsSinceEpoch());
}

CzasUrzadzenia CzasUrzadzenia::zSekund1970(qint64 sekundy) { return CzasUrzadzenia(sekundy * 1000); }

QDateTime CzasUrzadzenia::lokalny() const {
    const QDateTime pola = QDateTime::fromMSecsSinceEpoch(ms_, Qt::UTC);
    return CzasLokalnyZPol(pola.date(), pola.time());
}

QDateTime CzasLokalnyZPol(const QDate& data, const QTime& czas) {
    QDateTime t(data, czas, Qt::LocalTime);
    if (t.isValid()) return t;
    // In the skipped hour: read the fields with the offset in force before the change, which lands as
    // far after the change as the fields lie after its start.
    const QDateTime jakoUtc(data, czas, Qt::UTC);
    const QDateTime przed = QDateTime(data, czas, Qt::UTC).addSecs(-6 * 3600);
    const int przesuniecie = QDateTime(przed.date(), przed.time(), Qt::LocalTime).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(jakoUtc.toMSecsSinceEpoch() - qint64(przesuniecie) * 1000, Qt::LocalTime);
}
