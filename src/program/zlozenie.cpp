#include "zlozenie.h"

#include "blokstartowy.h"
#include "centralka.h"
#include "czujnik.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "fmain.h"
#include "haczyk.h"
#include "komunikacja.h"
#include "konserwacjaokna.h"
#include "kreatory.h"
#include "listy.h"
#include "modemgsmokna.h"
#include "obszaryalarmowe.h"
#include "oknanaekranie.h"
#include "oknopostepu.h"
#include "panele.h"
#include "powiadomienia.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "siec.h"
#include "statusokna.h"
#include "szukanie.h"
#include "uslugiwykresow.h"
#include "wykresy.h"
#include "wspolne.h"

Zlozenie::Zlozenie(std::unique_ptr<TFMain> okno) : naEkranie_(std::make_unique<OknaNaEkranie>()) {
    SladStartu(QStringLiteral("create FMAIN"));
    okno_ = okno ? std::move(okno) : std::make_unique<TFMain>();
    okno_->show();

    SladStartu(QStringLiteral("create KOMUNIKACJA"));
    komunikacja_ = std::make_unique<TFkomunikacja>();

    SladStartu(QStringLiteral("create BAZY"));
    bazy_ = std::make_unique<TDMbazy>();
    DMbazy = bazy_.get();
    DMbazy->PodlaczOstatnieWartosci();

    SladStartu(QStringLiteral("create BAZY2"));
    bazy2_ = std::make_unique<Tdmbazy2>(*DMbazy);
    dmbazy2 = bazy2_.get();

    // Polling: the scheduler on the main window's timers, readings into the intake.
    przepytywanie_ = std::make_unique<PrzepytywanieOkna>(*okno_, *DMbazy, *dmbazy2);
    // Maintenance: the hourly backup and archive check, the archive and backup menu commands.
    konserwacja_ = std::make_unique<KonserwacjaOkna>(*okno_, *DMbazy, *przepytywanie_);
    PodlaczCzesci(*okno_, *przepytywanie_);
    // Alarm notification behind the intake, on the window's alarm and signaller timers.
    powiadomienia_ = std::make_unique<PowiadomieniaOkna>(*okno_, *DMbazy, *dmbazy2);

    SladStartu(QStringLiteral("create GSM"));
    modem_ = std::make_unique<ModemGSMOkna>(*okno_, *DMbazy, *powiadomienia_, przepytywanie_.get());
    // The clock and the status messages on the window's clock timer.
    status_ = std::make_unique<StatusOkna>(*okno_, *DMbazy, *powiadomienia_);

    SladStartu(QStringLiteral("create PASEK POSTEPU"));
    PasekPostepu();

    // The archive's data module is made on the main connection by each archive window.
    SladStartu(QStringLiteral("create BAZY ARCHIWUM"));
}

Zlozenie::~Zlozenie() {
    // No worker outlives what it uses. After the window's close nothing runs any more; objects torn
    // down without it (a start that failed, a test) end the page re-import and the polling thread
    // here, before the objects their work reaches.
    okno_->ZatrzymajImportStron(true);
    przepytywanie_->ZakonczPrzepytywanie();
    OdlaczOknaPowiadomien();
    OdlaczListy();
    OdlaczWykresy();
    komunikacja_->KoniecPracy = true;
    // The status messages read the notification engine; its statements, the modem's notice and the
    // signaller's pulse thread end before the data modules.
    status_.reset();
    modem_.reset();
    powiadomienia_.reset();
    konserwacja_.reset();
    przepytywanie_.reset();
    dmbazy2 = nullptr;
    bazy2_.reset();
    DMbazy = nullptr;
    bazy_.reset();
    komunikacja_.reset();
    okno_.reset();
    // Whatever an object installed is gone with it.
    Haczyki::przywroc(QString());
}

void PodlaczCzesci(TFMain& okno, PrzepytywanieOkna& przepytywanie) {
    // The lists and their menu commands.
    PodlaczListy(okno, &przepytywanie);
    // Addresses, groups, levels and alarm areas from the menu and the lists.
    PodlaczOknaPowiadomien(okno);
    PodlaczWykresy();
    // The chart's alarm-area item opens the area's description editor.
    UslugiWykresow::PokazOpisObszaru = [](int nr, int archiwum, bool arch, const QDateTime& start) {
        PokazOpisObszaru(nr, archiwum, arch, start);
    };
    // The installation wizard (start-up on a database without controllers, menu), the new-sensor
    // wizard, the sensor dialog with its service windows, the controller window, list and
    // clock-difference warning, the device search, the family panels and the radio network windows.
    PodlaczKreatory(okno, przepytywanie);
    PodlaczKonfiguracjeCzujnika();
    PodlaczCentralke(okno, przepytywanie);
    PodlaczSzukanie();
    PodlaczPanele();
    PodlaczSiec();
}
