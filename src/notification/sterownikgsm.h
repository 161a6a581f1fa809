#pragma once
// The GSM modem driver: sends the orders of the SMS queue one at a time through a text-mode AT modem
// on a serial port, polls the SIM for an incoming query while the queue is empty, and checks hourly
// that the SIM is ready. Everything runs on the GUI thread, driven by its timers and by the port
// reader; one dialogue at a time, the port open only during a dialogue.
//
// A reply line is the modem's echo only when it equals the last command or the message text (a text
// saying "OK" neither confirms nor hides the modem's OK); an SMS counts as sent on "+CMGS:" followed
// by a line that is exactly "OK", and leaves the queue (and its file) before anything else happens.
//
// An order is given up only when it can never go out as written: its number cannot be sent, or the
// network refused this one text three times while others went out after its first refusal (it goes
// to the back of the queue at each refusal, so one bad SMS never holds up the others). While the
// modem as a whole cannot send (no answer, the port missing, a SIM that wants its PIN or PUK, no
// network, every text refused) the orders stay and the dialogues that fail in a row are spaced by a
// growing pause (pauzaponowienia.h) on the settable clock; an order still not sent a day after it was
// queued is given up. A given-up order stays in the queue's file until the user acknowledges it.

#include "kolejkasms.h"
#include "portszeregowy.h"
#include "przerwabazy.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class TDMbazy;

enum class TTrybGSM {
    tgStop = 0, tgSprawdzPIN, tgZapiszPIN, tgCzytajCentrum, tgZapiszCentrum, tgWyslijSMS, tgWyslijSMSTresc,
    tgZmienNaTextMode, tgSprawdzSygnal, tgSprawdzSMS, tgZmienNaTextModeOdbior, tgZmienPamiecOdbior, tgOdbierzSMS,
    tgKasujSMS
};

// Every interval of the driver in one place (ms), so tests can run the dialogues quickly.
struct InterwalyGSM {
    int pompa = 10000;          // pump step after the end of a dialogue
    int zakonczProces = 500;    // port closed after the end of a dialogue
    int problem = 1000;         // failure notice after a SIM that is not ready
    int trybTekstowy = 10000;   // reply to AT+CMGF=1
    int monit = 2000;           // the "> " prompt after AT+CMGS
    int tresc = 15000;          // result of the message text
    int poCMGS = 1000;          // OK after "+CMGS:"
    int krok = 2000;            // PIN check and the steps of the query poll
    int odczyt = 10;            // the port reader's period
};

struct UstawieniaGSM {
    bool WysylacGSM = false;
    int IleDzienGSM = 10;
    int PortGSM = 0;        // COM number minus 1
    int BaudRateGSM = 6;    // index into PredkosciGSM
    int FlowControl = 0;    // 0 none, 1 hardware, 2 software (XON/XOFF)
    int Dodac13GSM = 0;     // 1: commands end in CR LF
};

// 110 ... 256000; an index outside the list gives 9600.
int PredkoscGSM(int indeks);

// A phone number as it may reach an AT command: blanks and separators ( -./() and tabs) removed;
// nothing when what is left is not an optional "+" and digits (a quote, CR, LF, Ctrl-Z or ESC could
// end the command or the text early). Never cut.
std::optional<QString> NormalizujNumerGSM(const QString& numer);

class TForm3 : public QObject {
    Q_OBJECT
public:
    TForm3(TDMbazy& dm, KolejkaSMS& kolejka, QObject* rodzic = nullptr);
    ~TForm3() override;

    UstawieniaGSM ustawienia;
    InterwalyGSM interwaly;
    FabrykaPortow fabrykaPortu;  // default: the real POSIX port

    // Calls out: an order left the queue (sent, or dropped by the day's limit: udane false); an
    // order was dropped after rejections or for its number; an order was given up a day after it was
    // queued, the modem having failed all along; the SIM failed; the SIM answered it is ready or an
    // SMS went out; a query arrived.
    std::function<void(const RozkazSMS&, bool udane)> PotwierdzWyslanieSMSA;
    std::function<void(const RozkazSMS&)> OdrzucenieSMS;
    std::function<void(const RozkazSMS&)> PrzeterminowanieSMS;
    std::function<void()> ProblemGSM;
    std::function<void()> ModemSprawny;
    std::function<void(const QString&)> AnalizujPytaniePrzezSMS;

    // Arms the pump (end of the start-up, and after the modem settings window, when the next step
    // tries at once whatever failed before), and the modem settings command's stop: every timer off
    // and the port closed, so the settings window can use the port. Until the next uruchom the driver
    // stays stopped: an hourly check falling due meanwhile opens no port and is made by uruchom.
    void uruchom();
    void zatrzymaj();
    bool pompaAktywna() const;

    void TimerSprawdzanieTimer();
    void WyslijPierwszyRozkaz();
    void SprawdzCzyNieMaZapytania();
    // The hourly check: waits for the end of a running dialogue, and while the driver is stopped for
    // its next start.
    void SprawdzPin();
    bool OtworzPortGSM();
    void WyslijKomende(QByteArray tekst);
    void WyslijTrescSMS();
    void AnalizujOdpowiedzGSM(const QByteArray& pakiet);
    void ZakonczProces();
    void TimerWatchDogTimer();

    TTrybGSM trybPracy = TTrybGSM::tgStop;
    int aktualnyRozkaz = 0;
    QString tel;
    QString wiad;
    QByteArray wyslanyRozkaz;
    bool portOtwarty() const { return port_ && port_->otwarty(); }
    // Dialogues that failed in a row, and the moment before which no new one starts.
    int awarieZRzedu() const { return awarie_; }
    QDateTime nastepnaProba() const { return nastepnaProba_; }

private:
    enum class Podzial { Linie, Znaki, DoWyniku };
    void ustawPodzial(Podzial p);
    void czytajPort();
    void rozdziel();
    bool echo(const QByteArray& linia) const;
    // The modem refused the order being sent with this reply.
    void odrzucony(const QByteArray& odpowiedz);
    // The end of a dialogue that did or did not do its work.
    void powodzenie();
    void niepowodzenie();
    void log(const QString& tekst);
    // An order leaves the queue unsent: a line in the system log and in the modem's.
    void logUsuniecia(const QString& linia);
    void startWatchdog(int ms);

    TDMbazy& dm_;
    KolejkaSMS& kolejka_;
    std::unique_ptr<PortSzeregowy> port_;
    QTimer* TimerSprawdzanie;
    QTimer* TimerWatchDog;
    QTimer* TimerZakonczProces;
    QTimer* Timerproblem;
    QTimer* TimerOdczyt;
    Podzial podzial_ = Podzial::Linie;
    QByteArray bufor_;
    QByteArray blok_;       // lines of a +CMGR reply up to its result
    bool pustaLinia_ = true;
    bool poCMGS_ = false;   // "+CMGS:" came; the next exact "OK" confirms
    bool pinOdlozony_ = false;
    bool zatrzymany_ = false;  // stopped by zatrzymaj until the next uruchom
    int awarie_ = 0;
    QDateTime nastepnaProba_;
    QDateTime awariaOd_;  // the first of the failures in a row
    PrzerwaBazy przerwaBazy_{QStringLiteral("GSM")};
};

// A refusal that says the modem as a whole cannot send now (a SIM that is missing, busy or wants its
// PIN or PUK, no network, a network out of order or congested), as against one of the text at hand.
bool OdmowaCalegoModemu(const QByteArray& odpowiedz);
