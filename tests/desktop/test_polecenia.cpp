// The main window's commands: which are offered to each user type in both work modes and on an
// archive installation, what each one opens and with which arguments, the polling hold and the
// download hold around the windows (also when a window ends with an error), the period proposed
// from the last one picked and the planned switch-off of a sensor's alarms. The windows of the parts
// above the desktop are recorded through their hooks; the modem, e-mail and download progress windows,
// which the desktop opens itself, are recorded as they open.

#include "stanowiskopulpitu.h"

#include "dostepurzadzen.h"
#include "flagiodczytu.h"
#include "fposteprejestracji.h"
#include "modemgsmokna.h"
#include "oknainnychczesci.h"
#include "oknokonfiguracjigsm.h"
#include "oknoopcjigsmcentrali.h"
#include "oknoopcjipoczty.h"
#include "powiadomieniaokna.h"
#include "zakresdat.h"

#include <QToolButton>
#include <stdexcept>

namespace {
// Every expected date in the tests is counted from this instant, so 03-09 12:00 is a day back and
// 03-03 12:00 a week back. Moving it means changing the literals in Tabela and the switch-off
// times written in SQL too.
const QDateTime Teraz(QDate(2026, 3, 10), QTime(12, 0));

// The year and the seconds are dropped, so a recorded call cannot show a difference in either.
QString t(const QDateTime& c) { return c.toString(QStringLiteral("MM-dd hh:mm")); }

// Fixture that turns each window opened by a command into one line of text in wywolania.
// nagrywaj() and the dialog hook put recorders in place of the windows, stanowisko() builds the
// main window with its tiles, jakoUzytkownik() picks the user type and work mode, and
// uruchomPolecenie() triggers the command. A test then compares the recorded lines and checks that
// the holds are released.
class Polecenia : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the rest would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // The clock is set before a test builds the main window, so nothing there starts from the
        // real time.
        Zegar::ustaw(Teraz);
        OknaInnychCzesci::PrzywrocDomyslne();
        UstawHakDialogow([this](QDialog& d) {
            if (auto* w = qobject_cast<TFWybor*>(&d)) {
                // The title is noted before the answer is chosen, so a period dialog that gets
                // cancelled still shows up in okresy.
                okresy << d.windowTitle();
                if (!okresOdpowiedz) return int(QDialog::Rejected);
                // The dialog is given back its own range, so the accepted period is exactly the
                // proposed one. This is how the dates in a recorded call reveal what the command
                // proposed.
                w->UstawZakres(w->Od(), w->Do());
                return int(QDialog::Accepted);
            }
            // The windows the desktop opens itself, cancelled.
            if (qobject_cast<TFOpcje*>(&d)) zapisz(QStringLiteral("OpcjePowiadamiania"));
            if (qobject_cast<TFkonfigSMS*>(&d)) zapisz(QStringLiteral("KonfiguracjaGSM"));
            if (qobject_cast<TfopcjaGSMcentrali*>(&d)) zapisz(QStringLiteral("OpcjeGSMCentrali"));
            if (auto* w = qobject_cast<TFPostepRejestracje*>(&d))
                zapisz(QStringLiteral("Posteprejestracji(%1)").arg(w->nr_czujnika));
            // Any dialog not named above is cancelled without being recorded.
            return int(QDialog::Rejected);
        });
        nagrywaj();
    }
    // The modem holds on to the notification engine it was built with, so it goes first. Both were
    // built on the window and the databases of the base fixture, so they go before its TearDown.
    void TearDown() override {
        modem.reset();
        powiadomienia.reset();
        // The hooks are global and capture this fixture, so they have to be dropped before it is
        // destroyed; a later call through them would use a dead object.
        OknaInnychCzesci::PrzywrocDomyslne();
        // The flag is global as well: a test that ended with the downloads still held would
        // otherwise change the " A" marks of the next one.
        AutomatycznyOdczytRejestracji = true;
        StanowiskoPulpitu::TearDown();
    }

    // One call of a window: its name and arguments, "P" while polling is held (which holds the
    // automatic downloads too), "A" while only automatic downloads are held.
    void zapisz(const QString& wywolanie) {
        // The holds are read while the command is still inside its window call, which is the only
        // moment the marks can be seen; after the command both are expected to be released. With
        // both holds on, only " P" is written.
        QString s = wywolanie;
        if (DostepDoUrzadzen::Wstrzymania() > 0)
            s += QStringLiteral(" P");
        else if (!AutomatycznyOdczytRejestracji)
            s += QStringLiteral(" A");
        // The call is added before the throw below, so it is on record even when the window ends
        // with an error.
        wywolania << s;
        if (rzucaj) throw std::runtime_error("awaria okna");
    }

    // Replaces the window hooks with recorders. The texts they build are compared literally with
    // Tabela, so a change of format here needs the same change there. QString::arg writes a bool
    // as 0 or 1: "ListaCzujnikow(0,0)" means aktywne was false and c was 0.
    void nagrywaj() {
        namespace O = OknaInnychCzesci;
        const auto lista = [](const QStringList& l) { return l.join(','); };
        OknaInnychCzesci::PokazListeCzujnikow = [this](QString&, int&, bool aktywne, int c) {
            zapisz(QStringLiteral("ListaCzujnikow(%1,%2)").arg(aktywne).arg(c));
            return -1;
        };
        O::PokazGrupyCzujnikow = [this](bool p) {
            zapisz(QStringLiteral("GrupyCzujnikow(%1)").arg(p));
            return -1;
        };
        O::PokazGrupyGodzin = [this](bool p) {
            zapisz(QStringLiteral("GrupyGodzin(%1)").arg(p));
            return -1;
        };
        O::PokazUstawieniaWydruku = [this] { zapisz(QStringLiteral("UstawieniaWydruku")); };
        O::PokazPodgladZdarzen = [this](const QDateTime& od, const QDateTime& d) {
            zapisz(QStringLiteral("PodgladZdarzen(%1,%2)").arg(t(od), t(d)));
        };
        O::PokazKsiegeHACCP = [this](const QDateTime& od, const QDateTime& d) {
            zapisz(QStringLiteral("KsiegaHACCP(%1,%2)").arg(t(od), t(d)));
        };
        O::PokazListeDokumentow = [this] { zapisz(QStringLiteral("ListaDokumentow")); };
        // The single arg calls fill %1 to %3, and the two-argument form then fills the lowest
        // places left, %4 and %5, with the start and the end.
        O::PokazRejestracje = [this, lista](const QStringList& n, int a, bool arch, const QDateTime& od, const QDateTime& d) {
            zapisz(QStringLiteral("Rejestracje(%1,%2,%3,%4,%5)").arg(lista(n)).arg(a).arg(arch).arg(t(od), t(d)));
        };
        O::PokazListeAlarmow = [this, lista](const QStringList& n, int a, bool arch, const QDateTime& od, const QDateTime& d) {
            zapisz(QStringLiteral("ListaAlarmow(%1,%2,%3,%4,%5)").arg(lista(n)).arg(a).arg(arch).arg(t(od), t(d)));
        };
        O::PokazObszaryAlarmowe = [this, lista](const QStringList& n, int a, bool arch, const QDateTime& od,
                                                const QDateTime& d) {
            zapisz(QStringLiteral("ObszaryAlarmowe(%1,%2,%3,%4,%5)").arg(lista(n)).arg(a).arg(arch).arg(t(od), t(d)));
        };
        O::PokazListeDostaw = [this](int c, int nr, const QDateTime& od, const QDateTime& d) {
            zapisz(QStringLiteral("ListaDostaw(%1,%2,%3,%4)").arg(c).arg(nr).arg(t(od), t(d)));
        };
        // Accepts the period without changing it, so the recorded dates are those the command
        // proposed.
        O::PokazWyborZakresuRaportu = [this](QDateTime& od, QDateTime& d, int&) {
            zapisz(QStringLiteral("WyborZakresuRaportu(%1,%2)").arg(t(od), t(d)));
            return true;
        };
        // Writes its own period into the caller's variables. The window opened next must show
        // 03-07 to 03-08, which proves that the dates came from the picked process and not from
        // the usual proposal of the day before. value(0) gives 0 for an empty list instead of
        // failing.
        O::WybierzProces = [this](const QList<int>& cz, QDateTime& od, QDateTime& d) {
            zapisz(QStringLiteral("WybierzProces(%1)").arg(cz.value(0)));
            od = Teraz.addDays(-3);
            d = Teraz.addDays(-2);
            return true;
        };
        O::WydrukTabeli = [this](TFMain&) { zapisz(QStringLiteral("WydrukTabeli")); };
        O::EksportXML = [this](TFMain&) { zapisz(QStringLiteral("EksportXML")); };
        O::DrukujRaportZPulpitu = [this](TFMain&) { zapisz(QStringLiteral("RaportZPulpitu")); };
        O::WykresWspolnyZPulpitu = [this](TFMain&) { zapisz(QStringLiteral("WykresWspolny")); };
        O::PokazOknoWykresu = [this](int nr, int drugi, int a, bool arch, const QDateTime& od, const QDateTime& d) {
            zapisz(QStringLiteral("OknoWykresu(%1,%2,%3,%4,%5,%6)").arg(nr).arg(drugi).arg(a).arg(arch).arg(t(od), t(d)));
        };
        O::PokazListeCentralek = [this] { zapisz(QStringLiteral("ListaCentralek")); };
        // The panel is checked before zapisz(), because zapisz() may throw and would then skip the
        // check. The wizard must find the button panel already hidden.
        O::PokazKreatorCzujnikow = [this] {
            EXPECT_TRUE(okno_->PanelPrzyciski->isHidden());
            zapisz(QStringLiteral("KreatorCzujnikow"));
            return false;
        };
        // koniec is an output of the hook and is set before zapisz(), so the caller has a defined
        // value even when zapisz() throws.
        O::PokazKreatorInstalacji = [this](int& koniec) {
            EXPECT_TRUE(okno_->PanelPrzyciski->isHidden());
            koniec = 0;
            zapisz(QStringLiteral("KreatorInstalacji"));
            return 0;
        };
        O::PokazKonfiguracjeCzujnika = [this](int typ, int nr, int tryb) {
            zapisz(QStringLiteral("KonfiguracjaCzujnika(%1,%2,%3)").arg(typ).arg(nr).arg(tryb));
        };
        O::PokazUstawieniaRNQ = [this](int adres, int predkosc, int port, bool bez, int c) {
            zapisz(QStringLiteral("UstawieniaRNQ(%1,%2,%3,%4,%5)").arg(adres).arg(predkosc).arg(port).arg(bez).arg(c));
        };
        O::PokazListePoziomow = [this] { zapisz(QStringLiteral("ListaPoziomow")); };
        O::PokazGrupyAdresow = [this](bool p) { zapisz(QStringLiteral("GrupyAdresow(%1)").arg(p)); };
        // Records the proposed text last, so the call in Tabela ends in ",)" when no text is
        // proposed. It answers false; the tests that store a switch-off put in their own hook that
        // answers true.
        O::PokazPlanowaneWylaczenie = [this](QDateTime& od, QDateTime& d, const QString& nazwa, QString& opis) {
            zapisz(QStringLiteral("PlanowaneWylaczenie(%1,%2,%3,%4)").arg(nazwa, t(od), t(d), opis));
            return false;
        };
    }

    // The window with one tile of each kind the tile commands need, for a user of the given type.
    TFMain& stanowisko() {
        // The number, port, speed and address all differ, so swapped arguments would show: "Pokaż
        // szczegóły" has to give UstawieniaRNQ(33,5,2,1,4), with address 33, speed 5, port 2 and
        // unit 4.
        sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, AKTYWNY) "
            "values (4, 'Pompy', 15, 2, 5, 33, 1)");
        czujnik(1, QStringLiteral("Chłodnia"));
        czujnik(18, QStringLiteral("Radio"), 18, QStringLiteral("NR_W_CENTRALCE=7, NR_CENTRALKI=4"));
        czujnik(15, QStringLiteral("Pompownia"), 15, QStringLiteral("NR_CENTRALKI=4"));
        czujnik(29, QStringLiteral("Auto"), 29, QStringLiteral("NR_CENTRALKI=4"));
        TFMain& o = uruchom();
        // Sensors 18, 15 and 29 have their type as their number, so one value serves for both. The
        // tiles are named by the number, not by the name in the table, and that is why the planned
        // switch-off is recorded with the name "1".
        for (int nr : {1, 18, 15, 29}) o.DodajOknoCzujnika(nr, nr == 1 ? 1 : nr, QString::number(nr), 0, 0, false);
        // The modem driver and the notification engine of the running program; the driver's pump never
        // comes within a test.
        powiadomienia = std::make_unique<PowiadomieniaOkna>(o, *DMbazy, *dmbazy2);
        // Built after the notification engine, since it takes a reference to it.
        modem = std::make_unique<ModemGSMOkna>(o, *DMbazy, *powiadomienia, nullptr);
        modem->sterownik().interwaly.pompa = 3600000;
        return o;
    }

    // Makes the user current in the given work mode. The user's number is 10 plus the type, so
    // type 3 is user 13, named "u13". dodani_ keeps a test that goes through the types in both
    // modes from inserting the same user twice.
    void jakoUzytkownik(TFMain& o, int typ, int tryb) {
        const int nr = 10 + typ;
        if (!dodani_.contains(nr)) {
            dodajUzytkownika(nr, typ, QStringLiteral("u%1").arg(nr));
            dodani_ << nr;
        }
        // The work mode is set first, so the change of user already runs in the new mode.
        o.UstawTrybPracy(uint8_t(tryb));
        o.ZmianaUzytkownika(nr);
    }

    // Runs one command: a named action, a left-panel or top-panel button, on the given tile.
    void uruchomPolecenie(TFMain& o, const QString& polecenie, int kafelNr) {
        // Tile commands take their tile from kafelMenu. It is set on every call, to null for 0, so
        // that a tile left by an earlier command cannot be used by accident.
        o.kafelMenu = kafelNr > 0 ? kafel(o, kafelNr) : nullptr;
        // Actions are searched first and buttons only when no action has that name, so one table
        // can hold both. A name that fits neither ends just this helper; the caller goes on, with
        // the failure already noted.
        if (QAction* a = o.akcja(polecenie)) {
            a->trigger();
            return;
        }
        auto* b = o.findChild<QToolButton*>(polecenie);
        ASSERT_NE(b, nullptr) << polecenie.toStdString();
        b->click();
    }

    // Declared before modem on purpose: members are destroyed in reverse order, so the modem goes
    // before the engine it refers to even if TearDown did not reset them.
    std::unique_ptr<PowiadomieniaOkna> powiadomienia;
    std::unique_ptr<ModemGSMOkna> modem;
    QStringList wywolania, okresy;
    // When set, each recorded window ends with an exception, thrown while the command still has
    // its holds on.
    bool rzucaj = false;
    // False makes the period dialog answer as cancelled.
    bool okresOdpowiedz = true;
    QList<int> dodani_;
};

