#include "uslugiokna.h"

namespace UslugiOkna {
std::function<int(int& koniec)> PokazKreatorInstalacji;
std::function<void(bool zapis)> PokazTransmisjeKonfiguracji;
std::function<void(TFMain&)> Zegarglowny;
std::function<void(TFMain&)> TimerKoniecWatku;
std::function<void(TFMain&)> TimerAwaria;
std::function<void(TFMain&)> TimerCzas;
std::function<void(TFMain&)> TimerAlarm;
std::function<void(TFMain&)> TimerAlarmWiz;
std::function<void(TFMain&)> TimerBuczek;
std::function<void(const ArgumentyPowiadomien&)> SprawdzPowiadomieniaOAlarmach;
std::function<void(bool wysylacGSM)> UstawWysylanieGSM;
std::function<void()> WlaczSprawdzanieGSM;
std::function<void()> UtworzMonitOptymalizacji;
std::function<void()> UtworzModemGSM;
std::function<void()> UtworzModulArchiwum;
std::function<void()> OdswiezListeCzujnikow;
std::function<void()> OdswiezListeAlarmow;
std::function<void()> CzytajDanePaneluRNQ;

void PrzywrocDomyslne() {
    PokazKreatorInstalacji = [](int& koniec) {
        koniec = 0;
        return 0;
    };
    PokazTransmisjeKonfiguracji = [](bool) {};
    const auto nic = [](TFMain&) {};
    Zegarglowny = nic;
    TimerKoniecWatku = nic;
    TimerAwaria = nic;
    TimerCzas = nic;
    TimerAlarm = nic;
    TimerAlarmWiz = nic;
    TimerBuczek = nic;
    SprawdzPowiadomieniaOAlarmach = [](const ArgumentyPowiadomien&) {};
    UstawWysylanieGSM = [](bool) {};
    WlaczSprawdzanieGSM = [] {};
    UtworzMonitOptymalizacji = [] {};
    UtworzModemGSM = [] {};
    UtworzModulArchiwum = [] {};
    OdswiezListeCzujnikow = [] {};
    OdswiezListeAlarmow = [] {};
    CzytajDanePaneluRNQ = [] {};
}

namespace {
const bool zainicjowane = (PrzywrocDomyslne(), true);
}
}  // namespace UslugiOkna
