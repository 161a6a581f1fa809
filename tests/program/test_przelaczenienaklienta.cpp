// A workstation switched to network-client mode while it runs (Ustawienia > Konfiguracja programu >
// "Sieciowy" > OK) against a workstation started in that mode, on the same rows: the switched one
// registers in the process registry under this computer's address, and after a client's polling
// cycle every tile shows what the started one's shows (no signal or battery picture on a wired
// sensor, "Brak" for a sensor that never answered).
#include "stanowiskoprogramu.h"

#include "czasodpowiedzi.h"
#include "dmbazy.h"
#include "konfiguracjaprogramu.h"
#include "modelprzewodowe.h"
#include "oknopodglad2.h"
#include "plikini.h"
#include "plikpulpitu.h"
#include "polaczeniebazy.h"
#include "przepytywanieokna.h"
#include "sprawdzeniebazy.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {
const QDateTime Teraz(QDate(2026, 3, 10), QTime(12, 0));

// What a tile shows, part by part.
QString widok(const TOknoPodglad2& k) {
    const auto w = [](const CzescKafelka& c) { return c.widoczny ? QStringLiteral("+") : QStringLiteral("-"); };
    return QStringLiteral("%1: temp '%2'%3 wilg '%4'%5 zasieg %6%7 bateria %8%9 stary %10 tlo %11 trans %12")
        .arg(k.NazwaCzujnika(), k.FLabelTemp.tekst, w(k.FLabelTemp), k.FLabelWilg.tekst, w(k.FLabelWilg),
             w(k.FZasiegProgressImg), w(k.FZasiegErrImg), w(k.FBateriaProgressImg), w(k.FBateriaErrImg))
        .arg(k.Fstaryodczyt)
        .arg(k.FTlo.Tag)
        .arg(k.AlarmTrans());
}

class PrzelaczenieNaKlienta : public StanowiskoProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line: wired sensor 1 answers on it, nothing else does.
        ustawienia_ = UstawieniaZLinia(sim_.sciezkaPortu(), CzasOdpowiedzi());
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        model_ = std::make_shared<devsim::ModelPrzewodowe>();
        sim_.ustawModel(model_);
        model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 45; });
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
        Zegar::ustaw(Teraz);
        PolaczenieBazy b;
        b.otworz(baza());
        SprawdzPoprawnoscBazy(b);
        const auto sql = [&](const QString& t) {
            ZapytanieBazy q(b.edycja(), t);
            q.wykonaj();
        };
        // A wired sensor that answers, a wired one that never answered, a radio one with its signal and
        // battery stored: each on the desktop of user 1, whom the start logs in.
        sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, AKTYWNY) "
            "values (1, 'Radio', 1, 0, 6, 9, 1)");
        sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
            "PODLDOCENTRLI, AKTYWNY) values (1, 'Kabel', 1, 0, 6, 1, 0, 1)");
        sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
            "PODLDOCENTRLI, AKTYWNY) values (2, 'Cisza', 1, 0, 6, 2, 0, 1)");
        sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
            "PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, OSTATNIA_T, OSTATNIA_H, DATA_OST_ODCZ, "
            "SYGNAL_BATERIA, BLEDNY_ZAPIS) values (3, 'Radiowy', 5, 0, 6, 3, 1, 1, 1, 1, 3.5, 60, "
            "'2026-03-10 11:59:40', 200, 0)");
        NaglowekPulpitu n;
        n.szerokosc = 800;
        n.wysokosc = 600;
        ZapytanieBazy q(b.edycja(), QStringLiteral("update UZYTKOWNICY set PULPIT = :PULPIT where NR_UZYTKOWNIKA = 1"));
        q.ustawParametr(QStringLiteral("PULPIT"), PlikPulpitu::Tekst(n, {BlokPulpitu{1, 10, 10, false},
                                                                          BlokPulpitu{2, 140, 10, false},
                                                                          BlokPulpitu{3, 270, 10, false}}));
        q.wykonaj();
        b.edycja().commit();
    }
    void TearDown() override {
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
    }

    QString baza() const { return QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")); }

    // The program as its start-up stages build it, in the mode given; the test runs its polling cycles.
    TFMain& uruchom(bool klient) {
        // A new process: no address known yet.
        Wspolne::AdresIP.clear();
        QList<QPair<QString, QString>> k{{"TrybPracy", klient ? "2" : "1"}};
        if (klient) k << QPair<QString, QString>{"NazwaSerwera", baza()};
        EXPECT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszKlucze("Parametry", k));
        TFMain& o = zloz().okno();
        o.Timer1Timer();
        EXPECT_TRUE(o.Timerstart->isActive()) << informacje.join('\n').toStdString();
        o.TimerstartTimer();
        return o;
    }

    // One polling cycle as the scheduler's tick starts it, to its end and the re-arm after it (where a
    // network client registers); the scheduler it switches on again is left off.
    void cykl(TFMain& o) {
        PrzepytywanieOkna& p = program->przepytywanie();
        o.Zegarglowny->stop();
        p.ZegarglownyTimer();
        ASSERT_EQ(o.iloscwatkow, 1);
        ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));
        p.TimerKoniecWatkuTimer();
        o.Zegarglowny->stop();
    }

    // The process registry's addresses, in order.
    QStringList rejestr() {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("datalog.gdb")));
        QStringList w = WierszeZapytania(b.przegladanie(), "select coalesce(IPPROCESU, '<null>') from PROCESY");
        w.sort();
        return w;
    }
    // Another client's row, as its program writes it.
    void innyKlient() {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("datalog.gdb")));
        ZapytanieBazy q(b.edycja(), "insert into PROCESY (NR_WEW, IPPROCESU, DATAWPISU, ZAMYKANIE, POSTEP) "
                                    "values (100, '127.0.0.7', current_timestamp, 0, 0)");
        q.wykonaj();
        b.edycja().commit();
    }

    static const TOknoPodglad2* kafel(const TFMain& o, int nr) {
        for (const TOknoPodglad2* k : o.listaOkien)
            if (k->nr_czujnika == nr) return k;
        return nullptr;
    }
    static QStringList kafle(const TFMain& o) {
        QStringList w;
        for (const TOknoPodglad2* k : o.listaOkien) w << widok(*k);
        return w;
    }

    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelPrzewodowe> model_;
};
}  // namespace

