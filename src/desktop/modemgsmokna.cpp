/*
 * Links the GSM driver with the main window, the notification engine and the scheduler. The driver
 * works on its own copy of the modem settings, which kopiujUstawienia refreshes from the main
 * window, and reports back through callbacks set in the constructor. The flag awaria_ joins the
 * two sides of a failure: ProblemGSM raises it, ModemSprawny clears it, and the scheduler asks for
 * it to restore the status text. The menu commands edit the main window's settings and mark them
 * for saving.
 */
#include "modemgsmokna.h"

#include "fmain.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "oknokonfiguracjigsm.h"
#include "oknoopcjigsmcentrali.h"
#include "oknoopcjipoczty.h"
#include "zapytaniasms.h"


ModemGSMOkna::ModemGSMOkna(TFMain& okno, TDMbazy& dm, PowiadomieniaOkna& powiadomienia,
                           PrzepytywanieOkna* przepytywanie)
    : okno_(okno), dm_(dm), powiadomienia_(powiadomienia), przepytywanie_(przepytywanie) {
    gsm_ = std::make_unique<TForm3>(dm, powiadomienia.kolejka());
    kopiujUstawienia();
    // The engine's settings are refreshed first, so the confirmation is handled under those in
    // force now.
    gsm_->PotwierdzWyslanieSMSA = [this](const RozkazSMS& r, bool udane) {
        powiadomienia_.kopiujUstawienia();
        powiadomienia_.silnik().PotwierdzWyslanieSMSA(r, udane);
    };
    gsm_->OdrzucenieSMS = [this](const RozkazSMS& r) {
        powiadomienia_.kopiujUstawienia();
        powiadomienia_.silnik().OdrzucenieSMS(r);
    };
    gsm_->PrzeterminowanieSMS = [this](const RozkazSMS& r) { powiadomienia_.silnik().PrzeterminowanieSMS(r.nr_czuj, r.etap); };
    gsm_->ProblemGSM = [this] { ProblemGSM(); };
    gsm_->ModemSprawny = [this] { awaria_ = false; };
    // The alarm number is read when a query arrives, so a change of it needs no new connection.
    gsm_->AnalizujPytaniePrzezSMS = [this](const QString& odp) {
        AnalizujPytaniePrzezSMS(dm_, powiadomienia_.kolejka(), odp, okno_.ustawienia.numeralarmowej);
    };

    if (przepytywanie_) {
        przepytywanie_->sprawdzPin = [this] {
            kopiujUstawienia();
            gsm_->SprawdzPin();
        };
        // The scheduler clears the modem's text at every cycle start; it comes back while the failure
        // lasts.
        przepytywanie_->awariaModemu = [this] { return awaria_ ? TekstProblemu() : QString(); };
    }
    // The main window's commands stop the driver, show these windows and start the driver again.
    okno_.modemGSM = this;
}

ModemGSMOkna::~ModemGSMOkna() {
    // Cleared only while it still points here, so that another object registered since then is
    // left alone.
    if (okno_.modemGSM == this) okno_.modemGSM = nullptr;
    if (przepytywanie_) {
        przepytywanie_->sprawdzPin = nullptr;
        przepytywanie_->awariaModemu = nullptr;
    }
    // The driver stops before czekaj, so that it cannot report a new failure, and start another
    // mail, once the wait is over.
    gsm_->zatrzymaj();
    problem_.czekaj();
}

void ModemGSMOkna::UstawWysylanie(bool wysylac) {
    kopiujUstawienia();
    // Must follow the copy, which would overwrite it. The value lasts until the next
    // kopiujUstawienia brings back the main window's.
    gsm_->ustawienia.WysylacGSM = wysylac;
}

void ModemGSMOkna::WlaczSprawdzanie() {
    kopiujUstawienia();
    gsm_->uruchom();
}

void ModemGSMOkna::ZatrzymajSprawdzanie() { gsm_->zatrzymaj(); }

QString ModemGSMOkna::TekstProblemu() { return QString::fromUtf8("Brak komunikacji z modułem GSM"); }

// Copies one way, from the main window to the driver. A modem setting changed in the window
// reaches the driver only through this call.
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
    // Raised first, so a cycle start that clears the status bar already finds the text to put
    // back.
    awaria_ = true;
    okno_.UstawPanelStatusu(2, TekstProblemu());
    powiadomienia_.kopiujUstawienia();
    problem_.wyslij(dm_, powiadomienia_.silnik().ustawienia, powiadomienia_.silnik().teksty);
}

bool ModemGSMOkna::KonfiguracjaGSM(TDaneGSM& d) {
    if (!PokazKonfiguracjeGSM(d, &okno_)) return false;
    // Only marks the settings for saving; passing them to the driver is left to the caller.
    okno_.ZapisacUstawienia = true;
    return true;
}

void ModemGSMOkna::PowiadamianieEmail() {
    UstawieniaProgramu& u = okno_.ustawienia;
    // The window edits this copy, so a cancel leaves the settings as they were. A new mail setting
    // needs a line both here and in the copying back.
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
    u.zapisacWysylacPocztaAlarmy = true;  // the user set it here: the close writes it
    u.PingujDzialanie = p.PingujDzialanie;
    u.PingujOdKtorej = p.PingujOdKtorej;
    u.PingujCoIle = p.PingujCoIle;
    u.JestModem = p.JestModem;
    u.NazwaPolaczeniaModemowego = p.NazwaPolaczeniaModemowego;
    okno_.ZapisacUstawienia = true;
    // Without this the notification engine would go on with the mail settings it had before.
    powiadomienia_.kopiujUstawienia();
}

void ModemGSMOkna::PokazUstawieniaGSM() {
    // The main window's command holds polling around it.
    if (okno_.TrybPracy != 1) return;
    // Passed as a function, not a number, so the window can read the current count each time it
    // asks.
    PokazOpcjeGSMCentrali(dm_, [this] { return okno_.iloscwatkow.load(); }, &okno_);
}
