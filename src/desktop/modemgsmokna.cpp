#include "modemgsmokna.h"

#include "fmain.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "uslugiokna.h"
#include "oknokonfiguracjigsm.h"
#include "oknoopcjigsmcentrali.h"
#include "oknoopcjipoczty.h"
#include "zapytaniasms.h"

#include <QAction>
#include <QToolButton>

namespace {
TKodyAlarmow kodyRozkazuSMS(const RozkazSMS& r) {
    TKodyAlarmow k;
    k.alarm1 = r.a1;
    k.alarm2 = r.a2;
    k.drzwi = r.drz;
    k.trans = r.tr;
    k.pre1 = r.pre1;
    k.pre2 = r.pre2;
    k.alarm3 = r.a3;
    k.alarm4 = r.a4;
    return k;
}
}  // namespace

ModemGSMOkna::ModemGSMOkna(TFMain& okno, TDMbazy& dm, PowiadomieniaOkna& powiadomienia,
                           PrzepytywanieOkna* przepytywanie)
    : okno_(okno), dm_(dm), powiadomienia_(powiadomienia), przepytywanie_(przepytywanie) {
    gsm_ = std::make_unique<TForm3>(dm, powiadomienia.kolejka());
    kopiujUstawienia();
    gsm_->PotwierdzWyslanieSMSA = [this](const RozkazSMS& r, bool udane) {
        powiadomienia_.kopiujUstawienia();
        powiadomienia_.silnik().PotwierdzWyslanieSMSA(r.nr_czuj, kodyRozkazuSMS(r), r.etap, udane);
    };
    gsm_->OdrzucenieSMS = [this](const RozkazSMS& r) {
        powiadomienia_.kopiujUstawienia();
        powiadomienia_.silnik().OdrzucenieSMS(r.nr_czuj, kodyRozkazuSMS(r), r.etap);
    };
    gsm_->ProblemGSM = [this] { ProblemGSM(); };
    gsm_->AnalizujPytaniePrzezSMS = [this](const QString& odp) {
        AnalizujPytaniePrzezSMS(dm_, powiadomienia_.kolejka(), odp, okno_.ustawienia.numeralarmowej);
    };

    UslugiOkna::UstawWysylanieGSM = [this](bool wysylac) {
        kopiujUstawienia();
        gsm_->ustawienia.WysylacGSM = wysylac;
    };
    UslugiOkna::WlaczSprawdzanieGSM = [this] {
        kopiujUstawienia();
        gsm_->uruchom();
    };
    if (przepytywanie_)
        przepytywanie_->sprawdzPin = [this] {
            kopiujUstawienia();
            gsm_->SprawdzPin();
        };

    if (QAction* a = okno.akcja(QStringLiteral("Konfiguracja GSM")))
        QObject::connect(a, &QAction::triggered, &kontekst_, [this] { KonfiguracjaGSM(); });
    if (QAction* a = okno.akcja(QStringLiteral("Powiadamianie o alarmach przez E-mail")))
        QObject::connect(a, &QAction::triggered, &kontekst_, [this] { PowiadamianieEmail(); });
    if (auto* b = okno.findChild<QToolButton*>(QStringLiteral("POWIADOMIENIA SMS")))
        QObject::connect(b, &QToolButton::clicked, &kontekst_, [this] { PokazUstawieniaGSM(); });
}

ModemGSMOkna::~ModemGSMOkna() {
    UslugiOkna::UstawWysylanieGSM = [](bool) {};
    UslugiOkna::WlaczSprawdzanieGSM = [] {};
    if (przepytywanie_) przepytywanie_->sprawdzPin = nullptr;
    gsm_->zatrzymaj();
    problem_.czekaj();
}

QString ModemGSMOkna::TekstProblemu() { return QString::fromUtf8("Brak komunikacji z modułem GSM"); }

void ModemGSMOkna::kopiujUstawienia() {
    const UstawieniaProgramu& u = okno_.ustawienia;
    UstawieniaGSM& g = gsm_->ustawienia;
    g.WysylacGSM = u.WysylacGSM;
    g.IleDzienGSM = u.IleDzienGSM;
    g.PortGSM = u.PortGSM;
    g.BaudRateGSM = u.BaudRateGSM;
    g.FlowControl = u.MFlowControl;
    g.Dodac13GSM = u.Dodac13GSM;
}