// One command with everything it should cause. A null okres means that no period dialog may
// appear. When a command opens two windows, wywolanie joins both calls with '|' in the order they
// open.
struct Polecenie {
    const char* polecenie;  // action name or button caption/object name
    int kafel;              // sensor of the tile the menu was opened on, 0 for none
    const char* okres;      // caption of the period asked, or nullptr
    const char* wywolanie;  // the window's call as recorded
};

// From 12:00 on 10 March: a first period proposes the day before; processes pick 7 to 8 March.
const Polecenie Tabela[] = {
    {"Lista czujników", 0, nullptr, "ListaCzujnikow(0,0) P"},
    {"LISTA CZUJNIKÓW", 0, nullptr, "ListaCzujnikow(0,0) P"},
    {"Grupy czujników", 0, nullptr, "GrupyCzujnikow(1) A"},
    {"GRUPY CZUJNIKÓW", 0, nullptr, "GrupyCzujnikow(1) A"},
    // The HACCP book proposes the last week and holds neither polling nor the downloads; the documents
    // list holds neither either.
    {"Dziennik zdarzeń", 0, "Dziennik zdarzeń", "KsiegaHACCP(03-03 12:00,03-10 12:00)"},
    {"Lista dokumentów", 0, nullptr, "ListaDokumentow"},
    {"Dodaj czujniki", 0, nullptr, "KreatorCzujnikow P"},
    {"DODAJ CZUJNIK", 0, nullptr, "KreatorCzujnikow P"},
    {"Lista centralek", 0, nullptr, "ListaCentralek P"},
    {"LISTA REJESTRATORÓW", 0, nullptr, "ListaCentralek P"},
    {"Dodaj rejestrator", 0, nullptr, "KreatorInstalacji P"},
    {"DODAJ REJESTRATOR", 0, nullptr, "KreatorInstalacji P"},
    {"Ustawienia wydruku", 0, nullptr, "UstawieniaWydruku A"},
    {"Poziomy alarmów", 0, nullptr, "ListaPoziomow"},
    {"Grupy poziomów alarmowych", 0, nullptr, "GrupyAdresow(1)"},
    {"Grupy godzin rejestracji", 0, nullptr, "GrupyGodzin(1)"},
    {"Przegląd logu zdarzeń", 0, "Log zdarzeń", "PodgladZdarzen(03-03 12:00,03-10 12:00)"},
    {"Powiadamianie o alarmach przez E-mail", 0, nullptr, "OpcjePowiadamiania"},
    {"Konfiguracja GSM", 0, nullptr, "KonfiguracjaGSM"},
    {"POWIADOMIENIA SMS", 0, nullptr, "OpcjeGSMCentrali P"},
    {"Konfiguruj czujnik", 1, nullptr, "KonfiguracjaCzujnika(1,1,1) P"},
    {"actrecznieczuj", 0, nullptr, "KonfiguracjaCzujnika(1,-1,1) P"},
    {"Wykaz rejestracji", 1, "Rejestracje", "Rejestracje(1,0,0,03-09 12:00,03-10 12:00) A"},
    {"Wykaz alarmów", 1, "Alarmy", "ListaAlarmow(1,0,0,03-09 12:00,03-10 12:00) A"},
    {"Wykres", 1, "Wykres", "OknoWykresu(1,1,0,0,03-09 12:00,03-10 12:00) A"},
    {"Postęp rejestracji", 18, nullptr, "Posteprejestracji(18)"},
    {"Wykaz obszarów alarmowych", 1, "Rejestracje", "ObszaryAlarmowe(1,0,0,03-09 12:00,03-10 12:00) A"},
    {"Planowane wyłączenie alarmów", 1, nullptr, "PlanowaneWylaczenie(1,03-10 12:00,03-10 13:00,)"},
    {"Pokaż szczegóły", 15, nullptr, "UstawieniaRNQ(33,5,2,1,4)"},
    {"Raport zużycie wody", 0, nullptr, "WyborZakresuRaportu(03-03 12:00,03-10 12:00)"},
    {"Wykaz rejestracji - procesy", 1, nullptr, "WybierzProces(1) A|Rejestracje(1,0,0,03-07 12:00,03-08 12:00) A"},
    {"Wykres - procesy", 1, nullptr, "WybierzProces(1) A|OknoWykresu(1,1,0,0,03-07 12:00,03-08 12:00) A"},
    {"Dostawy", 29, "Dostawy", "ListaDostaw(4,29,03-09 12:00,03-10 12:00) A"},
    {"Button3", 0, nullptr, "WydrukTabeli"},
    {"Buttonxml", 0, nullptr, "EksportXML"},
    {"Drukuj raport z pulpitu", 0, nullptr, "RaportZPulpitu"},
    {"Wykres wspólny z pulpitu", 0, nullptr, "WykresWspolny"},
};
}  // namespace

