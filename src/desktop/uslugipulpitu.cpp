#include "uslugipulpitu.h"

namespace UslugiPulpitu {
std::function<int(QString&, int&, bool, int)> PokazListeCzujnikow;
std::function<void(TOknoPodglad2&, bool)> ZmienLiczbeAlarmow;
std::function<void(TOknoPodglad2&)> WlaczMiganieAlarmow;
std::function<void(TFMain&, TOknoPodglad2&)> KlikniecieWCzujnik;
std::function<void(int, int, const QString&, const QString&, int)> DodajPowiadomienie;
std::function<void(int, int, int)> UsunPowiadomienie;
std::function<void()> OdswiezListeCzujnikow;
std::function<void(TFMain&)> PoUmieszczeniuCzujnikow;

void PrzywrocDomyslne() {
    PokazListeCzujnikow = [](QString&, int&, bool, int) { return -1; };
    ZmienLiczbeAlarmow = [](TOknoPodglad2&, bool) {};
    WlaczMiganieAlarmow = [](TOknoPodglad2&) {};
    KlikniecieWCzujnik = [](TFMain&, TOknoPodglad2&) {};
    DodajPowiadomienie = [](int, int, const QString&, const QString&, int) {};
    UsunPowiadomienie = [](int, int, int) {};
    OdswiezListeCzujnikow = [] {};
    PoUmieszczeniuCzujnikow = [](TFMain&) {};
}

namespace {
const bool domyslneUslugiPulpitu = (PrzywrocDomyslne(), true);
}
}  // namespace UslugiPulpitu
