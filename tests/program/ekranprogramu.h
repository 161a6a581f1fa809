#pragma once
// Every window of the assembled program checked on the test program's screen (sprawdzenieokna.h), over
// stored controllers, sensors and readings. The list of windows is the program's own: every command the
// user can reach (the drive of uzytkownikprogramu.h) and every entry of the hook tables
// (Haczyki::wpisy()). Each modal window is checked before the dialog hook answers it, each wizard on
// every page of its own list, each box as it would be shown, and each top-level window a command leaves
// open before it is closed; besides the window check (sprawdzenieokna.h), each button and link of it
// must be clickable where the mouse meets it. A test may narrow the windows checked (sprawdzany_). A
// file includes its screen header (ekrantestowy*.h) first.

#include "sprawdzenieokna.h"
#include "uzytkownikprogramu.h"

#include "adresypowiadomien.h"
#include "alarmywcentralce.h"
#include "autoraportcsv.h"
#include "danediagnostyczne.h"
#include "dziennikzdarzen.h"
#include "edycjaparametru.h"
#include "farchiwa.h"
#include "fchrono.h"
#include "fkonfiglicznikradio.h"
#include "form5.h"
#include "fposteprejestracji.h"
#include "fszukajdziur.h"
#include "fustawieniaarchiwum.h"
#include "fustawlicznik.h"
#include "fzerujlicznik.h"
#include "fzmianajednostki.h"
#include "grafikapolaczenia.h"
#include "grupyczest.h"
#include "gsmcentralki2.h"
#include "gsmklempos.h"
#include "kalibracja.h"
#include "konfcentralka.h"
#include "konfigczujnik.h"
#include "konfiguracjaprogramu.h"
#include "kreatorinstalacji.h"
#include "listadostaw.h"
#include "oczekiwanie.h"
#include "oknakonserwacji.h"
#include "oknokonfiguracjigsm.h"
#include "oknainnychczesci.h"
#include "polaczeniacentr.h"
#include "pomoc.h"
#include "poziomypowiadomien.h"
#include "roznicaczasu.h"
#include "setupparametrow.h"
#include "setupradia.h"
#include "statuskabla.h"
#include "sterowanierecznezq.h"
#include "szukanieczujnika.h"
#include "uslugilist.h"
#include "uslugiokna.h"
#include "uslugipowiadomien.h"
#include "uslugiwykresow.h"
#include "ustawieniaftp.h"
#include "ustawieniasieciowe.h"
#include "wykazstron.h"
#include "wyborwydruku.h"
#include "wydrukipulpitu.h"
#include "wykressyg.h"
#include "zadaneferox.h"

#include <QComboBox>
#include <QSet>
#include <QTimer>

namespace {
class EkranProgramu : public UzytkownikProgramu {
protected:
    void SetUp() override {
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
        // Every entry notes that a call went through it.
        for (HaczykBazowy* h : Haczyki::wpisy()) h->sledz([this, h] { przez_.insert(h->nazwa()); });
        // Each modal window is checked before it is answered.
        const auto odpowiedzPierwotna = odpowiedzDialogu;
        odpowiedzDialogu = [this, odpowiedzPierwotna](QDialog& d) {
            wHaku_ = true;
            sprawdzDialog(d);
            wHaku_ = false;
            d.hide();
            return odpowiedzPierwotna(d);
        };
        UstawHakOkien([this](RodzajOkna rodzaj, const QString& tytul, const QString& tekst) {
            (rodzaj == RodzajOkna::Pytanie ? pytania : informacje) << tekst;
            wHaku_ = true;
            sprawdzKomunikat(rodzaj, tytul, tekst);
            wHaku_ = false;
            return odpowiedz;
        });
        noweOkno = [this](QWidget& w) {
            if (sprawdzac(w)) zanotuj(w, sprawdz(w));
        };
        // A modal window run past the dialog hook would wait for a person: it is checked, named and
        // closed.
        straznik_.setInterval(50);
        QObject::connect(&straznik_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (wHaku_ || !d) return;
            zanotuj(*d, UsterkiOkna(*d) << QStringLiteral("runs past the dialog hook"));
            d->reject();
        });
        straznik_.start();
    }
    void TearDown() override {
        straznik_.stop();
        UzytkownikProgramu::TearDown();
    }