// Runs the whole table on one window, as user type 3 in mode 1, where the availability table below
// refuses nothing. Because the window is shared, each round has to clear what the previous command
// left behind.
TEST_F(Polecenia, KazdePolecenieOtwieraSwojeOknoZArgumentami) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 3, 1);
    for (const Polecenie& p : Tabela) {
        wywolania.clear();
        okresy.clear();
        // Without this, the period accepted for one command would be proposed to the next, and the
        // expected "day before" would depend on the order of the rows.
        o.ostatniaDataOD = QDateTime();
        uruchomPolecenie(o, QString::fromUtf8(p.polecenie), p.kafel);
        EXPECT_EQ(wywolania.join('|'), QString::fromUtf8(p.wywolanie)) << p.polecenie;
        EXPECT_EQ(okresy, p.okres ? QStringList{QString::fromUtf8(p.okres)} : QStringList()) << p.polecenie;
        // wywolania shows that the hold was on during the call; this shows that it was taken off
        // afterwards.
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0) << p.polecenie;
        EXPECT_TRUE(AutomatycznyOdczytRejestracji) << p.polecenie;
    }
    EXPECT_TRUE(informacje_.isEmpty()) << informacje_.join('\n').toStdString();
}

// Every command of the table meets an exception from its first window. The holds have to come off
// while the exception passes through, and its text has to reach the user exactly once. For the two
// "procesy" commands the second window is never reached.
TEST_F(Polecenia, BladOknaCofaWstrzymaniaIPokazujeKomunikat) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 3, 1);
    rzucaj = true;
    for (const Polecenie& p : Tabela) {
        informacje_.clear();
        o.ostatniaDataOD = QDateTime();
        uruchomPolecenie(o, QString::fromUtf8(p.polecenie), p.kafel);
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0) << p.polecenie;
        EXPECT_TRUE(AutomatycznyOdczytRejestracji) << p.polecenie;
        EXPECT_EQ(informacje_, QStringList{QStringLiteral("awaria okna")}) << p.polecenie;
        // A wizard shows the desktop again.
        EXPECT_FALSE(o.PanelPrzyciski->isHidden()) << p.polecenie;
    }
}

