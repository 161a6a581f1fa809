// The close of the main window: the close request with its question (none on a stop signal of the
// system), the wait for the polling thread through the 200 ms retry timer, and the close itself
// (desktop, settings, configuration backup, databases, optimisation restart, system log).
//
// Nothing the polling thread uses is freed while it runs: the retries go on until the thread has
// really ended; the sixteenth retry only stops the wait when the thread object has finished even
// though its end handler has not yet lowered the thread count.

#include "fmain.h"

#include "awariazapisu.h"
#include "dmbazy.h"
#include "folderprogramu.h"
#include "komunikacja.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "konserwacja.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "sygnalizacjaalarmow.h"
#include "oknakonserwacji.h"
#include "strazprogramu.h"
#include "uzytkownicy.h"
#include "wspolne.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>

void TFMain::closeEvent(QCloseEvent* e) {
    if (zamknieto_) {
        e->accept();
        return;
    }
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TFMain::ZadajZamkniecie() {
    if (zamknieto_) return;
    if (isVisible()) {
        close();
        return;
    }
    // A window that was never shown gets the same close request.
    QCloseEvent e;
    closeEvent(&e);
}

void TFMain::ZamknijCicho() {
    wychodzenieciche = true;
    ZadajZamkniecie();
}

void TFMain::ZamknijNaSygnal() {
    if (zamknieto_) return;
    wychodzenieciche = true;
    UstawKoniecProgramu(true);
    StrazProgramu::ustawOczekiwanieKonca(QStringLiteral("zamknięcie okna głównego"));
    // The caller of a modal window waits in its own loop and goes on with its work when the window
    // returns: the close runs only after that loop has ended, never inside it.
    // Closing (not rejecting) lets the window finish its own work first, as an unfinished wizard removes
    // what it had stored; a window that is waiting for a device refuses and is asked again.
    if (QWidget* modalne = QApplication::activeModalWidget()) {
        StrazProgramu::ustawOczekiwanieKonca(QStringLiteral("okno \"%1\" nie zamknęło się").arg(modalne->windowTitle()));
        modalne->close();
        QTimer::singleShot(50, this, &TFMain::ZamknijNaSygnal);
        return;
    }
    ZadajZamkniecie();
    // Asked while another close request is being handled (from inside its question's loop), the
    // request is dropped as a nested close: asked again once that one has ended.
    if (!zamknieto_ && !Timerwyjscie->isActive()) QTimer::singleShot(50, this, &TFMain::ZamknijNaSygnal);
}

bool TFMain::FormCloseQuery() {
    // 1.
    if (Wspolne::TrybArchiwum) return true;
    // 2.
    trybwychodzenia = true;
    const auto zatrzymajZegar = [this] { Zegarglowny->stop(); };
    // The scheduler runs again after a No only when start-up had handed it over.
    const auto wznowZegar = [this] {
        trybwychodzenia = false;
        if (startZakonczony_) Zegarglowny->start();
    };
    // 3. No polling thread (or, after the sixteenth retry, its object has finished).
    if (iloscwatkow == 0 || (TimerwyjscieTag > 15 && WatekZakonczony())) {
        if (wychodzenieciche) {
            zatrzymajZegar();
            return true;
        }
        if (bylopytanie) {
            Fkomunikacja->KoniecPracy = true;
            zatrzymajZegar();
            return true;
        }
        if (ZadajPytanie(QStringLiteral("Czy chcesz zamknąć aplikację?")) == OdpowiedzTak) {
            Fkomunikacja->KoniecPracy = true;
            bylopytanie = true;
            zatrzymajZegar();
            return true;
        }
        wznowZegar();
        return false;
    }
    // 4. A polling thread runs: ask it to end and retry the close until it has.
    if (wychodzenieciche || bylopytanie ||
        ZadajPytanie(QStringLiteral("Czy chcesz zamknąć aplikację?")) == OdpowiedzTak) {
        bylopytanie = true;
        zatrzymajZegar();
        Timerwyjscie->start();
        Fkomunikacja->KoniecPracy = true;
        if (iloscwatkow > 0) ZakonczWatek();
        StrazProgramu::ustawOczekiwanieKonca(QStringLiteral("zamknięcie czeka na koniec wątku odczytu czujników"));
        if (!IstniejeKomunikatNiemodalny() || !FKomunikat()->isVisible())
            PokazKomunikatNiemodalny(QStringLiteral("Proszę zaczekać na zamknięcie systemu PAVONA-soft"), Qt::black);
        // Each exchange opens and frees its own port, so no device port stays open to be closed here.
    } else {
        wznowZegar();
    }
    return false;
}

void TFMain::TimerwyjscieTimer() {
    Timerwyjscie->stop();
    ++TimerwyjscieTag;
    wychodzenieciche = true;
    ZadajZamkniecie();
    // A retry that comes while the close request is still being handled (inside the loop its wait
    // window's painting runs) is dropped by the window system as a nested close: the retries go on
    // until the close has run, or the wait for the thread would end with nothing left to ask again.
    if (!zamknieto_ && !Timerwyjscie->isActive()) Timerwyjscie->start();
}

void TFMain::FormClose() {
    if (zamknieto_) return;
    zamknieto_ = true;
    StrazProgramu::ustawOczekiwanieKonca(QStringLiteral("zamknięcie programu (zapis pulpitu i ustawień, bazy danych)"));
    // 1.
    wychodzenie = true;
    // A device command of the window ends after the try in hand; its hold ends before the timers stop.
    if (wymieniaZUrzadzeniem()) {
        wymianaUrzadzenia_.przerwij();
        wymianaUrzadzenia_.zaczekaj();
        zakonczPolecenieUrzadzenia();
    }
    for (QTimer* t : findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) t->stop();
    // The page re-import writes through a connection of its own: it ends before the databases close.
    ZatrzymajImportStron(true);
    if (IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
    const int dzwiek = SpeedButton12->isChecked() ? 1 : 0;
    // A close the program made by itself (a stop signal, the night optimisation) waits on nobody: the
    // box's text goes to the system log instead, and to the panel while there is one.
    const auto nieZapisano = [this](const QString& plik, const QString& powod) {
        PokazNieZapisanoPliku(plik, powod);
        if (KoniecProgramu() && panelPowiadomien)
            panelPowiadomien->UstawWpisOgolny(WpisyAwarii::PlikNaprawy,
                                              QStringLiteral("Nie zapisano pliku %1").arg(QFileInfo(plik).fileName()),
                                              powod, false);
    };
    // 2. Every file the close cannot write is said with its reason, in the shared box that a close on
    // a stop signal logs instead; the close goes on and the file keeps what it held.
    try {
        if (FPNaprawa && !FPNaprawa->zapiszInt(QStringLiteral("Opcje"), QStringLiteral("sound"), dzwiek))
            nieZapisano(FPNaprawa->sciezka(), FPNaprawa->bladZapisu());
    } catch (const std::exception&) {
    }
    // 3. Desktop, settings and the configuration backup, only after a login.
    if (!Wspolne::TrybArchiwum) {
        try {
            if (ZapisacUstawienia) {
                const int poprzedni = AktywnyPodklad;
                AktywnyPodklad = 1;
                ZapiszPanel(FolderProgramu::plik(QStringLiteral("default.qvp")));
                zablokujPrzyciskiStron();
                AktywnyPodklad = poprzedni;
                ZapiszUstawienia();
                if (TrybPracy == 1 && !ZrobicRefreshBAzy &&
                    !QFileInfo::exists(FolderProgramu::plik(QStringLiteral("data/lastGoodConfiguration.txt"))))
                    if (DMbazy) PokazTransmisjeKonfiguracji(DMbazy->IBDatabase1, true);
            }
            QCoreApplication::processEvents();
            if (DMbazy) DMbazy->ZamknijBazeProcesy();
        } catch (const std::exception&) {
        }
    }
    // 4.
    try {
        if (DMbazy) DMbazy->ZamknijBaze();
        QCoreApplication::processEvents();
        CzyscPamiec();
        listaOkien.clear();
        delete podklady[1];
        podklady[1] = nullptr;
    } catch (const std::exception&) {
    }
    // 5. The optimisation restart and the last line of the system log.
    if (!Wspolne::TrybArchiwum) {
        try {
            if (TrybPracy == 1 && ZrobicRefreshBAzy) {
                PlikIni naprawa(QStringLiteral("naprawa.ini"));
                QString powod;
                if (!naprawa.zapiszKlucze(QStringLiteral("Opcje"),
                                          {{QStringLiteral("backParam"), QString::number(Wspolne::NrUzytkownika)},
                                           {QStringLiteral("sound"), QString::number(dzwiek)}}))
                    nieZapisano(naprawa.sciezka(), naprawa.bladZapisu());
                else if (!ZapiszZnacznikRestartu(Wspolne::NrUzytkownika, &powod))
                    nieZapisano(naprawa.sciezka(), powod);
                ProgramyPomocnicze::Uruchom(QStringLiteral("Mendwell.exe"),
                                            {QStringLiteral("O"), QCoreApplication::applicationFilePath()});
            }
            LogSystem(LiniaLogu(QStringLiteral("End Sundrel"), QStringLiteral(":   ")));
        } catch (const std::exception&) {
        }
    }
    StrazProgramu::ustawOczekiwanieKonca(QStringLiteral("zakończenie procesu po zamknięciu okna głównego"));
    emit zamkniete();
}
