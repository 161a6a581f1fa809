// The assembled program driven as a user drives it, offscreen, on a database with stored controllers,
// sensors and readings: every entry of every menu, every entry of the tile menu on a tile of each
// kind that shows it, every entry of the desktop menu and every button of the left panel. The dialog
// hook answers each modal window; what each command reached is recorded: the class of the window it
// opened (modal or not), the boxes it showed, or its own effect. None reaches a stand-in, and none
// does nothing.

#include "uzytkownikprogramu.h"

#include "farchiwa.h"
#include "konfigczujnik.h"
#include "konfiguracjaprogramu.h"
#include "listaczujnikow.h"
#include "oknopodglad2.h"
#include "polaczeniebazy.h"
#include "sprawdzeniebazy.h"
#include "uslugilist.h"
#include "wykresglowny.h"
#include "zakresdat.h"

#include <QMenuBar>
#include <QShortcut>
#include <QTableWidget>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Each command the user can reach and what it reached: the modal windows (class), the boxes (text), the
// new top-level windows (class) and the window's own state, in the order of the drive.
const char* const Oczekiwane[] = {
    "kafel 1 Konfiguruj czujnik => TFkonfigCzujnik",
    "kafel 1 Wykaz rejestracji => TFWybor | TFRejestracje",
    "kafel 1 Wykaz alarmów => TFWybor | TFListaAlarmow",
    "kafel 1 Wykres => TFWybor | TFWykres",
    "kafel 1 Wykaz obszarów alarmowych => TFWybor | TFListaObszarow",
    "kafel 1 Planowane wyłączenie alarmów => Tfplanowanewylaczenie",
    "kafel 5 Konfiguruj czujnik => TFkonfigCzujnik",
    "kafel 5 Wykaz rejestracji => TFWybor | TFRejestracje",
    "kafel 5 Wykaz alarmów => TFWybor | TFListaAlarmow",
    "kafel 5 Wykres => TFWybor | Brak danych",
    "kafel 5 Postęp rejestracji => TFPostepRejestracje",
    "kafel 5 Wykaz obszarów alarmowych => TFWybor | TFListaObszarow",
    "kafel 5 Planowane wyłączenie alarmów => Tfplanowanewylaczenie",
    "kafel 11 Konfiguruj czujnik => TFkonfigCzujnik",
    "kafel 11 Wykaz rejestracji => TFWybor | TFRejestracje",
    "kafel 11 Wykaz alarmów => TFWybor | TFListaAlarmow",
    "kafel 11 Wykres => TFWybor | Brak danych",
    "kafel 11 Wykaz obszarów alarmowych => TFWybor | TFListaObszarow",
    "kafel 11 Planowane wyłączenie alarmów => Tfplanowanewylaczenie",
    "kafel 11 Kasuj alarm => UWAGA! Brak komunkacji z centralką",
    "kafel 15 Konfiguruj czujnik => TFkonfigCzujnik",
    "kafel 15 Wykaz rejestracji => TFWybor | TFRejestracje",
    "kafel 15 Wykaz alarmów => TFWybor | TFListaAlarmow",
    "kafel 15 Wykres => TFWybor | Brak danych",
    "kafel 15 Wykaz obszarów alarmowych => TFWybor | TFListaObszarow",
    "kafel 15 Planowane wyłączenie alarmów => Tfplanowanewylaczenie",
    "kafel 15 Pokaż szczegóły => TFUstawieniaRNQ",
    "kafel 21 Konfiguruj czujnik => TFkonfigCzujnik",
    "kafel 21 Wykaz rejestracji => TFWybor | TFRejestracje",
    "kafel 21 Wykaz alarmów => TFWybor | TFListaAlarmow",
    "kafel 21 Wykres => TFWybor | Brak danych",
    "kafel 21 Postęp rejestracji => TFPostepRejestracje",
    "kafel 21 Wykaz obszarów alarmowych => TFWybor | TFListaObszarow",
    "kafel 21 Planowane wyłączenie alarmów => Tfplanowanewylaczenie",
    "kafel 21 Raport zużycie wody => Tfwyborraplicznik",
    "kafel 29 Zmień nazwę => Tfwybortekstu",
    "kafel 29 Wykaz rejestracji => TFWybor | TFRejestracje",
    "kafel 29 Wykaz alarmów => TFWybor | TFListaAlarmow",
    "kafel 29 Wykres => TFWybor | Brak danych",
    "kafel 29 Wykaz obszarów alarmowych => TFWybor | TFListaObszarow",
    "kafel 29 Planowane wyłączenie alarmów => Tfplanowanewylaczenie",
    "kafel 29 Dostawy => TFWybor | TfListaDostaw",
    "pulpit Umieść czujnik => TFListaCzujnikow",
    "pulpit Drukuj raport z pulpitu => TFWybor1 | QPrintPreviewDialog",
    "pulpit Wykres wspólny z pulpitu => TFWybor | Tfwykreswspolny",
    "przycisk UMIEŚĆ CZUJNIK => TFListaCzujnikow",
    "przycisk LISTA CZUJNIKÓW => TFListaCzujnikow",
    "przycisk GRUPY CZUJNIKÓW => TFCustomForm2",
    "przycisk DODAJ CZUJNIK => TfWizardCzujnikiNEW",
    "przycisk LISTA REJESTRATORÓW => Tflistacentralek",
    "przycisk DODAJ REJESTRATOR => TFWizardNew",
    "przycisk POWIADOMIENIA SMS => TfopcjaGSMcentrali",
    "przycisk imgRozmiar => wygląd 4",
    "przycisk Button3 => TFWybor1 | QPrintPreviewDialog",
    "przycisk Buttonxml => TFWybor1 | QFileDialog",
    "przycisk imgWydruk => QPrintPreviewDialog",
    "menu Otwórz => QFileDialog",
    "menu Zapisz => QFileDialog",
    "menu Umieść czujnik => TFListaCzujnikow",
    "menu Lista czujników => TFListaCzujnikow",
    "menu Grupy czujników => TFCustomForm2",
    "menu Dziennik zdarzeń => TFWybor | TflistaHACCP",
    "menu Lista dokumentów => TFListaDokumentow",
    "menu Dodaj czujniki => TfWizardCzujnikiNEW",
    "menu Lista rejestratorów => Tflistacentralek",
    "menu Dodaj rejestrator => TFWizardNew",
    "menu Konfiguracja programu => TFKonfiguracja",
    "menu Ustawienia wydruku => TFWydruki",
    "menu Poziomy alarmów => Tflistpozala",
    "menu Grupy poziomów alarmowych => Tfgrupyadr",
    "menu Grupy godzin rejestracji => TfgrupyCzest",
    "menu Duże czujniki => wygląd 3",
    "menu Średnie czujniki => wygląd 4",
    "menu Małe tła => wygląd 5",
    "menu Przegląd logu zdarzeń => TFWybor | TFpodgladzdarzen",
    "menu Administrator praw => Brak programu wardhall w folderze programu <folder>",
    "menu Powiadamianie o alarmach przez E-mail => TFOpcje",
    "menu Konfiguracja GSM => TFkonfigSMS",
    "menu Optymalizacja bazy danych => Brak programu mendwell w folderze programu <folder>",
    "menu Archiwum => TFArchiwa",
    "menu Import rejestracji z plików stron => import stron",
    "menu Zapisz aktualną konfigurację => TFTransmisja",
    "menu Przywróć zapisaną konfigurację => TFTransmisja",
};