// Only rows that need a tile are run, this time with none set. They must return without opening a
// window, not use a null tile.
TEST_F(Polecenia, PolecenieNaNieKafluNicNieRobi) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 3, 1);
    for (const Polecenie& p : Tabela) {
        if (p.kafel == 0) continue;
        wywolania.clear();
        uruchomPolecenie(o, QString::fromUtf8(p.polecenie), 0);
        EXPECT_TRUE(wywolania.isEmpty()) << p.polecenie;
    }
}

TEST_F(Polecenia, OkresProponujePoczatekOstatniegoWyboruIAnulowanieKonczy) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 1, 1);
    // Five days before 10 March is 03-05, the start expected below. The end is not taken from an
    // earlier choice but is the current time.
    o.ostatniaDataOD = Teraz.addDays(-5);
    uruchomPolecenie(o, QStringLiteral("Wykaz rejestracji"), 1);
    EXPECT_EQ(wywolania, QStringList{"Rejestracje(1,0,0,03-05 12:00,03-10 12:00) A"});
    EXPECT_EQ(o.ostatniaDataDO, Teraz);
    // The next sensor command proposes the same start; a cancelled period opens nothing.
    wywolania.clear();
    okresOdpowiedz = false;
    uruchomPolecenie(o, QStringLiteral("Wykaz alarmów"), 18);
    EXPECT_TRUE(wywolania.isEmpty());
    // Cancelling must not overwrite the remembered start, so the next command can still propose
    // it.
    EXPECT_EQ(o.ostatniaDataOD, Teraz.addDays(-5));
}

