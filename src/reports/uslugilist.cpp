#include "uslugilist.h"

#include "fmain.h"
#include "folderprogramu.h"
#include "plikini.h"
#include "wspolne.h"

#include <memory>

namespace UslugiList {
StanZastepczy& zastepczy() {
    static StanZastepczy s;
    return s;
}

int TypUzytkownika() { return FMain ? FMain->TypUzytkownika.load() : zastepczy().TypUzytkownika; }
int TrybPracy() { return FMain ? FMain->TrybPracy.load() : zastepczy().TrybPracy; }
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
    if (!plik || plik->sciezka() != sciezka) plik = std::make_unique<PlikIni>(sciezka);
    return *plik;
}

QString SciezkaRaportow() {
    if (FMain && !FMain->ustawienia.SciezkaDoRaportow.isEmpty()) return FMain->ustawienia.SciezkaDoRaportow;
    return Wspolne::SciezkaRaportow;
}

std::function<void(int, int, int, const QDateTime&, const QDateTime&, bool)> PokazOknoWykresu;
std::function<void(int, const QDateTime&, const QDateTime&)> DrukujRaportCzujnika;
std::function<void(const QDateTime&, const QDateTime&, bool)> PokazWyborWydruku;
std::function<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazObszaryAlarmowe;
std::function<void(int, int, int)> PokazKonfiguracjeCzujnika;
std::function<bool(int, const QString&)> EdytujGrupe;
std::function<void(int)> PokazPosteprejestracji;
std::function<void(int)> PolaczenieCzujnikaZCentralka;
std::function<void(int)> PokazListesygnalow;
std::function<void(int, const QString&, int)> AktualizujDaneCzujnika;
std::function<void()> WylaczPrzepytywanie;
std::function<void()> WlaczPrzepytywanie;
std::function<void(const QString&)> PokazPomoc;
std::function<int(int, int, int, int)> UsunCzujnikZCentraliRadioNew;
std::function<void(const QVector<int>&, const QStringList&, const QDateTime&, const QDateTime&)> PokazWykresWspolny;
std::function<void(int)> PokazPlanowanieWylaczen;

bool SaProcesy() { return FMain ? FMain->ustawienia.SaProcesy : zastepczy().SaProcesy; }

void PrzywrocDomyslne() {
    zastepczy() = StanZastepczy();
    PokazOknoWykresu = [](int, int, int, const QDateTime&, const QDateTime&, bool) {};
    DrukujRaportCzujnika = [](int, const QDateTime&, const QDateTime&) {};
    PokazWyborWydruku = [](const QDateTime&, const QDateTime&, bool) {};
    PokazObszaryAlarmowe = [](const QStringList&, int, bool, const QDateTime&, const QDateTime&) {};
    PokazKonfiguracjeCzujnika = [](int, int, int) {};
    EdytujGrupe = [](int, const QString&) { return false; };
    PokazPosteprejestracji = [](int) {};
    PolaczenieCzujnikaZCentralka = [](int) {};
    PokazListesygnalow = [](int) {};
    AktualizujDaneCzujnika = [](int, const QString&, int) {};
    WylaczPrzepytywanie = [] {};
    WlaczPrzepytywanie = [] {};
    PokazPomoc = [](const QString&) {};
    UsunCzujnikZCentraliRadioNew = [](int, int, int, int) { return 1; };
    PokazWykresWspolny = [](const QVector<int>&, const QStringList&, const QDateTime&, const QDateTime&) {};
    PokazPlanowanieWylaczen = [](int) {};
}

namespace {
// The defaults are in place before any list opens.
const bool domyslne = (PrzywrocDomyslne(), true);
}  // namespace
}  // namespace UslugiList
