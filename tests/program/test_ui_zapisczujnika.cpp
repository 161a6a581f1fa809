// "Konfiguracja czujnika" of a KLEMPO-TH sensor behind a KLEMPOS controller, opened from its tile in
// the assembled program: the interval, the alarm limits and the offsets are written while the
// controller takes each write at once and answers it late, and the user cancels (Escape, "Anuluj",
// the window's X) while the window waits for that answer. An answer within the write's try (1.5 s) is
// waited for: the window closes when it comes, and the row holds what the controller holds. An answer
// later than the try is not: the window closes at the try's end with no further try and the row as it
// was, as for a silent controller (the controller then holds the new setting: the limit of a try).

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "konfigczujnik.h"
#include "modelklempos.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int NrCentralkiZapisu = 9;
constexpr int AdresCentralkiZapisu = 3;
constexpr int NrCzujnikaZapisu = 40;
constexpr int KanalZapisu = 3;
// The read time-out of the Klempos writes: min(timeoutStand, 1500 ms).
constexpr int ProbaMs = 1500;

enum class Zapis { Czestotliwosc, Progi, Ofsety };
// The program's close on a stop signal of the system closes the window as its X does.
enum class Anulowanie { Escape, Anuluj, X, Sygnal };

struct Przypadek {
    Zapis zapis;
    int wartosc;       // the new setting in the controller's units (minutes, tenths of a degree)
    int opoznienieMs;  // the controller's answer to the write, after it took it
    Anulowanie anulowanie;
};

std::string opis(const Przypadek& p) {
    static const char* const zapisy[] = {"interval", "alarm limits", "offsets"};
    static const char* const sposoby[] = {"Escape", "Anuluj", "X", "a stop signal"};
    return std::string(zapisy[int(p.zapis)]) + ", answer after " + std::to_string(p.opoznienieMs) + " ms, " +
           sposoby[int(p.anulowanie)];
}

