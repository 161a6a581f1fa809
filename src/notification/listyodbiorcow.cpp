/*
 * Reads a recipient list into lines and reports when its readability changes. Each read passes its
 * result to zglos(), which compares it with the failures remembered by path and logs only the
 * first failure and its end. The panel may be set later than the first read: UstawPanel() then
 * shows what is still remembered.
 */
#include "listyodbiorcow.h"

#include "awariazapisu.h"
#include "folderprogramu.h"
#include "kodowanie.h"
#include "odczytpliku.h"
#include "przerwabazy.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {
// Any name other than the SMS list's falls to the e-mail entry, so the bare file name is expected
// here.
int typWpisu(const QString& nazwa) {
    return nazwa == ListyOdbiorcow::SMS ? WpisyAwarii::ListaSMSNieczytelna : WpisyAwarii::ListaEmailNieczytelna;
}

// The lists found unreadable and not read since, by path.
struct Awaria {
    QDateTime od;
    QString powod;
};
// Guards awarie; it is released before logging and panel calls, as it is not recursive and a list
// read from within them would block.
QMutex blokada;
QHash<QString, Awaria> awarie;
SygnalizacjaAlarmow* panel = nullptr;

void pokaz(const QString& nazwa, const QString& powod) {
    if (!panel) return;
    panel->UstawWpisOgolny(typWpisu(nazwa), QStringLiteral("Nieczytelna lista odbiorców %1").arg(nazwa),
                           QStringLiteral("jej odbiorcy nie są powiadamiani o alarmach: %1").arg(powod), false);
}

void zglos(const QString& nazwa, const QString& sciezka, const ListaOdbiorcow& l) {
    QMutexLocker z(&blokada);
    const auto it = awarie.find(sciezka);
    if (l.nieczytelna()) {
        // Already announced; the time and reason of the first failure stay.
        if (it != awarie.end()) return;
        awarie.insert(sciezka, {Zegar::teraz(), l.powod});
        z.unlock();
        LogujSystem(QStringLiteral("Lista odbiorców %1 nieczytelna (%2): jej odbiorcy nie są powiadamiani o alarmach, "
                                   "dopóki pliku nie da się odczytać")
                        .arg(QDir::toNativeSeparators(sciezka), l.powod));
        pokaz(nazwa, l.powod);
        return;
    }
    if (it == awarie.end()) return;
    // Taken before erase() invalidates the iterator. Unreadable from 10:00:00 and read at 10:01:30
    // gives 90 seconds.
    const qint64 sekundy = it->od.secsTo(Zegar::teraz());
    awarie.erase(it);
    z.unlock();
    LogujSystem(QStringLiteral("Lista odbiorców %1 %2 po %3")
                    .arg(QDir::toNativeSeparators(sciezka),
                         l.odczytana() ? QStringLiteral("znów czytelna, jej odbiorcy są powiadamiani")
                                       : QStringLiteral("usunięta"),
                         DlugoscPrzerwy(sekundy)));
    if (panel) panel->UsunWpisOgolny(typWpisu(nazwa));
}
}  // namespace

ListaOdbiorcow CzytajListeOdbiorcow(const QString& nazwa) {
    const QString sciezka = FolderProgramu::plik(nazwa);
    ListaOdbiorcow l;
    const OdczytPliku o = OdczytPliku::czytaj(sciezka);
    if (o.stan == OdczytPliku::Stan::Odczytany) {
        l.stan = ListaOdbiorcow::Stan::Odczytana;
        QString t = Kodowanie::zPliku(o.bajty);
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Splitting an empty text would give one blank line, so an empty file keeps no lines.
        if (!t.isEmpty()) {
            // "a\n\nb\n" splits into "a", "", "b", ""; the last is dropped below, leaving three
            // lines with the blank one kept.
            l.linie = t.split(QLatin1Char('\n'));
            if (t.endsWith(QLatin1Char('\n'))) l.linie.removeLast();  // a closing line break starts no line
        }
    } else if (o.stan == OdczytPliku::Stan::Nieczytelny) {
        l.stan = ListaOdbiorcow::Stan::Nieczytelna;
        l.powod = o.powod;
    }
    // The name is cut to its last part to match the panel entry, while the full path identifies
    // the failure.
    zglos(QFileInfo(nazwa).fileName(), sciezka, l);
    return l;
}

namespace ListyOdbiorcow {

void Sprawdz() {
    CzytajListeOdbiorcow(Email);
    CzytajListeOdbiorcow(SMS);
}

void UstawPanel(SygnalizacjaAlarmow* p) {
    panel = p;
    if (!panel) return;
    // Only the lists of this program folder (a test makes many).
    for (const QString& nazwa : {Email, SMS}) {
        QString powod;
        {
            // The reason is copied under the lock, which ends with this block, before pokaz() is
            // called.
            QMutexLocker z(&blokada);
            const auto it = awarie.constFind(FolderProgramu::plik(nazwa));
            if (it == awarie.constEnd()) continue;
            powod = it->powod;
        }
        pokaz(nazwa, powod);
    }
}

}  // namespace ListyOdbiorcow
