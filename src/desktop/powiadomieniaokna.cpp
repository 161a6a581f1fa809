#include "powiadomieniaokna.h"

#include "awariazapisu.h"
#include "fmain.h"
#include "folderprogramu.h"
#include "przepytywanieokna.h"
#include "przyjecieodczytu.h"
#include "widokpowiadomien.h"
#include "wspolne.h"

#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

PowiadomieniaOkna::PowiadomieniaOkna(TFMain& okno, TDMbazy& dm, Tdmbazy2& dm2)
    : okno_(okno), silnik_(dm, dm2, kolejka_), sygnalizator_(dm, dm2) {
    // Orders queued before the last end of the program are sent now; those of a file that cannot be
    // read yet, once it can, but not one whose SMS went meanwhile: its recipients are marked told.
    kolejka_.juzWyslany = [this](const RozkazSMS& r) { silnik_.PotwierdzWyslanieSMSA(r, true); };
    // An alarm SMS lost at the close goes again after the next start while its alarm's row is there.
    kolejka_.ponowiPoStarcie = [this](const RozkazSMS& r) { return silnik_.AlarmOtwarty(r.nr_czuj, r.starty); };
    kolejka_.powiazZPlikiem(FolderProgramu::plik(QStringLiteral("KolejkaSMS.json")));
    kopiujUstawienia();
    silnik_.zamykanie = [&okno] { return okno.trybwychodzenia.load() || okno.wychodzenie.load(); };

    sygnalizacja_.ustawTimery(okno.TimerAlarm, okno.TimerAlarmWiz);
    sygnalizacja_.ustawDzwiek(DomyslnyDzwiekITray());
    sygnalizacja_.zamykanie = [&okno] { return okno.trybwychodzenia.load(); };
    sygnalizacja_.trybArchiwum = [] { return Wspolne::TrybArchiwum.load(); };
    // The sound button is down: no sound.
    sygnalizacja_.dzwiekWylaczony = [&okno] { return okno.SpeedButton12 && okno.SpeedButton12->isChecked(); };
    sygnalizacja_.aplikacjaAktywna = [] { return AplikacjaAktywna.load(); };
    sygnalizacja_.wczytywaniePulpitu = [] { return WczytywaniePulpitu.load(); };
    sygnalizacja_.odczytWstepny = [&okno] { return okno.PierwszyOdczytPoUrucomieniu.load(); };
    sygnalizacja_.mailOgolny = [this](const QString& t, const QString& w) {
        kopiujUstawienia();
        silnik_.wyslijMailaBladOgolny(t, w);
    };
    sygnalizacja_.tekst = [this](int nr) { return silnik_.teksty.podajTekstDoMaila(nr); };

    // The panel's list inside the window's notification panel.
    if (okno.PanelPowiadomienia && !okno.PanelPowiadomienia->layout()) {
        auto* uklad = new QVBoxLayout(okno.PanelPowiadomienia);
        uklad->setContentsMargins(0, 0, 0, 0);
        widok_ = new WidokPowiadomien(sygnalizacja_, okno.PanelPowiadomienia);
        uklad->addWidget(widok_);
    }

    sygnalizator_.ustawTimer(okno.TimerBuczek);
    sygnalizator_.zamykanie = [&okno] { return okno.trybwychodzenia.load(); };
    sygnalizator_.trybArchiwum = [] { return Wspolne::TrybArchiwum.load(); };
    sygnalizator_.chwilaStartu = [this](int nr, int kod, const QDateTime& t) { return silnik_.ChwilaStartu(nr, kod, t); };
    // A network client's wait for an optimisation: the scheduler holds the flag while the wait runs,
    // and the signaller pulses through it without reading the database being rebuilt.
    sygnalizator_.jestOptymalizacja = [&okno] {
        return okno.przepytywanie && okno.przepytywanie->harmonogram().JestOptymalizacja;
    };

    // The count in the top bar follows the entries; a new entry brings a minimised program up; the
    // tray balloon's click brings it up with the panel.
    QObject::connect(&sygnalizacja_, &SygnalizacjaAlarmow::wpisyZmienione, &okno, &TFMain::UstawLicznikPowiadomien);
    QObject::connect(&sygnalizacja_, &SygnalizacjaAlarmow::przywrocOkno, &okno, &TFMain::PrzywrocZminimalizowane);
    QObject::connect(&sygnalizacja_, &SygnalizacjaAlarmow::balonKlikniety, &okno, &TFMain::TrayIcon1BalloonClick);
    okno.UstawLicznikPowiadomien(int(sygnalizacja_.wpisy().size()));

    // A queue that cannot be written, e-mail tasks kept in memory, and files set aside at the start,
    // are said in the panel.
    kolejka_.ustawPanel(&sygnalizacja_);
    silnik_.maile.ustawPanel(&sygnalizacja_);
    ListyOdbiorcow::UstawPanel(&sygnalizacja_);
    nadzor_.ustawMaile(&silnik_.maile);
    WpisyAwarii::PokazOdlozone(sygnalizacja_);

    // Messages not delivered in time, and the acknowledgement of those given up (or of a file set
    // aside).
    sygnalizacja_.potwierdzenie = [this](int typ) {
        if (!WpisyAwarii::Potwierdz(sygnalizacja_, typ)) nadzor_.potwierdz(typ);
    };
    nadzor_.nadawcaNieDziala = [this] { return nadawca_.nieDziala(); };
    nadawca_.trybBezposredni = [&okno] { return okno.TrybPracy == 1; };
    timerNadzoru_ = new QTimer(&okno);
    timerNadzoru_->setObjectName(QStringLiteral("TimerNadzoruPowiadomien"));
    timerNadzoru_->setInterval(OkresNadzoruMs);
    QObject::connect(timerNadzoru_, &QTimer::timeout, timerNadzoru_, [this] {
        if (Wspolne::TrybArchiwum || okno_.wychodzenie) return;
        nadawca_.sprawdz();
        // The queue's file lags behind after a failed write, or could not be read: tried again without
        // waiting for a change; so are the e-mail tasks kept in memory, in their order.
        kolejka_.ponow();
        silnik_.maile.ponow();
        nadzor_.sprawdz();
    });
    timerNadzoru_->start();

    okno.powiadomienia = this;
    okno.panelPowiadomien = &sygnalizacja_;
}

