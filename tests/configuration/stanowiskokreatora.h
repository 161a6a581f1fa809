#pragma once
// Bench of the wizard tests: a checked main database copied into a temporary program folder with the
// main data module on it, the communication object with short read time-outs and ports that learn a
// simulated device's silence from its simulator (or, for a test of what silence costs, wait it out as
// a real line does), a fixed clock, boxes answered and recorded, and helpers to wait for the wizard's
// timers.

#include "bazatestowa.h"
#include "czekanie.h"
#include "dmbazy.h"
#include "komunikacja.h"
#include "komunikaty.h"
#include "modelpavonaplus.h"
#include "portsymulatora.h"
#include "portszeregowy.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "zegar.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QFile>
#include <functional>
#include <memory>

// The QApplication of the test program (windows offscreen under CTest).
class SrodowiskoKreatora : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nazwa[] = "test_configuration";
        static char* argv[] = {nazwa, nullptr};
        aplikacja_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { aplikacja_.reset(); }

private:
    std::unique_ptr<QApplication> aplikacja_;
};
inline ::testing::Environment* const srodowiskoKreatora = ::testing::AddGlobalTestEnvironment(new SrodowiskoKreatora);

class StanowiskoKreatora : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        Ustawienia().TotalMultipler = 0;
        Ustawienia().ReadInterval = 20;
        kom_ = std::make_unique<TFkomunikacja>();
        kom_->UstawParametry();
        // A simulated device that stays silent costs no read time-out per try.
        kom_->UstawFabrykePortow([] { return std::make_unique<devsim::PortSymulatora>(); });
        Zegar::ustaw(teraz);
        odpowiedz_ = OdpowiedzTak;
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty_ << tekst;
            return odpowiedz_;
        });
        kopiujSprawdzonaBaze();
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        DMbazy = dm_.get();
    }
    void TearDown() override {
        DMbazy = nullptr;
        dm_.reset();
        kom_.reset();
        UstawHakOkien(nullptr);
        WyczyscMapePortow();
        Zegar::systemowy();
        Ustawienia().timeoutStand = 4000;
        Ustawienia().TotalMultipler = 2;
        Ustawienia().ReadInterval = 500;
        BazaTestowa::TearDown();
    }

    // "ustawienia.ini" with the given "[Porty]" lines (COMn=device).
    void porty(const QStringList& linie) {
        QFile f(sciezka(QStringLiteral("ustawienia.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Porty]\r\n");
        for (const QString& l : linie) f.write((l + "\r\n").toUtf8());
    }

    void sql(const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(dm_->IBTransactionEdit(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(QLatin1String(n), w);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QStringList wiersze(const QString& tekst) {
        dm_->IBTransactionBrowse().commit();
        return WierszeZapytania(dm_->IBTransactionBrowse(), tekst);
    }

    // A silent device costs every try its read time-out, `ms`, as on a real line: for a test that the
    // window and the program keep turning meanwhile.
    void ciszaKosztujeCzas(int ms) {
        Ustawienia().timeoutStand = ms;
        kom_->UstawFabrykePortow([] { return std::make_unique<PortPosix>(); });
    }
    // The simulated device answers nothing from now on (its model is kept for afterwards).
    static void milknie(devsim::Symulator& s) {
        devsim::Regula r;
        r.pasuje = [](const QByteArray&) { return true; };
        r.akcja = [](const QByteArray&) {
            devsim::Odpowiedz o;
            o.cisza = true;
            return o;
        };
        s.dodajRegule(r);
    }

    // Processes events until the condition holds; false after the bound (a guard against hangs only).
    static bool czekaj(const std::function<bool()>& warunek, int msMax = 60000) { return czekajAz(warunek, msMax); }

    const QDateTime teraz{QDate(2024, 6, 10), QTime(8, 30, 0)};
    std::unique_ptr<TFkomunikacja> kom_;
    std::unique_ptr<TDMbazy> dm_;
    QStringList komunikaty_;
    int odpowiedz_ = OdpowiedzTak;
};