void ModemGSMOkna::ProblemGSM() {
    okno_.UstawPanelStatusu(2, TekstProblemu());
    powiadomienia_.kopiujUstawienia();
    problem_.wyslij(dm_, powiadomienia_.silnik().ustawienia, powiadomienia_.silnik().teksty);
}

void ModemGSMOkna::KonfiguracjaGSM() {
    gsm_->zatrzymaj();
    UstawieniaProgramu& u = okno_.ustawienia;
    TDaneGSM d;
    d.wywylacalarmowa = u.wywylacalarmowa;
    d.numeralarmowej = u.numeralarmowej;
    d.tekstalarmowa = u.tekstalarmowa;
    d.czasWystawieniaAlarmu = u.czasWystawieniaAlarmu;
    d.wysylac = u.WysylacGSM;
    d.Pin = u.PINGSM;
    d.numercentrumWiadomosci = u.CentrumGSM;
    d.port = u.PortGSM;
    d.baudrate = u.BaudRateGSM;
    d.iledzien = u.IleDzienGSM;
    d.sterowanie = u.MFlowControl;
    d.Dodac13GSM = u.Dodac13GSM;
    d.PingujDzialanie = u.GSMPingujDzialanie;
    d.PingujOdKtorej = u.GSMPingujOdKtorej;
    d.PingujCoIle = u.GSMPingujCoIle;
    if (PokazKonfiguracjeGSM(d, &okno_)) {
        u.wywylacalarmowa = d.wywylacalarmowa;
        u.numeralarmowej = d.numeralarmowej;
        u.tekstalarmowa = d.tekstalarmowa;
        u.czasWystawieniaAlarmu = d.czasWystawieniaAlarmu;
        u.WysylacGSM = d.wysylac;
        u.PINGSM = d.Pin;
        u.CentrumGSM = d.numercentrumWiadomosci;
        u.PortGSM = d.port;
        u.BaudRateGSM = d.baudrate;
        u.IleDzienGSM = d.iledzien;
        u.MFlowControl = d.sterowanie;
        u.Dodac13GSM = d.Dodac13GSM;
        u.GSMPingujDzialanie = d.PingujDzialanie;
        u.GSMPingujOdKtorej = d.PingujOdKtorej;
        u.GSMPingujCoIle = d.PingujCoIle;
        okno_.ZapisacUstawienia = true;
    }
    kopiujUstawienia();
    gsm_->uruchom();
}

void ModemGSMOkna::PowiadamianieEmail() {
    UstawieniaProgramu& u = okno_.ustawienia;
    UstawieniaPoczty p;
    p.SerwerPoczty = u.SerwerPoczty;
    p.PortPoczty = u.PortPoczty;
    p.AdresNadawcy = u.AdresNadawcy;
    p.HasloNadawcy = u.HasloNadawcy;
    p.UserNadawcy = u.UserNadawcy;
    p.jestSSL = u.jestSSL;
    p.WysylacPocztaAlarmy = u.WysylacPocztaAlarmy;
    p.PingujDzialanie = u.PingujDzialanie;
    p.PingujOdKtorej = u.PingujOdKtorej;
    p.PingujCoIle = u.PingujCoIle;
    p.JestModem = u.JestModem;
    p.NazwaPolaczeniaModemowego = u.NazwaPolaczeniaModemowego;
    if (!PokazOpcjePowiadamiania(p, &okno_)) return;
    u.SerwerPoczty = p.SerwerPoczty;
    u.PortPoczty = p.PortPoczty;
    u.AdresNadawcy = p.AdresNadawcy;
    u.HasloNadawcy = p.HasloNadawcy;
    u.UserNadawcy = p.UserNadawcy;
    u.jestSSL = p.jestSSL;
    u.WysylacPocztaAlarmy = p.WysylacPocztaAlarmy;
    u.PingujDzialanie = p.PingujDzialanie;
    u.PingujOdKtorej = p.PingujOdKtorej;
    u.PingujCoIle = p.PingujCoIle;
    u.JestModem = p.JestModem;
    u.NazwaPolaczeniaModemowego = p.NazwaPolaczeniaModemowego;
    okno_.ZapisacUstawienia = true;
    powiadomienia_.kopiujUstawienia();
}

void ModemGSMOkna::PokazUstawieniaGSM() {
    if (okno_.TrybPracy != 1) return;
    if (przepytywanie_) przepytywanie_->WylaczPrzepytywanie();
    PokazOpcjeGSMCentrali(dm_, [this] { return okno_.iloscwatkow.load(); }, &okno_);
    if (przepytywanie_) przepytywanie_->WlaczPrzepytywanie();
}
