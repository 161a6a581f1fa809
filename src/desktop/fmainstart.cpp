// The timed start-up stages of the main window: the 500 ms stage (desktop page, settings, database,
// schema check), the 300 ms stage (user, desktop, installation wizard) and the 500 ms hand-over to
// the scheduler. Pending events are let through during the long steps; a close that began meanwhile
// ends the stage.

#include "fmain.h"

#include "blokstartowy.h"
#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "framepod.h"
#include "folderprogramu.h"
#include "komunikacja.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "oknainnychczesci.h"
#include "powiadomieniaokna.h"
#include "plikiodlozone.h"
#include "polaczeniebazy.h"
#include "przepytywanieokna.h"
#include "przerwabazy.h"
#include "pulpitwiersze.h"
#include "sprawdzeniebazy.h"
#include "strazprogramu.h"
#include "modemgsmokna.h"
#include "naprawabazy.h"
#include "wspolne.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

int TFMain::OtworzBaze(const QString& nazwa) { return DMbazy->UstawBaze(nazwa); }

void TFMain::Timer1Timer() {
    Timer1->stop();
    if (!pierwszeuruchomienie || wylaczono()) return;

    // 1. Desktop page 1; its menu opens where the page was pressed.
    auto* strona = new TFramepod(1, ObszarStron);
    strona->PanelPod->OnResize = [this] { PanelPodResize(); };
    strona->PanelPod->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(strona->PanelPod, &QWidget::customContextMenuRequested, this, [this, strona](const QPoint& p) {
        PopupMenuGlownePopup();
        PopupMenuGlowne->popup(strona->PanelPod->mapToGlobal(p));
    });
    static_cast<QGridLayout*>(ObszarStron->layout())->addWidget(strona, 0, 0);
    podklady[1] = strona;

    // 2. The chart frame lies over the page, below the tiles.
    strona->raise();
    FrameWykres->setParent(strona);
    FrameWykres->raise();
    AktywnyPodklad = 1;
    PanelPowiadomienia->raise();
    Panelintranet->raise();
    QCoreApplication::processEvents();
    if (wylaczono()) return;

    // 3. Settings and work mode.
    WczytajUstawienia();

    // 4.
    QCoreApplication::processEvents();
    if (wylaczono()) return;
    Fkomunikacja->UstawParametry();
    Zegarglowny->setInterval(1000);

    // 5, 6. The main database; a failure ends the program silently after the message. A night
    // optimisation stopped in its swap left the file shut down: it is brought online first (this
    // program's single-instance mark keeps a running optimisation out).
    const QString nazwa = TrybPracy == 1 ? ustawienia.Prefix + ustawienia.SciezkaDoPlikuBazy : ustawienia.nazwaSerwera;
    if (TrybPracy == 1) OptymalizacjaBazy::DokonczPrzerwana(nazwa);
    const int wynik = OtworzBaze(nazwa);
    // The database's place comes from the defaults when a settings file was set aside or could not be
    // read: that is the cause to look at first, not the server.
    QString odlozone, nieczytelneUstawienia;
    for (const PlikiOdlozone::Odlozony& o : uwagiUstawien) {
        if (o.rodzaj == PlikiOdlozone::Odlozony::Rodzaj::Odlozony && !o.nowaNazwa.isEmpty())
            odlozone += QStringLiteral("\r\nPlik %1 był uszkodzony (%2) i został odłożony jako %3; program użył "
                                       "ustawień domyślnych.")
                            .arg(o.plik, o.powod, o.nowaNazwa);
        if (o.rodzaj != PlikiOdlozone::Odlozony::Rodzaj::Nieczytelny) continue;
        const QString tekst = QStringLiteral("Nie można odczytać pliku %1 (%2). Program użył ustawień domyślnych; plik "
                                             "pozostaje bez zmian i nie będzie zapisywany do końca pracy programu.")
                                  .arg(QDir::toNativeSeparators(o.sciezka), o.powod);
        odlozone += QStringLiteral("\r\n") + tekst;
        if (o.plik == QLatin1String("ustawienia.ini")) nieczytelneUstawienia = tekst;
    }
    if (wynik != 0) {
        BazaNieOtwarta = true;
        if (wynik == 1)
            PokazInfo(QStringLiteral("Proszę sprawdzić czy serwer Interbase jest włączony") + odlozone);
        else
            PokazInfo(QStringLiteral("Nie powiodło się otwarcie bazy danych. Sprawdź czy serwer Interbase jest "
                                     "uruchomiony.\r\nJeśli problem będzie się powtarzał proszę sprawdzić czy "
                                     "komputer ma zainstalowany protokół TCPIP") +
                      odlozone);
        Timerwyjscie->start();
        return;
    }
    // The installation's switches (ports, database, devices) are all defaults now: said at once.
    if (!nieczytelneUstawienia.isEmpty()) PokazInfo(nieczytelneUstawienia);

    // 7. Direct mode starts the e-mail sender; a network client registers in the process registry.
    if (TrybPracy == 1) {
        // Watched from now on: started again when it no longer runs; a sender that cannot be started
        // or keeps ending is shown in the notification panel and logged.
        if (powiadomienia) powiadomienia->nadawca().uruchom();
    } else {
        ZarejestrujKlienta();
    }

    sprawdzBazeStartu();
}