// The event log and the HACCP book propose the last week whatever period a sensor command picked, and
// leave that period as it was for the next sensor command.
TEST_F(Polecenia, DziennikiProponujaOstatniTydzienINieZmieniajaOkresuPolecenCzujnika) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 3, 1);
    const std::pair<const char*, const char*> dzienniki[] = {
        {"Przegląd logu zdarzeń", "PodgladZdarzen(03-03 12:00,03-10 12:00)"},
        {"Dziennik zdarzeń", "KsiegaHACCP(03-03 12:00,03-10 12:00)"},
    };
    for (const auto& [polecenie, wywolanie] : dzienniki) {
        // Set again for each journal, so a change made by the first one cannot hide in the check
        // of the second.
        o.ostatniaDataOD = Teraz.addDays(-2);
        o.ostatniaDataDO = Teraz.addDays(-1);
        wywolania.clear();
        uruchomPolecenie(o, QString::fromUtf8(polecenie), 0);
        EXPECT_EQ(wywolania, QStringList{QString::fromUtf8(wywolanie)}) << polecenie;
        EXPECT_EQ(o.ostatniaDataOD, Teraz.addDays(-2)) << polecenie;
        EXPECT_EQ(o.ostatniaDataDO, Teraz.addDays(-1)) << polecenie;
    }
}

