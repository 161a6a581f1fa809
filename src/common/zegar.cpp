/*
 * Keeps one mutex-guarded clock that either follows the system or stands at a set moment, and
 * converts date-times to day counts from 30 December 1899 and back. The day conversions share no
 * state with the clock; they work on calendar date and time of day, using UTC only so that
 * daylight saving cannot bend the arithmetic.
 */
#include "zegar.h"

#include "czaslokalny.h"

#include <QMutex>
#include <cmath>

namespace {
QMutex blokadaZegara;
bool ustawiony = false;
QDateTime stala;
const QDateTime epoka(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
constexpr qint64 msDoby = 86400000;
}  // namespace

QDateTime Zegar::teraz() {
    QMutexLocker l(&blokadaZegara);
    return ustawiony ? stala : QDateTime::currentDateTime();
}

void Zegar::ustaw(const QDateTime& chwila) {
    QMutexLocker l(&blokadaZegara);
    ustawiony = true;
    stala = chwila;
}

void Zegar::przesun(qint64 milisekundy) {
    QMutexLocker l(&blokadaZegara);
    if (!ustawiony) {
        ustawiony = true;
        stala = QDateTime::currentDateTime();
    }
    stala = stala.addMSecs(milisekundy);
}

void Zegar::systemowy() {
    QMutexLocker l(&blokadaZegara);
    ustawiony = false;
}

QDateTime CzasDni::zDni(double dni) {
    // Negative day counts keep the time of day positive, as the stored format does.
    const double dzien = std::trunc(dni);
    const qint64 msWDniu = std::llround(std::fabs(dni - dzien) * msDoby);
    const QDateTime utc = epoka.addDays(static_cast<qint64>(dzien)).addMSecs(msWDniu);
    return CzasLokalnyZPol(utc.date(), utc.time());
}

// The fraction moves away from zero on negative days: 29 December 1899 06:00 gives -1.25, which
// zDni reads back as day -1 plus 0.25.
double CzasDni::naDni(const QDateTime& chwila) {
    const QDateTime jakoUtc(chwila.date(), chwila.time(), Qt::UTC);
    const qint64 dni = epoka.date().daysTo(jakoUtc.date());
    const qint64 ms = jakoUtc.time().msecsSinceStartOfDay();
    if (dni >= 0) return dni + static_cast<double>(ms) / msDoby;
    return dni - static_cast<double>(ms) / msDoby;
}
