/*
 * Packs calendar fields or a count of seconds into one millisecond value and unpacks it into a
 * local time on request.
 */
#include "czasurzadzenia.h"

std::optional<CzasUrzadzenia> CzasUrzadzenia::z(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda) {
    const QDate data(rok, miesiac, dzien);
    if (!data.isValid() || godzina < 0 || godzina > 23 || minuta < 0 || minuta > 59 || sekunda < 0 || sekunda > 59)
        return std::nullopt;
    return CzasUrzadzenia(QDateTime(data, QTime(godzina, minuta, sekunda), Qt::UTC).toMSecsSinceEpoch());
}

CzasUrzadzenia CzasUrzadzenia::zSekund1970(qint64 sekundy) { return CzasUrzadzenia(sekundy * 1000); }

QDateTime CzasUrzadzenia::lokalny() const {
    // Reading back in UTC returns exactly the fields that z packed, before any local rule applies.
    const QDateTime pola = QDateTime::fromMSecsSinceEpoch(ms_, Qt::UTC);
    return CzasLokalnyZPol(pola.date(), pola.time());
}