// The sensor is switched off in the table after its tile was placed as an active one. The command
// must give exactly one warning and still open the chart.
TEST_F(Polecenia, NieaktywnyCzujnikOstrzegaIPolecenieIdzieDalej) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 1, 1);
    sql("update CZUJNIKI set AKTYWNY = 0 where NR_CZUJNIKA = 1");
    uruchomPolecenie(o, QStringLiteral("Wykres"), 1);
    ASSERT_EQ(informacje_.size(), 1);
    EXPECT_TRUE(informacje_[0].startsWith(QStringLiteral("UWAGA! Wybrany czujnik jest nieaktywny")));
    EXPECT_EQ(wywolania.size(), 1);
}

namespace {
// Pairs a command with a rule that tells from the user type and the work mode whether it is
// offered, so a row states the whole expected result for all eight combinations.
struct Dostepnosc {
    const char* polecenie;
    // enabled (or, for buttons, shown) for user type and work mode
    bool (*wlaczone)(int typ, int tryb);
};
// Refuses only type 0, whatever the mode.
bool pelny(int typ, int) { return typ != 0; }
bool zawsze(int, int) { return true; }
// Needs both conditions: type 1 in mode 1 passes, but type 1 in mode 2 and type 0 in mode 1 do
// not.
bool kreator(int typ, int tryb) { return typ != 0 && tryb == 1; }
bool bezposredni(int, int tryb) { return tryb == 1; }

// Rules for named actions only. The panel buttons follow other rules: "Lista czujników" in the
// menu is refused to type 0, while the "LISTA CZUJNIKÓW" button works for that type.
const Dostepnosc Menu[] = {
    {"Umieść czujnik", pelny},
    {"Lista czujników", pelny},
    {"Grupy czujników", zawsze},
    {"Dziennik zdarzeń", zawsze},
    {"Lista dokumentów", zawsze},
    {"Dodaj czujniki", kreator},
    {"Lista centralek", pelny},
    {"Dodaj rejestrator", kreator},
    {"Konfiguracja programu", pelny},
    {"Ustawienia wydruku", pelny},
    {"Poziomy alarmów", pelny},
    {"Grupy poziomów alarmowych", pelny},
    {"Grupy godzin rejestracji", pelny},
    {"Wygląd", pelny},
    {"Powiadamianie o alarmach przez E-mail", bezposredni},
    {"Konfiguracja GSM", bezposredni},
    {"Konfiguruj czujnik", pelny},
    {"Planowane wyłączenie alarmów", pelny},
    {"Usuń czujnik z pulpitu", pelny},
    {"Wykaz rejestracji", zawsze},
    {"Wykres", zawsze},
    // Ctrl+N creates a sensor only where "Konfiguruj czujnik" is offered.
    {"actrecznieczuj", pelny},
};
const char* const PrzyciskiBezposrednie[] = {"DODAJ CZUJNIK", "DODAJ REJESTRATOR", "POWIADOMIENIA SMS"};
}  // namespace