TEST_F(PrzelaczenieNaKlienta, SwitchedWorkstationRegistersAndShowsWhatAStartAsClientShows) {
    // Started direct, polling its line, then switched through the settings dialog's OK.
    TFMain& o = uruchom(false);
    ASSERT_EQ(int(o.TrybPracy), 1);
    cykl(o);
    ASSERT_FALSE(HasFatalFailure());
    odpowiedzDialogu = [&](QDialog& d) {
        auto* k = qobject_cast<TFKonfiguracja*>(&d);
        if (!k) return int(QDialog::Rejected);
        k->RadioSieciowy->click();
        k->EditSerwer->setText(baza());
        return int(QDialog::Accepted);
    };
    o.akcja("Konfiguracja programu")->trigger();
    ASSERT_EQ(int(o.TrybPracy), 2) << informacje.join('\n').toStdString();
    cykl(o);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList poPrzelaczeniu = kafle(o);
    // Its row carries the address; another client's close leaves it, its own close takes only its own.
    const QString adres = AdresIPKomputera();
    ASSERT_FALSE(adres.isEmpty());
    EXPECT_EQ(rejestr(), QStringList{adres});
    innyKlient();
    DMbazy->ZamknijBazeProcesy();
    EXPECT_EQ(rejestr(), QStringList{"127.0.0.7"});
    // The wired tiles show no signal and no battery; the one that never answered says so.
    for (const auto& [nr, wartosc] : {std::pair{1, "4.5"}, std::pair{2, "Brak"}}) {
        const TOknoPodglad2* k = kafel(o, nr);
        ASSERT_TRUE(k) << nr;
        EXPECT_EQ(k->FLabelTemp.tekst, wartosc) << nr;
        EXPECT_FALSE(k->FZasiegProgressImg.widoczny || k->FZasiegErrImg.widoczny) << nr;
        EXPECT_FALSE(k->FBateriaProgressImg.widoczny || k->FBateriaErrImg.widoczny) << nr;
    }
    program.reset();

    // Started as a client on the rows the switched one left.
    TFMain& klient = uruchom(true);
    ASSERT_EQ(int(klient.TrybPracy), 2);
    cykl(klient);
    ASSERT_FALSE(HasFatalFailure());
    QStringList obaKlienci{"127.0.0.7", adres};
    obaKlienci.sort();
    EXPECT_EQ(rejestr(), obaKlienci);
    const QStringList poStarcie = kafle(klient);
    ASSERT_EQ(poStarcie.size(), 3);
    EXPECT_EQ(poPrzelaczeniu, poStarcie);
}
