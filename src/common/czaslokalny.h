#pragma once
// Local wall-clock fields and the moments they name: the one place where fields (a stored TIMESTAMP, a
// device's clock, a time typed or picked) become a local time. Fields inside the hour the clock skips
// in spring are taken forward by the skipped length; fields inside the hour repeated in autumn name
// their earlier occurrence, the same every time (the C library's own conversion picks either, after
// whichever time it converted last). Moments made here compare and subtract in real elapsed time.
//
// The local zone is the C library's. A process started without TZ gets TZ=":/etc/localtime" (the
// system's zone, as with TZ unset) before main(): with TZ unset the library checks that file for a
// change at every conversion, a file system call each, so the zone is read once per run instead.

#include <QDateTime>

// The local time of wall-clock fields. Fields that are not a valid date and time come back as
// QDateTime(data, czas) does.
QDateTime CzasLokalnyZPol(const QDate& data, const QTime& czas);
// The same for the date and time fields of a date-time (also of one Qt holds as invalid because its
// fields lie in the skipped hour).
inline QDateTime CzasLokalnyZPol(const QDateTime& pola) { return CzasLokalnyZPol(pola.date(), pola.time()); }
// The same for fields given as milliseconds since 1970-01-01 00:00 of the wall clock (every day 86,400
// seconds), as a stored timestamp counts them: no date and time to build first.
QDateTime CzasLokalnyZMsPol(qint64 msPol);

// The same, but fields inside the skipped hour name the first moment after it (the clock's change
// itself): the edge of a span of fields, so that the span keeps every moment its fields cover.
QDateTime CzasLokalnyPoLuce(const QDate& data, const QTime& czas);

// The same, but fields inside the repeated hour name their later occurrence.
QDateTime PozniejszeWystapieniePol(const QDate& data, const QTime& czas);
// A due time read back from its fields with nothing else known of it: the earlier occurrence when that
// is not before `teraz`, else the later one (the same time when the fields name one moment).
QDateTime TerminZPol(const QDateTime& odczytany, const QDateTime& teraz);

// A time read back from its fields: `zapisany`, the moment written, while the fields are still its
// fields (so a moment of the repeated hour's second pass comes back as itself), else `odczytany`.
QDateTime OdczytanyJakoZapisany(const QDateTime& odczytany, const QDateTime& zapisany);

// The fields lie in the skipped hour: no local moment shows them.
bool PolaWLuce(const QDate& data, const QTime& czas);

// The moment is the later of two with the same wall-clock fields (the second pass through the repeated
// hour).
bool DrugiePrzejscie(const QDateTime& chwila);
// For a moment of the second pass: the wall-clock time at which the repeated hour ends (03:00 when the
// clock goes back from 03:00 to 02:00), as a local time. Any other moment gives itself.
QDateTime KoniecPowtorzonejGodziny(const QDateTime& chwila);

// Wall-clock fields moved by whole seconds as the wall clock counts them (every day 24 hours, no hour
// skipped or repeated), then made a local time as above.
QDateTime PrzesunNaZegarze(const QDate& data, const QTime& czas, qint64 sekundy);