class ProgramUzytkownika : public UzytkownikProgramu {};

TEST_F(ProgramUzytkownika, KazdePolecenieDocieraDoSwojegoOknaLubSkutku) {
    QStringList wyniki;
    QStringList nicNieRobi;
    przejdzPolecenia([&](const QString& polecenie, const Slad& s) {
        wyniki << polecenie + QStringLiteral(" => ") + s.opis().replace(sciezka_, QStringLiteral("<folder>"));
        EXPECT_TRUE(s.zastepstwa.isEmpty()) << polecenie.toStdString() << ": " << s.zastepstwa.join(',').toStdString();
        if (!s.cos()) nicNieRobi << polecenie;
    });
    EXPECT_EQ(nicNieRobi, QStringList());
    QStringList oczekiwane;
    for (const char* w : Oczekiwane) oczekiwane << QString::fromUtf8(w);
    EXPECT_EQ(wyniki, oczekiwane);
}
}  // namespace

namespace {
TEST_F(ProgramUzytkownika, WydrukTabeliIEksportXMLProponujaZakresWykresu) {
    kafel(1)->setWybrany(true);
    QStringList proponowane;
    odpowiedzDialogu = [&](QDialog& d) {
        if (auto* w = qobject_cast<TFWybor*>(&d))
            proponowane << w->Od().toString(QStringLiteral("MM-dd hh:mm")) + QLatin1Char('-') +
                               w->Do().toString(QStringLiteral("MM-dd hh:mm"));
        return int(QDialog::Rejected);
    };
    const auto obaPolecenia = [&] {
        proponowane.clear();
        for (const char* n : {"Button3", "Buttonxml"}) o_->Panel1->findChild<QToolButton*>(QLatin1String(n))->click();
        return proponowane;
    };
    // Two weeks on the main chart's range bar, then three days.
    o_->wykres->UstawNowyZakresDatWykresu(2, 2);
    EXPECT_EQ(obaPolecenia(), (QStringList{"02-24 00:00-03-10 12:00", "02-24 00:00-03-10 12:00"}));
    o_->wykres->UstawNowyZakresDatWykresu(1, 3);
    EXPECT_EQ(obaPolecenia(), (QStringList{"03-07 00:00-03-10 12:00", "03-07 00:00-03-10 12:00"}));
}
}  // namespace