void PowiadomieniaOkna::SprawdzPowiadomieniaOAlarmach(const ArgumentyPowiadomien& a) {
    kopiujUstawienia();
    silnik_.SprawdzPowiadomieniaOAlarmach(a.nr, a.n.A1n, a.n.A2n, a.n.DRZn, a.n.TRn, a.czasOdczytu, a.d, a.n.P1n,
                                          a.n.P2n, a.n.D1n, a.n.D2n);
}

void PowiadomieniaOkna::TimerBuczekTimer() {
    kopiujUstawienia();
    sygnalizator_.TimerBuczekTimer();
}

PowiadomieniaOkna::~PowiadomieniaOkna() {
    delete timerNadzoru_;
    // E-mail tasks still kept in memory get a last try, SMS orders the queue's file lacks are kept
    // beside it; what is lost is said.
    silnik_.maile.zamknij();
    kolejka_.zamknij();
    silnik_.maile.ustawPanel(nullptr);
    ListyOdbiorcow::UstawPanel(nullptr);
    if (okno_.powiadomienia == this) okno_.powiadomienia = nullptr;
    if (okno_.panelPowiadomien == &sygnalizacja_) okno_.panelPowiadomien = nullptr;
    // Its entries go with it.
    okno_.UstawLicznikPowiadomien(0);
    // The window's timers outlive this object.
    okno_.TimerBuczek->stop();
    sygnalizator_.czekajNaImpuls();
    // The list shows this object's entries; a later one puts its own in the panel.
    if (widok_) {
        delete okno_.PanelPowiadomienia->layout();
        delete widok_;
    }
}

void PowiadomieniaOkna::kopiujUstawienia() {
    const UstawieniaProgramu& u = okno_.ustawienia;
    UstawieniaPowiadomien& p = silnik_.ustawienia;
    p.WysylacSMSBledyTrans = u.WysylacSMSBledyTrans;
    p.WysylacMAILBledyTrans = u.WysylacMAILBledyTrans;
    p.zapisywacHACCP = u.zapisywacHACCP;
    p.ktorypoziomHACCP = u.ktorypoziomHACCP;
    p.WysylacPocztaAlarmy = u.WysylacPocztaAlarmy;
    p.WysylacGSM = u.WysylacGSM;
    p.JestModem = u.JestModem;
    p.wywylacalarmowa = u.wywylacalarmowa;
    p.numeralarmowej = u.numeralarmowej;
    p.tekstalarmowa = u.tekstalarmowa;
    p.czasWystawieniaAlarmu = u.czasWystawieniaAlarmu;
    p.konto = u.kontoPoczty();
    UstawieniaBuczka& b = sygnalizator_.ustawienia;
    b.BuczekWlaczony = u.BuczekWlaczony;
    b.PortBuczek = u.PortBuczek;
    b.PredkoscBuczek = u.PredkoscBuczek;
    b.komunikatBuczek = u.komunikatBuczek;
    b.CoIleSekundBuczek = u.CoIleSekundBuczek;
    b.PoziomWstzrymanieBuczek = u.PoziomWstzrymanieBuczek;
}
