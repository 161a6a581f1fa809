// The monitoring program's start-up block: the diagnostic switches of the command line, the single
// running instance on the workstation, and the long-lived objects in their fixed order (the main
// window first, the communication object before the main data module, which takes its speed texts
// from it), then the message loop. The main window's timers fire only in the loop, when every object
// exists.
//
// A second start while a copy runs ends at once, without a window; it says why in one line of
// "RaportSystem.txt". A stop signal of the system (kill, a service stop, a shutdown, Ctrl+C, a
// closed terminal) runs the main window's close without its question, and the program ends as after
// any close, releasing its single-instance mark. The database client library is kept from shutting
// the engine down on such a signal by itself, which would leave the program running without a
// database.

#include "blokstartowy.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "fmain.h"
#include "komunikacja.h"
#include "konserwacjaokna.h"
#ifdef PAVONA_KREATORY
#include "centralka.h"
#include "czujnik.h"
#include "kreatory.h"
#include "panele.h"
#include "serwis.h"
#include "siec.h"
#include "szukanie.h"
#endif
#include "menulist.h"
#include "modemgsmokna.h"
#include "obszaryalarmowe.h"
#include "oknapowiadomien.h"
#include "uslugiwykresow.h"
#include "oknopostepu.h"
#include "polaczeniebazy.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "statusokna.h"
#include "strazprogramu.h"
#include "uslugiokna.h"
#include "wspolne.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    QStringList argumenty;
    for (int i = 0; i < argc; ++i) argumenty << QString::fromLocal8Bit(argv[i]);
    UstawPrzelacznikiStartu(argumenty);
    QApplication app(argc, argv);
    // The single-instance mark and the stop signals; before the first connection, since the client
    // library chains its own signal handlers to these.
    StrazProgramu straz(StrazProgramu::plikWFolderzeTymczasowym(QStringLiteral("PavonaMutexQW")));
    if (straz.innaKopia()) {
        straz.zapiszPowodKonca();
        return 0;
    }
    // The program ends when the main window's close has run, whatever other window is still open.
    app.setQuitOnLastWindowClosed(false);
    try {
        PolaczenieBazy::bezZamykaniaNaSygnal();
    } catch (const std::exception& e) {
        // The program still runs; a stop signal would then end its connections under it.
        try {
            LogSystem(LiniaLogu(QString::fromUtf8(e.what()), QStringLiteral(":   ")));
        } catch (const std::exception&) {
        }
    }

    SladStartu(QStringLiteral("create FMAIN"));
    auto fmain = std::make_unique<TFMain>();
    QObject::connect(fmain.get(), &TFMain::zamkniete, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    straz.zakonczPrzez(fmain.get(), [okno = fmain.get()] { okno->ZamknijNaSygnal(); });
    fmain->show();

    UslugiOkna::UtworzMonitOptymalizacji();

    SladStartu(QStringLiteral("create KOMUNIKACJA"));
    auto komunikacja = std::make_unique<TFkomunikacja>();

    SladStartu(QStringLiteral("create BAZY"));
    auto bazy = std::make_unique<TDMbazy>();
    DMbazy = bazy.get();
    DMbazy->PodlaczOstatnieWartosci();

    SladStartu(QStringLiteral("create BAZY2"));
    auto bazy2 = std::make_unique<Tdmbazy2>(*DMbazy);
    dmbazy2 = bazy2.get();

    // Polling: the scheduler on the main window's timers, readings into the intake.
    PrzepytywanieOkna przepytywanie(*fmain, *DMbazy, *dmbazy2);
    // Maintenance: the hourly backup and archive check, the archive and backup menu commands.
    KonserwacjaOkna konserwacja(*fmain, *DMbazy, przepytywanie);
    // The lists and their menu commands.
    PodlaczListy(*fmain, &przepytywanie);
    // Addresses, groups, levels and alarm areas from the menu and the lists.
    PodlaczOknaPowiadomien(*fmain);
    UslugiWykresow::PodlaczWykresy();
    // The chart's alarm-area item opens the area's description editor.
    UslugiWykresow::PokazOpisObszaru = [](int nr, int archiwum, bool arch, const QDateTime& start) {
        PokazOpisObszaru(nr, archiwum, arch, start);
    };
#ifdef PAVONA_KREATORY
    // The installation wizard (start-up on a database without controllers, menu), the new-sensor wizard,
    // the sensor dialog with its service windows, the controller window, list and clock-difference
    // warning, the device search, the family panels and the radio network windows.
    PodlaczKreatory(*fmain, przepytywanie);
    PodlaczKonfiguracjeCzujnika(*fmain);
    PodlaczSerwis(*fmain, przepytywanie);
    PodlaczCentralke(*fmain, przepytywanie);
    PodlaczSzukanie(*fmain);
    PodlaczPanele(*fmain);
    PodlaczSiec(*fmain);
#endif
    // Alarm notification behind the intake, on the window's alarm and signaller timers.
    auto powiadomienia = std::make_unique<PowiadomieniaOkna>(*fmain, *DMbazy, *dmbazy2);

    SladStartu(QStringLiteral("create GSM"));
    auto modem = std::make_unique<ModemGSMOkna>(*fmain, *DMbazy, *powiadomienia, &przepytywanie);
    UslugiOkna::UtworzModemGSM();
    // The clock and the status messages on the window's clock timer.
    StatusOkna status(*fmain, *DMbazy, *powiadomienia);

    SladStartu(QStringLiteral("create PASEK POSTEPU"));
    PasekPostepu();

    SladStartu(QStringLiteral("create BAZY ARCHIWUM"));
    UslugiOkna::UtworzModulArchiwum();

    const int wynik = app.exec();
    OdlaczOknaPowiadomien();
    OdlaczListy();
    komunikacja->KoniecPracy = true;
    // Its statements, the modem's notice and the signaller's pulse thread end before the data modules.
    modem.reset();
    powiadomienia.reset();
    dmbazy2 = nullptr;
    bazy2.reset();
    DMbazy = nullptr;
    bazy.reset();
    return wynik;
}
