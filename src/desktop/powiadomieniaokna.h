#pragma once
// Alarm notification in the running program: the notification engine behind the reading intake, the
// SMS order queue, the on-site signalling on the main window's alarm timers and the external
// signaller on its timer. The settings are copied from the main window's before every use, so a
// change in the settings windows applies at the next reading or tick.
//
// The main window reaches it while it exists (TFMain::powiadomienia): the alarm, blink and signaller
// ticks, the intake's states; the tiles report their alarm events to sygnalizacja() through kafelki(),
// and its blink steps come back to them; the panel's list goes when this object goes.
//
// The SMS queue is kept in "KolejkaSMS.json" of the program folder, read when this object is made;
// what that file lacks at the close is kept beside it for the next start (kolejkasms.h).
// Every few seconds the delivery supervisor looks at the e-mail task folder and the queue and keeps
// the panel's entries of messages not delivered in time; acknowledging a given-up entry in the panel
// reaches it. On the same tick the e-mail sender, once started in direct mode, is started again when
// it no longer runs, a queue file that cannot be written is tried again and shown in the panel
// while it fails, and so are the e-mail tasks kept in memory (the engine's `maile`, shared with the
// status e-mail), written in order once they can be; files set aside at the start get their entries
// here, kept until acknowledged.

#include "kafelkialarmowokna.h"
#include "kolejkasms.h"
#include "nadzordoreczen.h"
#include "nadzornadawcy.h"
#include "silnikpowiadomien.h"
#include "sygnalizacjaalarmow.h"
#include "sygnalizatorzewnetrzny.h"

#include <QPointer>

class QTimer;
class TFMain;
class TDMbazy;
struct ArgumentyPowiadomien;
class WidokPowiadomien;
class Tdmbazy2;

class PowiadomieniaOkna {
public:
    // Installs its services into the main window's entries; the data modules must exist.
    PowiadomieniaOkna(TFMain& okno, TDMbazy& dm, Tdmbazy2& dm2);
    ~PowiadomieniaOkna();

    SilnikPowiadomien& silnik() { return silnik_; }
    KolejkaSMS& kolejka() { return kolejka_; }
    SygnalizacjaAlarmow& sygnalizacja() { return sygnalizacja_; }
    SygnalizatorZewnetrzny& sygnalizator() { return sygnalizator_; }
    NadzorDoreczen& nadzor() { return nadzor_; }
    // The e-mail sender in direct mode: the start-up starts it through this, which watches it then.
    NadzorNadawcy& nadawca() { return nadawca_; }
    // The supervisor's period (ms).
    static constexpr int OkresNadzoruMs = 5000;

    // The main window's settings into the engine and the signaller.
    void kopiujUstawienia();
    // The reading intake's states that outlasted their delays, to the engine.
    void SprawdzPowiadomieniaOAlarmach(const ArgumentyPowiadomien& a);
    // The external signaller's timer.
    void TimerBuczekTimer();
    KafelkiAlarmowOkna& kafelki() { return kafelki_; }

private:
    TFMain& okno_;
    KolejkaSMS kolejka_;
    SilnikPowiadomien silnik_;
    SygnalizacjaAlarmow sygnalizacja_;
    KafelkiAlarmowOkna kafelki_{okno_, sygnalizacja_};
    QPointer<WidokPowiadomien> widok_;
    SygnalizatorZewnetrzny sygnalizator_;
    NadzorNadawcy nadawca_{sygnalizacja_};
    NadzorDoreczen nadzor_{kolejka_, sygnalizacja_};
    QPointer<QTimer> timerNadzoru_;
};