    // The window check, and whether each of its buttons and links can be clicked.
    QStringList sprawdz(QWidget& w) { return SprawdzOkno(w) << UsterkiMyszy(w); }

    // Whether the window is checked: every window unless a test narrows them.
    bool sprawdzac(const QWidget& w) const { return !sprawdzany_ || sprawdzany_(w); }

    void zanotuj(const QWidget& w, const QStringList& u) {
        if (!sprawdzac(w)) return;
        const QString klasa = QString::fromLatin1(w.metaObject()->className());
        sprawdzone_.insert(klasa);
        ++sprawdzonych_;
        for (const QString& usterka : u) {
            const QString wpis = klasa + QStringLiteral(": ") + usterka;
            if (!usterki_.contains(wpis)) usterki_ << wpis;
        }
    }

    void sprawdzDialog(QDialog& d) {
        if (!sprawdzac(d)) return;
        // A wizard on every page of its own list.
        if (auto* w = qobject_cast<TFWizardNew*>(&d)) {
            const QString przed = w->strona();
            for (const QString& s : w->strony()) {
                w->otworzStrone(s);
                QStringList u = sprawdz(d);
                for (QString& x : u) x.prepend(QStringLiteral("[%1] ").arg(s));
                zanotuj(d, u);
            }
            w->otworzStrone(przed);
            return;
        }
        zanotuj(d, sprawdz(d));
    }

    // The box as it would be shown with this text.
    void sprawdzKomunikat(RodzajOkna rodzaj, const QString& tytul, const QString& tekst) {
        if (sprawdzany_) return;
        if (rodzaj == RodzajOkna::Pytanie) {
            TFMyMessageDLG b;
            b.setWindowTitle(tytul);
            b.UstawTekst(tekst);
            zanotuj(b, sprawdz(b));
        } else {
            TMymessageDlg b;
            b.setWindowTitle(tytul);
            b.UstawTekst(tekst);
            zanotuj(b, sprawdz(b));
        }
    }

    // The windows of the program that only a button inside another window opens: the controller
    // window of every controller type, the sensor dialog of every sensor type, the device dialogs,
    // the GSM windows and the settings windows, each through its own show routine over the stored
    // rows (added here), with empty device answers where a routine is handed one.
    void oknaZInnychOkien(std::vector<std::pair<QString, std::function<void()>>>& okna);
    // Runs each window's routine; the names of those that opened nothing checked, with their trace.
    QStringList uruchomOkna(const std::vector<std::pair<QString, std::function<void()>>>& okna) {
        QStringList nicNieOtwiera;
        for (const auto& [nazwa, pokaz] : okna) {
            const int przed = sprawdzonych_;
            const Slad s = uruchom(pokaz);
            if (sprawdzonych_ == przed) nicNieOtwiera << nazwa + QStringLiteral(" => ") + s.opis();
        }
        return nicNieOtwiera;
    }

    std::function<bool(const QWidget&)> sprawdzany_;
    QSet<QString> przez_;
    QSet<QString> sprawdzone_;
    int sprawdzonych_ = 0;
    bool wHaku_ = false;
    QTimer straznik_;
    QStringList usterki_;
};

