/*
 * Moves damaged files aside and collects notices about them in one list in memory, guarded by a
 * mutex. Each reporting function appends its entry to the list, and odbierz empties it. The first
 * two also write to the system log; uwaga leaves that to its caller.
 */
#include "plikiodlozone.h"

#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>
#include <utility>

namespace PlikiOdlozone {
namespace {
QMutex blokada;
std::vector<Odlozony> oczekujace;

// The name must be free because rename() would silently replace an existing file. exists() follows
// links and is false for a dangling one, hence the separate isSymLink test. A second damage within
// the same second gets "-2", the next "-3".
QString wolnaNazwa(const QString& sciezka) {
    const QString baza =
        sciezka + QStringLiteral(".uszkodzony-") + Zegar::teraz().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString nazwa = baza;
    for (int n = 2; QFileInfo::exists(nazwa) || QFileInfo(nazwa).isSymLink(); ++n)
        nazwa = baza + QLatin1Char('-') + QString::number(n);
    return nazwa;
}
}  // namespace

QString odloz(const QString& sciezka, const QString& powod, Odlozony* wpis) {
    const QString nowa = wolnaNazwa(sciezka);
    // rename() moves a folder as well as a file, and never copies: nothing of it is lost on a full disk.
    const bool przeniesiony = std::rename(QFile::encodeName(sciezka).constData(), QFile::encodeName(nowa).constData()) == 0;
    Odlozony o{QFileInfo(sciezka).fileName(), przeniesiony ? QFileInfo(nowa).fileName() : QString(), powod,
               Odlozony::Rodzaj::Odlozony, sciezka, {}, {}};
    if (przeniesiony)
        LogujSystem(QStringLiteral("Plik %1 uszkodzony (%2): odłożony jako %3, praca trwa bez niego")
                        .arg(QDir::toNativeSeparators(sciezka), powod, o.nowaNazwa));
    else
        LogujSystem(QStringLiteral("Plik %1 uszkodzony (%2) i nie można zmienić jego nazwy: praca trwa bez niego")
                        .arg(QDir::toNativeSeparators(sciezka), powod));
    if (wpis) *wpis = o;
    // Locked only now, so neither the rename nor the logging holds up another thread that adds or
    // takes notices.
    QMutexLocker l(&blokada);
    oczekujace.push_back(o);
    // A failed rename still leaves its notice in the list, with nowaNazwa empty; only the returned
    // path differs.
    return przeniesiony ? nowa : QString();
}

Odlozony nieczytelny(const QString& sciezka, const QString& powod) {
    LogujSystem(QStringLiteral("Plik %1 nie daje się odczytać (%2): pozostawiony bez zmian i nie będzie zapisywany "
                               "do końca pracy programu, praca trwa na ustawieniach domyślnych")
                    .arg(QDir::toNativeSeparators(sciezka), powod));
    QMutexLocker l(&blokada);
    const Odlozony o{QFileInfo(sciezka).fileName(), QString(), powod, Odlozony::Rodzaj::Nieczytelny, sciezka, {}, {}};
    oczekujace.push_back(o);
    return o;
}

Odlozony uwaga(const QString& sciezka, const QString& naglowek, const QString& opis) {
    QMutexLocker l(&blokada);
    const Odlozony o{QFileInfo(sciezka).fileName(), QString(), QString(), Odlozony::Rodzaj::Uwaga, sciezka,
                     naglowek, opis};
    oczekujace.push_back(o);
    return o;
}

std::vector<Odlozony> odbierz() {
    QMutexLocker l(&blokada);
    // Taking and emptying happen under one lock, so a notice added meanwhile lands either in this
    // batch or in the next, never in both.
    return std::exchange(oczekujace, {});
}

}  // namespace PlikiOdlozone