// Goes through both modes and four user types on the same window. Besides the rules, this checks
// that a command switched off for one user comes back for the next, since type 1 follows type 0.
TEST_F(Polecenia, DostepnoscWedlugTypuUzytkownikaITrybu) {
    TFMain& o = stanowisko();
    for (int tryb : {1, 2})
        for (int typ : {0, 1, 2, 3}) {
            jakoUzytkownik(o, typ, tryb);
            const std::string przypadek = "typ " + std::to_string(typ) + " tryb " + std::to_string(tryb);
            for (const Dostepnosc& d : Menu)
                EXPECT_EQ(wlaczona(o.akcja(QString::fromUtf8(d.polecenie))), d.wlaczone(typ, tryb))
                    << d.polecenie << " " << przypadek;
            EXPECT_EQ(o.akcja("Opcje serwisowe")->isVisible(), typ == 3) << przypadek;
            EXPECT_EQ(o.akcja("Optymalizacja bazy danych")->isVisible(), tryb == 1) << przypadek;
            EXPECT_TRUE(o.akcja("Ustawienia")->isVisible()) << przypadek;
            // isHidden() looks at the button's own state, so the result does not depend on whether
            // its parent panel is on the screen.
            for (const char* n : PrzyciskiBezposrednie)
                EXPECT_EQ(o.findChild<QToolButton*>(QString::fromUtf8(n))->isHidden(), tryb != 1) << n << " " << przypadek;
            // The left panel's lists are not limited by the user type.
            wywolania.clear();
            uruchomPolecenie(o, QString::fromUtf8("LISTA CZUJNIKÓW"), 0);
            uruchomPolecenie(o, QString::fromUtf8("LISTA REJESTRATORÓW"), 0);
            EXPECT_EQ(wywolania.size(), 2) << przypadek;
            // The direct-mode buttons do nothing in network-client mode, whatever reaches them.
            wywolania.clear();
            // click() also works on a hidden button, so in mode 2 hiding is not enough: the
            // command behind the button must itself refuse. In mode 1 each of the three buttons
            // records one window.
            for (const char* n : PrzyciskiBezposrednie) uruchomPolecenie(o, QString::fromUtf8(n), 0);
            EXPECT_EQ(wywolania.size(), tryb == 1 ? 3 : 0) << przypadek;
        }
}

// The archive mark is written before stanowisko() starts the window, because it has to be there at
// the start. No user is chosen here: the type is 3 from the beginning, so the missing commands
// cannot be put down to a weaker user.
TEST_F(Polecenia, InstalacjaArchiwalnaUkrywaPoleceniaZmian) {
    oknotest::zapisz(plik("archivstatus.ini"), "[Opcje]\r\nIsArchive=1\r\n");
    TFMain& o = stanowisko();
    EXPECT_EQ(o.TypUzytkownika, 3);
    for (const char* n : {"Dodaj czujniki", "Dodaj rejestrator", "Ustawienia", "Opcje serwisowe", "Planowane wyłączenie alarmów",
                          "Konfiguruj czujnik"})
        EXPECT_FALSE(o.akcja(QString::fromUtf8(n))->isVisible()) << n;
    // Checked apart from the hidden commands above, since creating a sensor by this action must be
    // impossible as well.
    EXPECT_FALSE(wlaczona(o.akcja("actrecznieczuj")));
    for (const char* n : {"Lista czujników", "Grupy czujników", "Dziennik zdarzeń", "Lista dokumentów", "Lista centralek",
                          "Wykaz rejestracji", "Wykres"})
        EXPECT_TRUE(wlaczona(o.akcja(QString::fromUtf8(n)))) << n;
    // Browsing still works on an archive. No period has been picked yet, so the proposal is the
    // day before, 03-09 12:00.
    uruchomPolecenie(o, QStringLiteral("Wykaz rejestracji"), 1);
    EXPECT_EQ(wywolania, QStringList{"Rejestracje(1,0,0,03-09 12:00,03-10 12:00) A"});
}