void TFMain::sprawdzBazeStartu() {
    // 8. Schema check and upgrade; a lost connection waits for the database and checks again.
    SladStartu(QStringLiteral("Sprawdz poprawność bazy START"));
    QString utrata;
    const bool sprawdzona = SprawdzPoprawnoscBazy(DMbazy->IBDatabase1, &utrata);
    SladStartu(QStringLiteral("Sprawdz poprawność bazy KONIEC"));
    if (!sprawdzona) {
        // Stopped while it waited for another program's upgrade: the close follows, no outage.
        if (wylaczono() || SygnalyZatrzymania::odebrano()) return;
        CzekajNaBazeStartu(utrata, [this] { sprawdzBazeStartu(); });
        return;
    }

    // 9. The e-mail list of the alarm senders starts empty with them.
    Timerstart->start();

    // 10. External signaller.
    TimerBuczek->setInterval(std::max(1, ustawienia.CoIleSekundBuczek) * 1000);
    if (ustawienia.BuczekWlaczony == 1) TimerBuczek->start();

    // 11.
    AktywnyPodklad = 1;
    podklady[1]->raise();
    PanelPowiadomienia->raise();
    Panelintranet->raise();
    pierwszeuruchomienie = false;
}

void TFMain::zablokujPrzyciskiStron() {
    for (QToolButton* b : PrzyciskiStron) b->setEnabled(false);
    QCoreApplication::processEvents();
    for (QToolButton* b : PrzyciskiStron) b->setEnabled(true);
}

bool TFMain::StronaMaTlo() const { return AktywnaStrona() && !AktywnaStrona()->tlo.isEmpty(); }

void TFMain::ustawAkcjePowiekszenia() {
    ustawWidoczne({QStringLiteral("Powiększenie"), QStringLiteral("Pomniejszenie"), QStringLiteral("Dopasuj do okna"),
                   QStringLiteral("Rozciągnij do okna")},
                  StronaMaTlo());
}

void TFMain::TimerstartTimer() {
    Timerstart->stop();
    if (wylaczono()) return;

    // 1.
    SladStartu(QStringLiteral("kasuj pliki flash start"));
    KasujPlikiFlash();
    SladStartu(QStringLiteral("kasuj pliki flash koniec"));

    // 2.
    plikPulpitu = FolderProgramu::plik(QStringLiteral("default.qvp"));
    QCoreApplication::processEvents();
    if (wylaczono()) return;

    ustalUzytkownikaStartu();
}

void TFMain::ustalUzytkownikaStartu() {
    // 3, 4. The user; without one the program closes silently. A user read on a lost connection is no
    // answer: the start-up waits for the database and reads again (the user once established is kept).
    std::optional<QString> utrata;
    if (uzytkownikStartu_ == 0) {
        const int nr = UstalUzytkownika(&utrata);
        if (wylaczono()) return;
        if (utrata) {
            CzekajNaBazeStartu(*utrata, [this] { ustalUzytkownikaStartu(); });
            return;
        }
        if (nr < 1) {
            przerwaStartu_->odpowiedz();
            Timerwyjscie->start();
            dokonczTrzeciEtap();
            return;
        }
        uzytkownikStartu_ = nr;
    }
    // 5.
    Wspolne::NrUzytkownika = uzytkownikStartu_;
    if (!ZmianaUzytkownika(uzytkownikStartu_, &utrata)) {
        CzekajNaBazeStartu(utrata.value_or(QString()), [this] { ustalUzytkownikaStartu(); });
        return;
    }
    przerwaStartu_->odpowiedz();
    wczytajPulpitStartu();
}

void TFMain::wczytajPulpitStartu() {
    // The user's desktop read on a lost connection is an outage like the user's read: the start-up
    // waits for the database and reads the desktop again, never going on with an empty page.
    AktywnyPodklad = 1;
    std::optional<QString> utrata;
    WczytajPanel(plikPulpitu, &utrata);
    if (wylaczono()) return;
    if (utrata) {
        CzekajNaBazeStartu(*utrata, [this] { wczytajPulpitStartu(); });
        return;
    }
    przerwaStartu_->odpowiedz();
    zablokujPrzyciskiStron();
    if (wylaczono()) return;
    ustawAkcjePowiekszenia();
    QCoreApplication::processEvents();
    if (wylaczono()) return;
    UstawPanelStatusu(0, QLatin1Char(' ') + Wspolne::NazwaUzytkownika);

    // 6. A direct-mode database without controllers runs the installation wizard.
    if (TrybPracy == 1 && !Wspolne::TrybArchiwum) {
        int ile = -1;
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("quniwBrows"));
            q.ustawSql(QStringLiteral("select count(*) as ile from CENTRALKI"));
            q.otworz();
            ile = q.eof() ? 0 : q.pole(QStringLiteral("ile")).toInt();
            q.zamknij();
        } catch (const BladBazy&) {
        }
        if (ile == 0) {
            UkryjWszystko();
            int koniec = 0;
            ustawienia.SaLuzneCzujniki = OknaInnychCzesci::PokazKreatorInstalacji(koniec);
            PokazWszystko();
            if (koniec == 1) {
                ustawienia.PierwszyStartPoinstalacji = 0;
                UmiescNAPulpicieWszystkieCzujniki();
            } else {
                ustawienia.PierwszyStartPoinstalacji = 1;
            }
        }
        if (ustawienia.SaLuzneCzujniki == 1) {
            akcja(QStringLiteral("Wyszukaj czujniki"))->setVisible(true);
        } else {
            ustawWidoczne({QStringLiteral("Wyszukaj czujniki"), QStringLiteral("Nowy czujnik")}, false);
        }
    }

    // The wired controllers' download command follows the stored controllers.
    SprawdzSystemKablowy();

    // 7.
    TimerPierwszyOdczyt->start();
    DodaniePoinstalacji = false;
    ZapisacUstawienia = true;
    dokonczTrzeciEtap();
}