// The entries no command of the drive goes through (a window opened from another window, the
// archive's lists, the device windows) are called through their tables with the stored rows:
// controller 1 (radio) and 4 (pump station), sensors 1 (cable), 5 (radio of controller 1) and others.
struct Wywolanie {
    const char* wpis;
    std::function<void()> wywolaj;
};
std::vector<Wywolanie> wywolania(const QDateTime& teraz) {
    const QDateTime od = teraz.addDays(-1);
    return {
        {"OknaInnychCzesci::WybierzProces",
         [=] {
             QDateTime a = od, b = teraz;
             OknaInnychCzesci::WybierzProces({1, 5}, a, b);
         }},
        {"OknaInnychCzesci::PokazPoziomySygnalu", [=] { OknaInnychCzesci::PokazPoziomySygnalu(5, od, teraz); }},
        // Its command shows only beside a wired controller, which these rows hold none of.
        {"OknaInnychCzesci::PokazWyborCentralkiKablowej", [] { OknaInnychCzesci::PokazWyborCentralkiKablowej(); }},
        {"OknaInnychCzesci::PokazWyszukiwanie",
         [] {
             QStringList l;
             int typ = 0;
             OknaInnychCzesci::PokazWyszukiwanie(l, typ, 0, 0, 0, 1, 2);
         }},
        {"OknaInnychCzesci::PokazPolaczenieCzujnika",
         [] {
             OknaInnychCzesci::PokazPolaczenieCzujnika(QStringLiteral("Radio"), QStringLiteral("Czujnik 5"), QString(),
                                                       3);
         }},
        {"UslugiList::PokazOknoWykresu", [=] { UslugiList::PokazOknoWykresu(1, 0, 0, od, teraz, false); }},
        {"UslugiList::PokazObszaryAlarmowe",
         [=] { UslugiList::PokazObszaryAlarmowe({QStringLiteral("1")}, 0, false, od, teraz); }},
        {"UslugiList::PokazKonfiguracjeCzujnika", [] { UslugiList::PokazKonfiguracjeCzujnika(5, 5, 1); }},
        {"UslugiList::EdytujGrupe", [] { UslugiList::EdytujGrupe(-1, QStringLiteral("grupy_czujnikow")); }},
        {"UslugiList::PokazPlanowanieWylaczen", [] { UslugiList::PokazPlanowanieWylaczen(-1); }},
        {"UslugiWykresow::PokazOpisObszaru", [=] { UslugiWykresow::PokazOpisObszaru(1, 0, false, od); }},
        {"UslugiPowiadomien::PokazPowiadomieniaSMSBezposrednio",
         [] {
             TParamTrans t;
             UslugiPowiadomien::PokazPowiadomieniaSMSBezposrednio(1, QByteArray(600, '\0'), t, true, 1);
         }},
        {"UslugiArchiwum::PokazRejestracje",
         [=] { UslugiArchiwum::PokazRejestracje({QStringLiteral("1")}, 1, 1, od, teraz); }},
        {"UslugiArchiwum::PokazListeAlarmow", [=] { UslugiArchiwum::PokazListeAlarmow(1, 1, od, teraz); }},
    };
}