class ZapisCzujnikaWProgramie : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // Every Klempos write waits 1.5 s for its answer whatever the machine's load: timeoutStand is
        // the bound above it.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CzasOdpowiedzi(ProbaMs));
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        // A user with the service right sees the offsets page.
        prawa_ = Wspolne::PrawaUzytkownika;
        Wspolne::PrawaUzytkownika = 1;
        klempos->dodaj(AdresCentralkiZapisu);
        sim.ustawModel(klempos);
        for (const QString& t :
             {QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                             "ADRESRS485, AKTYWNY) values (%1, 'Klempos', 2, 0, 6, %2, 1)")
                  .arg(NrCentralkiZapisu)
                  .arg(AdresCentralkiZapisu),
              QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                             "PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG, "
                             "COILEREJESTRACJA, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, OFSETTEMP, OFSETWILG) "
                             "values (%1, 'Komora', 25, 0, 6, 1, 1, %2, %3, 1, 0, 2, 10, 1, -5, 5, 0, 0)")
                  .arg(NrCzujnikaZapisu)
                  .arg(NrCentralkiZapisu)
                  .arg(KanalZapisu)}) {
            ZapytanieBazy q(DMbazy->IBDatabase1.edycja(), t);
            ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
        }
        o_->DodajOknoCzujnika(NrCzujnikaZapisu, 25, QStringLiteral("Komora"), 0, 0, false);
        ASSERT_NE(kafel(NrCzujnikaZapisu), nullptr);
    }
    void TearDown() override {
        Wspolne::PrawaUzytkownika = prawa_;
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }

    // The value the row holds and the one the controller holds, in the units the controller keeps
    // (minutes, tenths of a degree).
    int wWierszu(Zapis z) const {
        const char* kolumna = z == Zapis::Czestotliwosc ? "COILEREJESTRACJA"
                              : z == Zapis::Progi       ? "cast(ALARM_T_MAX * 10 as integer)"
                                                        : "OFSETTEMP";
        // On a connection of its own: the program may have closed its databases.
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        const QStringList w = WierszeZapytania(
            b.przegladanie(),
            QStringLiteral("select %1 from CZUJNIKI where NR_CZUJNIKA = %2").arg(QLatin1String(kolumna)).arg(NrCzujnikaZapisu));
        return w.size() == 1 ? w[0].toInt() : -99999;
    }
    int wCentralce(Zapis z) const {
        const devsim::StanKlempos s = klempos->stan(AdresCentralkiZapisu);
        switch (z) {
        case Zapis::Czestotliwosc: return s.interwal;
        case Zapis::Progi:
            // The alarm block: sensor, delay (word), T on, T max (word), ...
            return s.alarm.size() >= 6 ? int16_t((uint8_t(s.alarm[4]) << 8) | uint8_t(s.alarm[5])) : 50;
        case Zapis::Ofsety: return s.czujniki.count(KanalZapisu) ? s.czujniki.at(KanalZapisu).ofsetT : 0;
        }
        return -1;
    }

    // What one write with a cancel left behind.
    struct Przebieg {
        bool zamkniete = false;
        int wynik = -1;
        qint64 zamkniecieMs = -1;  // from the write's request reaching the controller to the window's close
        QByteArray zadanie;        // the write's request
        QElapsedTimer odAnulowania;  // started at the cancel
        QStringList informacje;
    };

    // Opens the window from the tile's menu, sets the case's value, starts the write and cancels once
    // its request has reached the controller, whose answer comes the case's delay late.
    Przebieg zapisz(const Przypadek& p) {
        const int wartosc = p.wartosc;
        size_t odpowiedziPrzed = 0;
        Przebieg wynik;
        informacje.clear();
        odpowiedzDialogu = [&](QDialog& d) -> int {
            auto* o = qobject_cast<TFkonfigCzujnik*>(&d);
            if (!o) return int(QDialog::Rejected);
            QTimer::singleShot(0, o, [&, o] {
                switch (p.zapis) {
                case Zapis::Czestotliwosc:
                    o->EditCzest->setText(QStringLiteral("00:%1").arg(wartosc, 2, 10, QLatin1Char('0')));
                    o->WyjscieZCzestotliwosci();
                    break;
                case Zapis::Progi:
                    o->Notebook->setCurrentWidget(o->Alarmy.strona);
                    o->Alarmy.Tmax->setValue(wartosc / 10.0);
                    break;
                case Zapis::Ofsety:
                    o->Notebook->setCurrentWidget(o->StronaOfsety);
                    o->EditOfsetT->setValue(wartosc / 10.0);
                    break;
                }
                const size_t przed = sim.odebrane().size();
                sim.nastepneOdpowiedzi(1, [&](devsim::Odpowiedz& od) { od.opoznienieMs = p.opoznienieMs; });
                // The cancel, once the write's request is at the controller; the window's close after it.
                QElapsedTimer odZadania;
                QTimer obserwator;
                QObject::connect(&obserwator, &QTimer::timeout, o, [&, o] {
                    if (!odZadania.isValid()) {
                        if (sim.odebrane().size() <= przed) return;
                        odZadania.start();
                        odpowiedziPrzed = sim.wyslaneOdpowiedzi();
                        wynik.zadanie = sim.odebrane()[przed];
                        wynik.odAnulowania.start();
                        switch (p.anulowanie) {
                        case Anulowanie::Escape: QTest::keyClick(o, Qt::Key_Escape); break;
                        case Anulowanie::Anuluj: QTest::mouseClick(o->ButtonAnuluj, Qt::LeftButton); break;
                        case Anulowanie::X: o->close(); break;
                        case Anulowanie::Sygnal: o_->ZamknijNaSygnal(); break;
                        }
                    } else if (wynik.zamkniecieMs < 0 && !o->isVisible()) {
                        wynik.zamkniecieMs = odZadania.elapsed();
                    }
                });
                obserwator.start(5);
                QPushButton* przycisk = p.zapis == Zapis::Ofsety ? o->ButtonWyslijOfsety : o->ButtonOK;
                EXPECT_TRUE(przycisk->isVisible());
                QTest::mouseClick(przycisk, Qt::LeftButton);
                if (wynik.zamkniecieMs < 0 && odZadania.isValid() && !o->isVisible()) wynik.zamkniecieMs = odZadania.elapsed();
                wynik.zamkniete = !o->isVisible();
                wynik.wynik = o->result();
                if (o->isVisible()) o->reject();
            });
            return d.exec();
        };
        EXPECT_TRUE(polecenieKafla(NrCzujnikaZapisu, QStringLiteral("Konfiguruj czujnik")));
        odpowiedzDialogu = nullptr;
        wynik.informacje = informacje;
        // The late answer has gone out before the next write (the simulator answers in order).
        if (!wynik.zadanie.isEmpty())
            EXPECT_TRUE(czekajAz([&] { return sim.wyslaneOdpowiedzi() > odpowiedziPrzed; }, CzasOdpowiedzi(5000)));
        return wynik;
    }

    // How many times the controller got this request.
    long ileRazy(const QByteArray& zadanie) const {
        const auto z = sim.odebrane();
        return long(std::count(z.begin(), z.end(), zadanie));
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelKlempos> klempos = std::make_shared<devsim::ModelKlempos>();
    int prawa_ = 0;
};

