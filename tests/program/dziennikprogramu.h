#pragma once
// The monitoring program's system log ("RaportSystem.txt" of its folder) as the tests read it: its text,
// its lines with their times, the start an outage's first line names and the length its return line
// gives, and the words that begin the outage lines of the database.

#include "kodowanie.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace dziennikprogramu {
inline const QString LiniaWatku = QStringLiteral("Odczyt czujników wstrzymany, brak połączenia z bazą danych: ");
// A network client polls no device: its line says only that the database cannot be reached.
inline const QString LiniaKlienta =
    QStringLiteral("Brak połączenia z bazą danych, stan czujników nie jest odświeżany: ");
inline const QString PowrotWatku = QStringLiteral("Odczyt czujników: Połączenie z bazą danych przywrócone po ");
inline const QString PowrotKlienta =
    QStringLiteral("Stan czujników z bazy danych: Połączenie z bazą danych przywrócone po ");
inline const QString LiniaStartu = QStringLiteral("Start programu wstrzymany, brak połączenia z bazą danych: ");
inline const QString PowrotStartu = QStringLiteral("Start programu: Połączenie z bazą danych przywrócone po ");

inline QString dziennik(const QString& folder) {
    QFile f(folder + QStringLiteral("/RaportSystem.txt"));
    return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
}

// A line of the system log: its time and its text.
struct LiniaDziennika {
    QDateTime czas;
    QString tekst;
};
inline QList<LiniaDziennika> linieDziennika(const QString& folder) {
    QList<LiniaDziennika> l;
    for (const QString& w : dziennik(folder).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        l << LiniaDziennika{QDateTime::fromString(w.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss")), w.mid(19)};
    return l;
}
// The outage's start a start line names ("; od hh:mm:ss", with the date when not the line's own).
inline QDateTime odKiedy(const LiniaDziennika& l) {
    const QString od = l.tekst.section(QStringLiteral("; od "), -1);
    if (od.size() > 8) return QDateTime::fromString(od, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QDateTime(l.czas.date(), QTime::fromString(od, QStringLiteral("hh:mm:ss")));
}
// The length a return line gives, in seconds ("45 s", "3 min 5 s", "2 h 0 min").
inline qint64 dlugosc(const QString& tekst) {
    const QStringList s = tekst.section(QStringLiteral("przywrócone po "), -1).split(QLatin1Char(' '));
    if (s.size() == 2) return s[0].toLongLong();
    if (s.size() == 4 && s[1] == QLatin1String("min")) return s[0].toLongLong() * 60 + s[2].toLongLong();
    return s[0].toLongLong() * 3600 + s[2].toLongLong() * 60;
}
}  // namespace dziennikprogramu

using namespace dziennikprogramu;