namespace {
// F1 of the main window, of the sensor list and of the sensor dialog: without the help files the box
// names the file that is missing.
TEST_F(ProgramUzytkownika, PomocNazywaBrakujacyPlik) {
    const Slad glowne = uruchom([&] { o_->akcja(QStringLiteral("pomoc"))->trigger(); });
    EXPECT_EQ(glowne.informacje, QStringList{"Brak pliku pomocy: help/podstawoweinformacje.html"});
    const Slad lista = uruchom([] {
        TFListaCzujnikow l;
        for (QShortcut* s : l.findChildren<QShortcut*>())
            if (s->key() == QKeySequence(Qt::Key_F1)) emit s->activated();
    });
    EXPECT_EQ(lista.informacje, QStringList{"Brak pliku pomocy: help/listaczujnikow.html"});
    const Slad czujnik = uruchom([] {
        TFkonfigCzujnik o;
        o.Notebook->setCurrentWidget(o.Alarmy.strona);
        o.Pomoc();
    });
    EXPECT_EQ(czujnik.informacje, QStringList{"Brak pliku pomocy: help/alarmy.html"});
}
}  // namespace

namespace {
// The archive window of the menu: its readings list (button and double click) and its alarm list
// ask a period and open the archive's lists.
TEST_F(ProgramUzytkownika, ArchiwumOtwieraSwojeListy) {
    {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into ARCHIWUM (ID_ARCHIWUM, DATA_OD, DATA_DO) values (1, "
                                       "'2026-02-01 00:00', '2026-02-28 23:59')"));
        ASSERT_TRUE(WykonajZapis(q));
        ZapytanieBazy c(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into CZUJNIKI_ARCH (ID_ARCHIWUM, NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA) "
                                       "values (1, 1, 'Czujnik 1', 1)"));
        ASSERT_TRUE(WykonajZapis(c));
    }
    QStringList otwarte;
    odpowiedzDialogu = [&](QDialog& d) {
        otwarte << QString::fromLatin1(d.metaObject()->className());
        if (auto* w = qobject_cast<TFWybor*>(&d)) {
            w->UstawZakres(w->Od(), w->Do());
            return int(QDialog::Accepted);
        }
        if (auto* a = qobject_cast<TFArchiwa*>(&d)) {
            a->ToolButton2->click();
            emit a->DBGrid1->cellDoubleClicked(0, 0);
            a->ToolButton4->click();
        }
        return int(QDialog::Rejected);
    };
    o_->akcja(QStringLiteral("Archiwum"))->trigger();
    EXPECT_EQ(otwarte, (QStringList{"TFArchiwa", "TFWybor", "TFRejestracje", "TFWybor", "TFRejestracje", "TFWybor",
                                    "TFListaAlarmow"}));
}
}  // namespace

namespace {
// "Konfiguracja programu" shows the database the program works on, as it opened it.
TEST_F(ProgramUzytkownika, KonfiguracjaProgramuPokazujeUzywanaBaze) {
    QString pokazana;
    odpowiedzDialogu = [&](QDialog& d) {
        if (auto* k = qobject_cast<TFKonfiguracja*>(&d)) pokazana = k->EditBaza->text();
        return int(QDialog::Rejected);
    };
    o_->akcja(QStringLiteral("Konfiguracja programu"))->trigger();
    EXPECT_EQ(pokazana, QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
    EXPECT_EQ(pokazana, Wspolne::NazwaBazy);
}
}  // namespace