TEST_F(ZapisCzujnikaWProgramie, AnulowanieWCzasieOdpowiedziZapisuZostawiaWierszJakWCentralce) {
    const Przypadek tabela[] = {
        {Zapis::Czestotliwosc, 15, 500, Anulowanie::Escape}, {Zapis::Czestotliwosc, 20, 1200, Anulowanie::Anuluj},
        {Zapis::Progi, 62, 500, Anulowanie::X},              {Zapis::Progi, 71, 1200, Anulowanie::Escape},
        {Zapis::Ofsety, 13, 500, Anulowanie::Anuluj},        {Zapis::Ofsety, 24, 1200, Anulowanie::X},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(opis(p));
        const Przebieg r = zapisz(p);
        ASSERT_FALSE(r.zadanie.isEmpty()) << "the write never reached the controller";
        EXPECT_TRUE(r.zamkniete);
        EXPECT_EQ(r.wynik, int(QDialog::Rejected));
        EXPECT_TRUE(r.informacje.isEmpty()) << r.informacje.join('|').toStdString();
        // The controller took the write, and the row holds what it holds.
        EXPECT_EQ(wCentralce(p.zapis), p.wartosc);
        EXPECT_EQ(wWierszu(p.zapis), wCentralce(p.zapis));
        // The window waited for the answer, and closed when it came, within the try.
        EXPECT_GE(r.zamkniecieMs, p.opoznienieMs - 50);
        EXPECT_LT(r.zamkniecieMs, ProbaMs + 500 * SkalaCzasuTestow());
        EXPECT_EQ(ileRazy(r.zadanie), 1) << "a further try";
    }
}

// A stop signal while the controller holds back its answer: the window closes when the answer comes,
// the row holds what the controller took, and the program has ended in order within 5 s of the signal.
TEST_F(ZapisCzujnikaWProgramie, SygnalZatrzymaniaCzekaNaOdpowiedzZapisu) {
    LicznikZamkniec koniec(*o_);
    const Przypadek p{Zapis::Czestotliwosc, 25, 1200, Anulowanie::Sygnal};
    const Przebieg r = zapisz(p);
    ASSERT_FALSE(r.zadanie.isEmpty()) << "the write never reached the controller";
    EXPECT_TRUE(r.zamkniete);
    EXPECT_GE(r.zamkniecieMs, p.opoznienieMs - 50);
    EXPECT_TRUE(czekajAz([&] { return koniec.count() == 1; }, 60000));
    EXPECT_LT(r.odAnulowania.elapsed(), 5000) << "the program's end after the signal";
    EXPECT_EQ(wCentralce(p.zapis), p.wartosc);
    EXPECT_EQ(wWierszu(p.zapis), p.wartosc);
    EXPECT_EQ(ileRazy(r.zadanie), 1);
    UstawKoniecProgramu(false);
}

// An answer later than the try: the window closes at the try's end (not at the cancel) with no
// further try, and the row keeps what it held.
TEST_F(ZapisCzujnikaWProgramie, OdpowiedzPoKoncuProbyJakCisza) {
    const Przypadek tabela[] = {
        {Zapis::Czestotliwosc, 45, 1800, Anulowanie::Escape},
        {Zapis::Progi, 83, 1800, Anulowanie::Escape},
        {Zapis::Ofsety, 37, 1800, Anulowanie::Escape},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(opis(p));
        const int przed = wWierszu(p.zapis);
        const Przebieg r = zapisz(p);
        ASSERT_FALSE(r.zadanie.isEmpty()) << "the write never reached the controller";
        EXPECT_TRUE(r.zamkniete);
        EXPECT_EQ(r.wynik, int(QDialog::Rejected));
        EXPECT_TRUE(r.informacje.isEmpty()) << r.informacje.join('|').toStdString();
        EXPECT_EQ(wWierszu(p.zapis), przed);
        // The controller took it all the same: what a try cannot learn stays apart.
        EXPECT_EQ(wCentralce(p.zapis), p.wartosc);
        EXPECT_GE(r.zamkniecieMs, ProbaMs - 100) << "the try was cut";
        EXPECT_LT(r.zamkniecieMs, ProbaMs + 1000 * SkalaCzasuTestow());
        EXPECT_EQ(ileRazy(r.zadanie), 1) << "a further try";
    }
}

}  // namespace
