/*
 * Answers the lists' questions about the program's state and defines the hooks through which they
 * open windows of other parts. While FMain exists, the state it owns is read from and written to
 * it; otherwise a substitute object kept here takes its place, so the same calls work without a
 * main window.
 */
#include "uslugilist.h"

#include "fmain.h"
#include "folderprogramu.h"
#include "plikini.h"
#include "wspolne.h"

#include <memory>

namespace UslugiList {
StanZastepczy& zastepczy() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static StanZastepczy s;
    return s;
}

int TypUzytkownika() { return FMain ? FMain->TypUzytkownika.load() : zastepczy().TypUzytkownika; }
// Read from Wspolne with or without a main window, which is why StanZastepczy has no field for it.
bool TrybArchiwum() { return Wspolne::TrybArchiwum.load(); }
bool ObslugaNAzwProjektow() {
    return FMain ? FMain->ustawienia.ObslugaNAzwProjektow : zastepczy().ObslugaNAzwProjektow;
}
QDateTime ostatniaDataOD() { return FMain ? FMain->ostatniaDataOD : zastepczy().ostatniaDataOD; }
QDateTime ostatniaDataDO() { return FMain ? FMain->ostatniaDataDO : zastepczy().ostatniaDataDO; }
void ustawOstatniZakres(const QDateTime& od, const QDateTime& do_) {
    if (FMain) {
        FMain->ostatniaDataOD = od;
        FMain->ostatniaDataDO = do_;
    } else {
        zastepczy().ostatniaDataOD = od;
        zastepczy().ostatniaDataDO = do_;
    }
}

PlikIni& PlikUstawien() {
    if (FMain && FMain->FDlaINi) return *FMain->FDlaINi;
    // Without a main window the file of the current program folder.
    static std::unique_ptr<PlikIni> plik;
    const QString sciezka = FolderProgramu::plik(QStringLiteral("Kerrowin.ini"));
    // Replacing the object when the folder changes ends the life of the one returned earlier, so a
    // caller must not keep the reference.
    if (!plik || plik->sciezka() != sciezka) plik = std::make_unique<PlikIni>(sciezka);
    return *plik;
}

QString SciezkaRaportow() {
    // An empty setting counts as not set.
    if (FMain && !FMain->ustawienia.SciezkaDoRaportow.isEmpty()) return FMain->ustawienia.SciezkaDoRaportow;
    return Wspolne::SciezkaRaportow;
}

Haczyk<void(int, int, int, const QDateTime&, const QDateTime&, bool)> PokazOknoWykresu{"UslugiList",
                                                                                       "PokazOknoWykresu"};
Haczyk<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazObszaryAlarmowe{
    "UslugiList", "PokazObszaryAlarmowe"};
Haczyk<void(int, int, int)> PokazKonfiguracjeCzujnika{"UslugiList", "PokazKonfiguracjeCzujnika"};
Haczyk<bool(int, const QString&)> EdytujGrupe{"UslugiList", "EdytujGrupe"};
Haczyk<void(const QVector<int>&, const QStringList&, const QDateTime&, const QDateTime&)> PokazWykresWspolny{
    "UslugiList", "PokazWykresWspolny"};
Haczyk<void(int)> PokazPlanowanieWylaczen{"UslugiList", "PokazPlanowanieWylaczen"};

bool SaProcesy() { return FMain ? FMain->ustawienia.SaProcesy : zastepczy().SaProcesy; }

void PrzywrocDomyslne() {
    zastepczy() = StanZastepczy();
    // The name has to equal the first argument given to the hooks above. Values held by an
    // existing main window are not reset.
    Haczyki::przywroc(QStringLiteral("UslugiList"));
}
}  // namespace UslugiList
