// The main window's reading and writing of its settings files: the values come from the settings
// readers; here they reach the window (menu items, look, work mode) and the services that act on
// them as soon as they are read (remote-access analyser, communication watchdog, GSM modem driver).

#include "fmain.h"

#include "awariazapisu.h"
#include "folderprogramu.h"
#include "framepod.h"
#include "komunikacja.h"
#include "komunikaty.h"
#include "plikini.h"
#include "stronaradio.h"
#include "modemgsmokna.h"
#include "ustawieniaftp.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"

#include <QFileInfo>

void TFMain::WczytajUstawienia() {
    // 1.
    FIniMAile = std::make_unique<PlikIni>(QStringLiteral("emailTranslate.ini"));
    FDlaINi = std::make_unique<PlikIni>(QStringLiteral("ustawienia.ini"));
    // 2, 3. "ustawienia.ini", then the first part of "Kerrowin.ini"; a damaged one is set aside first, and
    // one that cannot be read or gives no alarm switches is said.
    uwagiUstawien = SprawdzPlikiUstawien();
    if (panelPowiadomien) WpisyAwarii::PokazOdlozone(*panelPowiadomien);
    CzytajUstawienia(ustawienia);
    // Every radio page is read in the older format under this switch, by every decoder.
    OnlyOLdCompressionRadio = ustawienia.OnlyOLdCompressionRadio;
    // The remote-access settings window starts it too, once per run.
    if (ustawienia.AktywnyFTP) AnalizatorZdalny::Uruchom();
    akcja(QStringLiteral("Wykres - procesy"))->setVisible(ustawienia.SaProcesy);
    akcja(QStringLiteral("Wykaz rejestracji - procesy"))->setVisible(ustawienia.SaProcesy);
    if (Ustawienia().Watchdog && Fkomunikacja) Fkomunikacja->UtworzWatekWatchdoga();
    FDlaINi = std::make_unique<PlikIni>(QStringLiteral("Kerrowin.ini"));
    akcja(QStringLiteral("Zapisywać poziomy sygnału"))->setChecked(ustawienia.ZapiszSygnal);
    // 4.
    WczytajWyglad();
    // 5.
    if (modemGSM) modemGSM->UstawWysylanie(ustawienia.WysylacGSM);
}

void TFMain::WczytajWyglad() {
    // The page's background picture and its second picture belong to the desktop's look.
    ustawWidoczne({QStringLiteral("Poziomy alarmów"), QStringLiteral("Grupy poziomów alarmowych"),
                   QStringLiteral("Wygląd"), QStringLiteral("Powiadamianie o alarmach przez E-mail"),
                   QStringLiteral("Planowane wyłączenie alarmów")},
                  true);
    ustawWidoczne({QStringLiteral("Konfiguracja kont zdalnego dostępu")}, false);

    CzytajWyglad(ustawienia);
    // The setting is the background of desktop page 1.
    if (TFramepod* strona = AktywnaStrona()) strona->tlo = ustawienia.Tlo;
    static const char* const pozycje[] = {"Duże czujniki", "Średnie czujniki", "Małe tła"};
    QAction* pozycja = akcja(QString::fromUtf8(pozycje[ustawienia.Wygladczujnika - 3]));
    if (!pozycja->isChecked()) pozycja->trigger();
    Wygladczujnika = ustawienia.Wygladczujnika;
    UstawTrybPracy(static_cast<uint8_t>(ustawienia.TrybPracy));
}

void TFMain::ZapiszUstawienia() {
    ustawienia.TrybPracy = TrybPracy;
    ustawienia.Wygladczujnika = Wygladczujnika;
    if (TFramepod* strona = AktywnaStrona()) ustawienia.Tlo = strona->tlo;
    ustawienia.ZapiszSygnal = akcja(QStringLiteral("Zapisywać poziomy sygnału"))->isChecked();
    // The settings changed since the start live only here until this write: a file that refuses them
    // is said at once. Through the shared box, which a close nobody attends logs instead.
    QString blad;
    if (!ZapiszUstawieniaDoPliku(ustawienia, &blad))
        PokazInfo(QStringLiteral("Nie udało się zapisać ustawień programu do pliku ") + blad +
                  QStringLiteral("\r\nUstawienia zmienione od uruchomienia programu nie zostały zachowane."));
}
