#include "plikiniznacznikdnia.h"

#include "plikini.h"
#include "wspolne.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace ZnacznikDnia {
namespace {
QMutex blokada;
// The days the files refused, by "path|section|key" (names without case, as the reader compares them).
QHash<QString, int> zachowane;
QSet<QString> zgloszone;

QString klucz(const PlikIni& ini, const QString& sekcja, const QString& nazwa) {
    return ini.sciezka() + QLatin1Char('|') + sekcja.toLower() + QLatin1Char('|') + nazwa.toLower();
}
}  // namespace

int czytaj(const QString& plik, const QString& sekcja, const QString& nazwa, int domyslny) {
    const PlikIni ini(plik);
    const int zPliku = ini.czytajInt(sekcja, nazwa, domyslny);
    QMutexLocker l(&blokada);
    const auto z = zachowane.constFind(klucz(ini, sekcja, nazwa));
    return z == zachowane.cend() ? zPliku : std::max(zPliku, *z);
}

bool zapisz(const QString& plik, const QString& sekcja, const QString& nazwa, int dzien, const QString& kto) {
    PlikIni ini(plik);
    const QString k = klucz(ini, sekcja, nazwa);
    if (ini.zapiszInt(sekcja, nazwa, dzien)) {
        QMutexLocker l(&blokada);
        zachowane.remove(k);
        return true;
    }
    bool pierwszy = false;
    {
        QMutexLocker l(&blokada);
        // Set, not raised: a job that takes its day back (a failed run) is tried again.
        zachowane.insert(k, dzien);
        pierwszy = !zgloszone.contains(k);
        zgloszone.insert(k);
    }
    if (pierwszy)
        LogujSystem(QStringLiteral("%1: nie zapisano %2 w pliku %3: %4; do końca pracy programu dzień jest "
                                   "pamiętany bez pliku")
                        .arg(kto, nazwa, ini.sciezka(), ini.bladZapisu()));
    return false;
}

}  // namespace ZnacznikDnia