TEST_F(Polecenia, PlanowaneWylaczenieProponujeTrwajaceIZapisujeKsiege) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 1, 1);
    // Switched on because the test expects an entry in the book after the switch-off is stored.
    o.ustawienia.zapisywacHACCP = true;
    Wspolne::NazwaUzytkownika = QStringLiteral("Jan Kowalski11");
    // A stored switch-off that is still running is proposed with its text.
    sql("update CZUJNIKI set WYLACZENIE_START = '2026-03-10 11:00', WYLACZENIE_KONIEC = '2026-03-10 14:00', "
        "OPIS_WYLACZENIE = 'Mycie' where NR_CZUJNIKA = 1");
    QDateTime proponowanyOd, proponowanyDo;
    QString proponowanyOpis;
    // The proposal is copied out before the same variables are overwritten with the answer, as the
    // hook gets them by reference. It writes into this test's locals, so it may run only while the
    // test body does; TearDown removes it.
    OknaInnychCzesci::PokazPlanowaneWylaczenie = [&](QDateTime& od, QDateTime& d, const QString&, QString& opis) {
        proponowanyOd = od;
        proponowanyDo = d;
        proponowanyOpis = opis;
        od = Teraz.addSecs(3600);
        d = Teraz.addSecs(7200);
        opis = QStringLiteral("Serwis");
        return true;
    };
    uruchomPolecenie(o, QString::fromUtf8("Planowane wyłączenie alarmów"), 1);
    // At 12:00 the stored switch-off from 11:00 to 14:00 is still running, so its own limits are
    // proposed: one hour back and two hours ahead.
    EXPECT_EQ(proponowanyOd, Teraz.addSecs(-3600));
    EXPECT_EQ(proponowanyDo, Teraz.addSecs(7200));
    EXPECT_EQ(proponowanyOpis, QStringLiteral("Mycie"));
    EXPECT_EQ(wartosc("select OPIS_WYLACZENIE from CZUJNIKI where NR_CZUJNIKA = 1").toString(), QStringLiteral("Serwis"));
    EXPECT_EQ(wartosc("select WYLACZENIE_KONIEC from CZUJNIKI where NR_CZUJNIKA = 1").toDateTime(), Teraz.addSecs(7200));
    // Exactly one entry, with the text from the answer and not the proposed "Mycie".
    EXPECT_EQ(wartosc("select count(*) from KSIEGA_HACCP where TYP = 1 and OPIS = 'Serwis'").toInt(), 1);
    EXPECT_TRUE(wartosc("select USTERKA from KSIEGA_HACCP where TYP = 1")
                    .toString()
                    .startsWith(QString::fromUtf8("Planowane wyłączenie alarmów: 1 : ")));

    // One that ended yesterday: now to an hour later, no text.
    sql("update CZUJNIKI set WYLACZENIE_START = '2026-03-09 08:00', WYLACZENIE_KONIEC = '2026-03-09 09:00' "
        "where NR_CZUJNIKA = 18");
    // The hook is still the one set above, so this run overwrites the proposed values. A finished
    // switch-off is not offered again: the proposal is 12:00 to 13:00.
    uruchomPolecenie(o, QString::fromUtf8("Planowane wyłączenie alarmów"), 18);
    EXPECT_EQ(proponowanyOd, Teraz);
    EXPECT_EQ(proponowanyDo, Teraz.addSecs(3600));
    EXPECT_TRUE(proponowanyOpis.isEmpty());
}

TEST_F(Polecenia, NiezapisaneWylaczenieNieTrafiaDoKsiegi) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 1, 1);
    o.ustawienia.zapisywacHACCP = true;
    // The server refuses this description.
    sql("create exception E_ODMOWA 'odmowa'");
    // Only an update that sets this one text is refused; other changes of CZUJNIKI pass. The
    // exception has to exist before the trigger that names it.
    sql("create trigger T_ODMOWA for CZUJNIKI before update as begin if (new.OPIS_WYLACZENIE = 'blad') then "
        "exception E_ODMOWA; end");
    // Changes just the text and accepts, so the update is really tried and fails in the database.
    OknaInnychCzesci::PokazPlanowaneWylaczenie = [&](QDateTime&, QDateTime&, const QString&, QString& opis) {
        opis = QStringLiteral("blad");
        return true;
    };
    uruchomPolecenie(o, QString::fromUtf8("Planowane wyłączenie alarmów"), 1);
    EXPECT_EQ(informacje_.size(), 1);
    // The book must not claim a switch-off that the sensor's row does not have, so a failed update
    // leaves no entry.
    EXPECT_EQ(wartosc("select count(*) from KSIEGA_HACCP").toInt(), 0);
}

// Uses type 0 in mode 2, the user with the fewest commands: the menu's "Lista centralek" is
// refused to that type, but the title still opens the list. It is a label and not a button, so a
// mouse click is sent to it directly.
TEST_F(Polecenia, TytulWykresuOtwieraListeRejestratorow) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 0, 2);
    QTest::mouseClick(o.findChild<QLabel*>(QStringLiteral("LabelWykresCzujnik")), Qt::LeftButton);
    EXPECT_EQ(wywolania, QStringList{"ListaCentralek P"});
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

// Look 4 leads to 5 the first time and to 3 the second, so the next look depends on the direction
// of travel as well as on the current look. Four clicks are the fewest that show both turns.
TEST_F(Polecenia, PrzyciskRozmiaruChodziDuzeSrednieMaleSrednieDuze) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 1, 1);
    QList<int> kroki;
    for (int i = 0; i < 4; ++i) {
        uruchomPolecenie(o, QStringLiteral("imgRozmiar"), 0);
        kroki << o.Wygladczujnika;
    }
    EXPECT_EQ(kroki, (QList<int>{4, 5, 4, 3}));
}

// stanowisko() named this tile "15", so the new name can only come from the update call, which
// must change the tile already on the desktop.
TEST_F(Polecenia, NazwaCzujnikaNaKaflu) {
    TFMain& o = stanowisko();
    jakoUzytkownik(o, 1, 1);
    o.AktualizujDaneCzujnika(15, QStringLiteral("Pompy 2"), 15);
    EXPECT_EQ(kafel(o, 15)->NazwaCzujnika(), QStringLiteral("Pompy 2"));
}
