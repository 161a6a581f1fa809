#include "kreatory.h"

#include "fmain.h"
#include "kreatorczujnikow.h"
#include "kreatorinstalacji.h"
#include "przepytywanieokna.h"

#include <QAction>

void PodlaczKreatory(TFMain& okno, PrzepytywanieOkna& przepytywanie) {
    // Device windows hold the bus: polling stops before and resumes after; the desktop is hidden meanwhile.
    if (QAction* a = okno.akcja(QStringLiteral("Dodaj rejestrator")))
        QObject::connect(a, &QAction::triggered, &okno, [&okno, &przepytywanie] {
            przepytywanie.WylaczPrzepytywanie();
            okno.UkryjWszystko();
            int koniec = 0;
            PokazKreatorInstalacji(koniec);
            okno.PokazWszystko();
            if (koniec == 1) okno.UmiescNAPulpicieWszystkieCzujniki();
            przepytywanie.WlaczPrzepytywanie();
        });
    if (QAction* a = okno.akcja(QStringLiteral("Dodaj czujniki")))
        QObject::connect(a, &QAction::triggered, &okno, [&okno, &przepytywanie] {
            przepytywanie.WylaczPrzepytywanie();
            okno.UkryjWszystko();
            const bool nowe = PokazKreatorCzujnikow([&okno] { okno.UstawAktywnosc(); });
            okno.PokazWszystko();
            if (nowe) okno.UmiescNAPulpicieWszystkieCzujniki();
            przepytywanie.WlaczPrzepytywanie();
        });
}
