#pragma once
// The GSM modem driver in the running program: created by the start-up block beside the notification
// engine, it takes the main window's modem settings when they are read and when the modem settings
// window is confirmed, its pump starts at the end of the third start-up stage, the scheduler's
// hourly SIM check reaches it, confirmed and dropped orders go to the notification engine, received
// queries are answered, and a SIM that fails raises the modem-failure notice: a status-bar text and
// an e-mail sent from a worker thread, so the window never waits for a mail server. The failure lasts
// until the SIM answers that it is ready or an SMS goes out; until then every cycle start that clears
// the status bar puts the text back.
//
// It also runs the menu commands of the outgoing channels: "Konfiguracja GSM" (the driver stopped with
// its port closed while the window is open, its pump armed again afterwards whatever the answer),
// "Powiadamianie o alarmach przez E-mail", and the button "POWIADOMIENIA SMS" (the settings of the
// networked recorders, with polling stopped around it).

#include "problemgsm.h"
#include "sterownikgsm.h"

#include <QObject>
#include <memory>

class TFMain;
class TDMbazy;
class PowiadomieniaOkna;
class PrzepytywanieOkna;

struct TDaneGSM;

class ModemGSMOkna {
public:
    // The window reaches it while it exists (TFMain::modemGSM); the data modules and the notification
    // engine must exist. przepytywanie may be null (no hourly check).
    ModemGSMOkna(TFMain& okno, TDMbazy& dm, PowiadomieniaOkna& powiadomienia, PrzepytywanieOkna* przepytywanie);
    ~ModemGSMOkna();

    TForm3& sterownik() { return *gsm_; }
    WysylkaProblemuGSM& wysylkaProblemu() { return problem_; }

    // The main window's modem settings into the driver.
    void kopiujUstawienia();
    // The alarm SMS switch, set after the settings are read and after the modem settings window.
    void UstawWysylanie(bool wysylac);
    // The driver's check timer: started at the end of the third start-up stage and after the modem
    // settings window, stopped (its port closed) while that window is open.
    void WlaczSprawdzanie();
    void ZatrzymajSprawdzanie();
    // The modem-failure notice.
    void ProblemGSM();
    bool awaria() const { return awaria_; }

    // Status-bar panel 3 while the modem fails.
    static QString TekstProblemu();

    // The menu commands.
    // The modem settings window over the main window's values; true when they were changed.
    bool KonfiguracjaGSM(TDaneGSM& d);
    void PowiadamianieEmail();
    void PokazUstawieniaGSM();

private:
    TFMain& okno_;
    TDMbazy& dm_;
    PowiadomieniaOkna& powiadomienia_;
    PrzepytywanieOkna* przepytywanie_;
    std::unique_ptr<TForm3> gsm_;
    WysylkaProblemuGSM problem_;
    bool awaria_ = false;
    // Connections of the menu commands end with this object.
    QObject kontekst_;
};