void TFMain::dokonczTrzeciEtap() {
    // 8. Logo.
    pokazLogo();

    // 9. Status messages and the modem's check timer.
    TimerCzas->start();
    if (modemGSM) modemGSM->WlaczSprawdzanie();

    // 10.
    if (Wspolne::TrybArchiwum) UkryjPoleceniaArchiwum();

    // 11.
    PokazWykresNadKaflami();
}

void TFMain::CzekajNaBazeStartu(const QString& utrata, std::function<void()> dalej) {
    przerwaStartu_->odmowa(utrata.isEmpty() ? QStringLiteral("Database is not open") : utrata);
    UstawPanelStatusu(2, PrzepytywanieOkna::TekstBrakuBazy());
    poPowrocieBazy_ = std::move(dalej);
    // No command before the user is known; the close still works. The polling watchdog starts no
    // polling under a start-up that has not finished.
    menuBar()->setEnabled(false);
    centralWidget()->setEnabled(false);
    TimerAwaria->stop();
    TimerBazaStartu->start();
}

void TFMain::TimerBazaStartuTimer() {
    if (wylaczono()) {
        TimerBazaStartu->stop();
        return;
    }
    // An attach to a server the guard knows silent fails at once, so the loop is not held while the
    // server stays silent; once it answers, the open goes ahead.
    PolaczenieBazy& baza = DMbazy->IBDatabase1;
    if ((!baza.otwarte() || baza.utracone()) && OtworzBaze(Wspolne::NazwaBazy) != 0) return;
    TimerBazaStartu->stop();
    if (panelStatusu(2) == PrzepytywanieOkna::TekstBrakuBazy()) UstawPanelStatusu(2, QString());
    menuBar()->setEnabled(true);
    centralWidget()->setEnabled(true);
    TimerAwaria->start();
    if (const std::function<void()> dalej = std::exchange(poPowrocieBazy_, nullptr)) dalej();
}

void TFMain::ZarejestrujKlienta() {
    // The registry keys a client's row by the address, so it is known before the row is written.
    Wspolne::AdresIP = AdresIPKomputera();
    DMbazy->UstawBazeProces(Wspolne::NazwaBazy);
}

void TFMain::PokazWykresNadKaflami() {
    // The chart is shown only over tiles; the chart part reloads it then, from the database now open.
    // A chart the lost connection left unread is read whole by the scheduler once the database answers.
    if (!listaOkien.isEmpty()) {
        HakOdczytuPulpitu(OdczytBazyPulpitu::Wykres);
        ChronWczytanie([this] { PoUmieszczeniuCzujnikow(); });
        FrameWykres->show();
    } else {
        UstawPrzelacznikWykresu(false);
        FrameWykres->hide();
    }
}

void TFMain::pokazLogo() {
    if (!ustawienia.pokazacLogo) return;
    if (ustawienia.plikLogo == QLatin1String("TOLVERY")) {
        ImageLogo->hide();
        return;
    }
    const QString plik = FolderProgramu::plik(ustawienia.plikLogo);
    QPixmap obraz;
    if (!QFileInfo(plik).isFile() || !obraz.load(plik)) {
        ImageLogo->hide();
        return;
    }
    ImageLogo->setPixmap(obraz);
    ImageLogo->resize(obraz.size());
    ImageLogo->move(Panel1->width() - obraz.width() - 10, 0);
    ImageLogo->show();
}

void TFMain::TimerPierwszyOdczytTimer() {
    TimerPierwszyOdczyt->stop();
    if (wylaczono()) return;
    // A device window opened meanwhile holds polling and shows its own wait notice: that one stays.
    if (IstniejeKomunikatNiemodalny() && DostepDoUrzadzen::Wstrzymania() == 0) ZamknijKomunikatNiemodalny();
    Zegarglowny->setInterval(1000);
    Zegarglowny->start();
    startZakonczony_ = true;
}