void EkranProgramu::oknaZInnychOkien(std::vector<std::pair<QString, std::function<void()>>>& okna) {
    const QDateTime od = Teraz.addDays(-1);
    TParamTrans t;
    const int typyCentralek = TFKonfCentralka().ComboBoxTyp->count();
    for (int typ = 0; typ < typyCentralek; ++typ) {
        ZapytanieBazy q(
            DMbazy->IBTransactionEdit(),
            QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, "
                           "PREDKOSC_TRANS, ADRESRS485, AKTYWNY) values (%1, 'Rejestrator typu %2', %2, 0, 6, 2, 1)")
                .arg(100 + typ)
                .arg(typ));
        ASSERT_TRUE(WykonajZapis(q));
    }
    for (int typ = 1; typ <= 31; ++typ) {
        ZapytanieBazy q(
            DMbazy->IBTransactionEdit(),
            QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                           "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG) "
                           "values (%1, 'Czujnik typu %2', %2, 0, 6, 3, 1, 1, 3, 1, 0, 2)")
                .arg(200 + typ)
                .arg(typ));
        ASSERT_TRUE(WykonajZapis(q));
    }
    for (int typ = 0; typ < typyCentralek; ++typ)
        for (uint8_t tryb : {uint8_t(1), uint8_t(2)})
            okna.emplace_back(QStringLiteral("centralka typu %1 tryb %2").arg(typ).arg(tryb),
                              [typ, tryb] { PokazKonfiguracjeCentralki(100 + typ, tryb); });
    okna.emplace_back(QStringLiteral("nowa centralka"), [] { PokazKonfiguracjeCentralki(-1, 1); });
    for (int typ = 1; typ <= 31; ++typ)
        for (uint8_t tryb : {uint8_t(1), uint8_t(2)})
            okna.emplace_back(QStringLiteral("czujnik typu %1 tryb %2").arg(typ).arg(tryb),
                              [typ, tryb] { PokazKonfiguracjeCzujnika(uint8_t(typ), 200 + typ, tryb); });
    const std::vector<std::pair<QString, std::function<void()>>> urzadzen{
        // The radio controller's two setup windows open after its answer, built as their show routines
        // build them then.
        {"setup radia",
         [] {
             TFSetup o;
             o.repeatery = 4;
             o.Wypelnij(TSetupRadio{});
             WykonajModalnie(o);
         }},
        {"dodatkowe czujniki radia",
         [] {
             TFDodatkowySetupRadio o;
             o.Wypelnij(QByteArray(256, '\0'));
             WykonajModalnie(o);
         }},
        {"parametr",
         [] {
             int w = 0;
             QString x;
             EdytujParametr(0, w, x, 0);
         }},
        {"sterowanie ręczne ZQ", [t] { PokazSterowanieReczne(1, 0, t); }},
        {"setup QVSA",
         [t] {
             TFunkcjeQVSA f{};
             PokazSetupXju(f, 1, t);
         }},
        {"setup KRD",
         [t] {
             TFunkcjeKRD f{};
             PokazSetupKRD(f, 1, t);
         }},
        {"setup ZQ",
         [t] {
             TFunkcjeZQ f{};
             PokazSetupZQ(f, TOpisyZQ{}, 1, t, 0);
         }},
        {"setup FEROX",
         [t] {
             TFunkcjeFEROX f{};
             PokazSetupFerox(f, 1, t, 5);
         }},
        {"alarmy w centralce", [] { PokazAlarmyWCentralce(QByteArray(64, '\0'), 1, true); }},
        {"różnica czasu", [=] { PokazRozniceCzasu(1, 1, 1, t, od); }},
        {"wybór centralki kablowej", [] { PokazWyborCentralkiKablowej(); }},
        {"adresy czujnika", [] { PokazAdresyCzujnika(1); }},
        {"plik obrazu do zapisu", [] { PlikObrazuDoZapisu(); }},
        {"plik obrazu do odczytu", [] { PlikObrazuDoOdczytu(); }},
        {"wybór portu", [] { WybierzPort({QStringLiteral("COM1"), QStringLiteral("COM2")}); }},
        {"test prędkości", [] { PokazTestPredkosci(); }},
        {"wykaz stron", [] { PokazWykazStron(1); }},
        {"zadane FEROX", [t] { PokazZadaneFerox(QByteArray(64, '\0'), t, 1); }},
        {"zmiana jednostki",
         [t] {
             int32_t j = 0;
             PokazZmianeJednostki(j, 1, t, 3, true, 1, 0);
         }},
        {"dane diagnostyczne", [] { PokazDaneDiagnostyczne(1); }},
        {"grafika połączeń", [] { PokazGrafikePolaczen(TWezlySieci{}); }},
        {"GSM Klempos", [t] { PokazUstawieniaGSMKlempos(QByteArray(256, '\0'), 1, t, false); }},
        {"status kabla", [] { PokazStatusKabla(QByteArray(64, '\0')); }},
        {"ustawienia sieciowe", [t] { PokazUstawieniaSieciowe(eth_config_t{}, 1, t); }},
        {"chronologizacja", [=] { PokazChronologizacje(5, 3, od, Teraz); }},
        {"kalibracja", [] { PokazKalibracje(1, 0); }},
        {"licznik radiowy",
         [t] {
             TDaneKonfigLicznikRadio d{};
             PokazKonfiguracjeLicznikaRadio(t, 1, 3, d);
         }},
        {"schemat połączeń",
         [] {
             // The routes the device search stores: repeater 113 and sensor 257 behind it.
             QByteArray s0(512, char(0xFF)), s1(512, char(0xFF)), pusta(512, char(0xFF));
             s0.replace(0, 2, QByteArray::fromHex("0071"));
             s1.replace(0, 4, QByteArray::fromHex("01010071"));
             ASSERT_TRUE(DMbazy->ZapiszDoBazyDaneCentr(1, {s0, s1, pusta, pusta}));
             PokazSchematZTablicy(QString(), QString(), QString(), 1, QString());
         }},
        {"szukanie dziur", [] { PokazSzukanieDziur(5); }},
        {"licznik", [t] { PokazKonfiguracjeLicznika(t, 1, QByteArray(64, '\0')); }},
        {"zerowanie licznika", [t] { PokazUstawienieLicznika(t, 1); }},
        {"powiadomienia SMS", [] { PokazPowiadomieniaSMS(1, 0, true); }},
        {"ustawienia FTP", [] { PokazUstawieniaFtp(); }},
        {"ustawienia archiwum", [] { PokazUstawieniaArchiwum(); }},
        {"księga HACCP", [=] { PokazKsiegeHACCP(od, Teraz); }},
        {"opis HACCP",
         [] {
             QString x;
             EdytujOpisHACCP(x);
         }},
        {"automatyczny raport CSV", [] { PokazUstawieniaAutoCSV(1); }},
        {"lista dokumentów", [] { PokazListeDokumentow(); }},
        {"czas zapisu", [] { PokazCzasZapisu(1, 0); }},
        {"wykres sygnału", [=] { PokazWykresSygnalu(5, od, Teraz); }},
        {"oczekiwanie na centralkę", [] { PokazOczekiwanie(); }},
        {"forma testowa wykresu", [] { PokazFormeTestowa(); }},
        {"pomoc sterowania ZQ",
         [] {
             TFHelpZQ o;
             WykonajModalnie(o);
         }},
        {"poziom alarmu", [] { PokazPoziom(-1); }},
        // The row commands of the lists and the windows of the main window's own commands, which open
        // these without a table between.
        {"wydruk odczytów czujnika", [=] { DrukujRaportCzujnika(1, od, Teraz); }},
        {"wybór wydruku",
         [=] {
             QDateTime a = od, b = Teraz;
             int tryb = 0, krok = 15;
             QString opis;
             PokazWyborWydruku(a, b, tryb, krok, opis, true);
         }},
        {"postęp rejestracji", [] { PokazPosteprejestracji(DMbazy->IBDatabase1, 5); }},
        {"lista czujników centralki", [] { PokazListeCzujnikowCentralki(1); }},
        {"odczyt rejestracji centralki", [] { PokazPobranieRejestracji(1, false, 0, false); }},
        {"połączenie czujnika z centralką",
         [this] {
             // The radio controller's areas, which the window draws.
             ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                             QStringLiteral("insert into MOZGCENTRALKI (NR_CENTRALKI) values (1)"));
             ASSERT_TRUE(WykonajZapis(q));
             o_->PolaczenieCzujnikaZCentralka(5);
         }},
        {"lista sygnałów", [this] { o_->PokazListesygnalow(5); }},
        {"pomoc listy", [] { PokazPomoc(QStringLiteral("sundrel.chm::/listaczujnikow.html")); }},
        {"kopia konfiguracji", [] { PokazTransmisjeKonfiguracji(DMbazy->IBDatabase1, true); }},
        {"konfiguracja GSM",
         [] {
             TDaneGSM u;
             PokazKonfiguracjeGSM(u);
         }},
        {"plik archiwum do odczytu",
         [] {
             TFArchiwa a(DMbazy->IBDatabase1);
             a.ImportujArchiwum();
         }},
        {"plik archiwum do zapisu",
         [] {
             ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                             QStringLiteral("insert into ARCHIWUM (ID_ARCHIWUM, DATA_OD, DATA_DO) values (1, "
                                            "'2026-02-01 00:00', '2026-02-28 23:59')"));
             ASSERT_TRUE(WykonajZapis(q));
             TFArchiwa a(DMbazy->IBDatabase1);
             a.OtworzListe();
             a.EksportujArchiwum();
         }},
        {"adres powiadomień", [] { EdytujAdres(-1, 1, false, false); }},
        {"adres powiadomień grupy", [] { EdytujAdres(-1, 1, true, true); }},
        {"pytanie",
         [] {
             ZadajPytanie(
                 QStringLiteral("Czy zapisać zmiany w ustawieniach czujnika \"Komora mroźnicza nr 2 (regał przy "
                                "drzwiach)\" przed zamknięciem okna?"));
         }},
    };
    okna.insert(okna.end(), urzadzen.begin(), urzadzen.end());
}
}  // namespace
