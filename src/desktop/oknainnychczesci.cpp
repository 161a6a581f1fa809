#include "oknainnychczesci.h"

#include "uslugiokna.h"

#include "fmain.h"
#include "flagiodczytu.h"
#include "komunikaty.h"

#include <QTimer>

namespace OknaInnychCzesci {
std::function<void(TFMain&)> WylaczPrzepytywanie;
std::function<void(TFMain&)> WlaczPrzepytywanie;
std::function<int(bool)> PokazGrupyCzujnikow;
std::function<int(bool)> PokazGrupyGodzin;
std::function<void()> PokazUstawieniaWydruku;
std::function<void(const QDateTime&, const QDateTime&)> PokazPodgladZdarzen;
std::function<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazRejestracje;
std::function<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazListeAlarmow;
std::function<void(int, int, const QDateTime&, const QDateTime&)> PokazListeDostaw;
std::function<bool(QDateTime&, QDateTime&, int&)> PokazWyborZakresuRaportu;
std::function<bool(const QList<int>&, QDateTime&, QDateTime&)> WybierzProces;
std::function<void(TFMain&)> WydrukTabeli;
std::function<void(TFMain&)> EksportXML;
std::function<void(TFMain&)> DrukujRaportZPulpitu;
std::function<void(TFMain&)> WykresWspolnyZPulpitu;
std::function<QString()> TekstNaglowkaWydruku;
std::function<void(int, int, int, bool, const QDateTime&, const QDateTime&)> PokazOknoWykresu;
std::function<void(int, const QDateTime&, const QDateTime&)> PokazPoziomySygnalu;
std::function<void()> PokazListeCentralek;
std::function<bool()> PokazKreatorCzujnikow;
std::function<int(int&)> PokazKreatorInstalacji;
std::function<void(int, int, int)> PokazKonfiguracjeCzujnika;
std::function<int(QStringList&, int&, int, int, int, int, int)> PokazWyszukiwanie;
std::function<void(int, int, int, bool, int)> PokazUstawieniaRNQ;
std::function<void(const QString&, const QString&, const QString&, int)> PokazPolaczenieCzujnika;
std::function<void()> PokazListePoziomow;
std::function<void(bool)> PokazGrupyAdresow;
std::function<void()> PokazOpcjePowiadamiania;
std::function<bool(UstawieniaGSMOkna&)> PokazKonfiguracjeGSM;
std::function<void()> PokazOpcjeGSMCentrali;
std::function<void()> ZatrzymajSprawdzanieGSM;
std::function<bool(QDateTime&, QDateTime&, const QString&, QString&)> PokazPlanowaneWylaczenie;
std::function<void(const QStringList&, int, bool, const QDateTime&, const QDateTime&)> PokazObszaryAlarmowe;
std::function<void(int, int, int)> PokazOknoPostepu;

QString TekstNiedostepne() { return QString::fromUtf8("To okno nie jest dostępne w tej wersji programu."); }

namespace {
void niedostepne() { PokazInfo(TekstNiedostepne()); }
}  // namespace

void PrzywrocPrzepytywanie() {
    // Without the scheduler: the bare hold, so a device window still finds the bus free.
    WylaczPrzepytywanie = [](TFMain& o) {
        o.Zegarglowny->stop();
        o.JestWyszukiwanie = true;
        AutomatycznyOdczytRejestracji = false;
        o.ZakonczWatek();
    };
    WlaczPrzepytywanie = [](TFMain& o) {
        o.JestWyszukiwanie = false;
        AutomatycznyOdczytRejestracji = true;
    };
}

void PrzywrocDomyslne() {
    PrzywrocPrzepytywanie();
    PokazGrupyCzujnikow = [](bool) {
        niedostepne();
        return -1;
    };
    PokazGrupyGodzin = [](bool) {
        niedostepne();
        return -1;
    };
    PokazUstawieniaWydruku = [] { niedostepne(); };
    PokazPodgladZdarzen = [](const QDateTime&, const QDateTime&) { niedostepne(); };
    PokazRejestracje = [](const QStringList&, int, bool, const QDateTime&, const QDateTime&) { niedostepne(); };
    PokazListeAlarmow = [](const QStringList&, int, bool, const QDateTime&, const QDateTime&) { niedostepne(); };
    PokazListeDostaw = [](int, int, const QDateTime&, const QDateTime&) { niedostepne(); };
    PokazWyborZakresuRaportu = [](QDateTime&, QDateTime&, int&) {
        niedostepne();
        return false;
    };
    WybierzProces = [](const QList<int>&, QDateTime&, QDateTime&) {
        niedostepne();
        return false;
    };
    const auto nicOkno = [](TFMain&) { niedostepne(); };
    WydrukTabeli = nicOkno;
    EksportXML = nicOkno;
    DrukujRaportZPulpitu = nicOkno;
    WykresWspolnyZPulpitu = nicOkno;
    TekstNaglowkaWydruku = [] { return QString(); };
    PokazOknoWykresu = [](int, int, int, bool, const QDateTime&, const QDateTime&) { niedostepne(); };
    PokazPoziomySygnalu = [](int, const QDateTime&, const QDateTime&) { niedostepne(); };
    PokazListeCentralek = [] { niedostepne(); };
    PokazKreatorInstalacji = [](int& koniec) { return UslugiOkna::PokazKreatorInstalacji(koniec); };
    PokazKreatorCzujnikow = [] {
        niedostepne();
        return false;
    };
    PokazKonfiguracjeCzujnika = [](int, int, int) { niedostepne(); };
    PokazWyszukiwanie = [](QStringList&, int&, int, int, int, int, int) {
        niedostepne();
        return -1;
    };
    PokazUstawieniaRNQ = [](int, int, int, bool, int) { niedostepne(); };
    PokazPolaczenieCzujnika = [](const QString&, const QString&, const QString&, int) { niedostepne(); };
    PokazListePoziomow = [] { niedostepne(); };
    PokazGrupyAdresow = [](bool) { niedostepne(); };
    PokazOpcjePowiadamiania = [] { niedostepne(); };
    PokazKonfiguracjeGSM = [](UstawieniaGSMOkna&) {
        niedostepne();
        return false;
    };
    PokazOpcjeGSMCentrali = [] { niedostepne(); };
    ZatrzymajSprawdzanieGSM = [] {};
    PokazPlanowaneWylaczenie = [](QDateTime&, QDateTime&, const QString&, QString&) {
        niedostepne();
        return false;
    };
    PokazObszaryAlarmowe = [](const QStringList&, int, bool, const QDateTime&, const QDateTime&) { niedostepne(); };
    PokazOknoPostepu = [](int, int, int) { niedostepne(); };
}

namespace {
const bool zainicjowane = (PrzywrocDomyslne(), true);
}
}  // namespace OknaInnychCzesci
