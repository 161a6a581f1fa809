/*
 * Builds the world a list or printout test runs in and takes it down again. SrodowiskoList keeps
 * one QApplication alive for the whole run, while StanowiskoList gives each test a database copy,
 * two data modules published through the globals DMbazy and dmbazy2, and hooks that stand in for
 * message boxes and dialogs. A test steers those hooks through odpowiedz_, plikZapisu_ and
 * dialog_, and reads the recorded texts from komunikaty_. Hooks, globals, clock and archive flag
 * are process-wide, so a derived fixture must call SetUp and TearDown of this one.
 */
#pragma once
// Fixture of the list tests: a checked main database copied into a temporary program folder, the two
// data modules on it, Polish display formats, boxes answered and recorded, and the shared modal
// entry handed to the test (no window ever blocks).

#include "bazatestowa.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "dostepurzadzen.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "uslugilist.h"
#include "wspolne.h"
#include "wyborwydruku.h"
#include "wydrukgrupy.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <functional>
#include <memory>

// The QApplication of the test program (windows offscreen under CTest).
class SrodowiskoList : public ::testing::Environment {
public:
    void SetUp() override {
        // Qt picks its platform while QApplication is being constructed, so this has to come
        // first; a value already in the environment wins.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication holds on to argc by reference and to argv by pointer for its whole life,
        // hence the statics.
        static int argc = 1;
        static char nazwa[] = "test_reports";
        static char* argv[] = {nazwa, nullptr};
        aplikacja_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { aplikacja_.reset(); }

private:
    std::unique_ptr<QApplication> aplikacja_;
};
// Being an inline variable, it registers the environment once per program, however many test files
// include this header; googletest owns the object.
inline ::testing::Environment* const srodowiskoList = ::testing::AddGlobalTestEnvironment(new SrodowiskoList);

class StanowiskoList : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        FormatWyswietlania::ustawJezyk(QLocale(QLocale::Polish, QLocale::Poland));
        UslugiList::PrzywrocDomyslne();
        odpowiedz_ = OdpowiedzTak;
        // The answer is read when a box comes up, so a test may change odpowiedz_ between two
        // commands.
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty_ << tekst;
            return odpowiedz_;
        });
        // File dialogs are sorted out first and never reach dialog_. With no handler set, or an
        // empty plikZapisu_ for a file dialog, the dialog counts as cancelled.
        UstawHakDialogow([this](QDialog& okno) -> int {
            if (auto* plik = qobject_cast<QFileDialog*>(&okno)) {
                if (plikZapisu_.isEmpty()) return QDialog::Rejected;
                plik->selectFile(plikZapisu_);
                return QDialog::Accepted;
            }
            if (!dialog_) return QDialog::Rejected;
            return dialog_(okno);
        });
        // The copy must exist before the first module opens it, and the second module is built on
        // the first.
        kopiujSprawdzonaBaze();
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        DMbazy = dm_.get();
        dm2_ = std::make_unique<Tdmbazy2>(*dm_);
        dmbazy2 = dm2_.get();
    }
    // Undoes SetUp backwards: each global is cleared before its object dies, and dm2_ goes before
    // the dm_ it was built on.
    void TearDown() override {
        dmbazy2 = nullptr;
        dm2_.reset();
        DMbazy = nullptr;
        dm_.reset();
        UstawHakDialogow(nullptr);
        UstawHakOkien(nullptr);
        UslugiList::PrzywrocDomyslne();
        DostepDoUrzadzen::UstawTrybPracyBezOkna(1);
        Zegar::systemowy();
        Wspolne::TrybArchiwum = false;
        BazaTestowa::TearDown();
    }

    // A failed assertion leaves just this helper, not the calling test, which runs on with the
    // failure recorded.
    void sql(const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(dm_->IBTransactionEdit(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QStringList wiersze(const QString& tekst, const QString& format = QStringLiteral("hh:mm:ss")) {
        dm_->IBTransactionBrowse().commit();
        return WierszeZapytania(dm_->IBTransactionBrowse(), tekst, format);
    }

    // A sensor row with the usual columns; limits as decimals.
    struct Czujnik {
        int nr = 1;
        QString nazwa = QStringLiteral("C1");
        int typ = 4;
        int aktywny = 1;
        int alarmT = 1;
        double tMin = 2, tMax = 8;
        int alarmH = 0;
        double hMin = 30, hMax = 80;
        int sort = 1;
        int centralka = 0;
        int wCentralce = 0;
        int podlaczony = 0;
        QString numerUrzadzenia = QStringLiteral("1");
        double ostT = 5, ostH = 50;
        int adres = 1;
        int sygnal = 0;
    };
    void dodajCzujnik(const Czujnik& c) {
        // Units and the registration flag are fixed in the statement; the other columns come from
        // the struct, whose defaults describe an active sensor with a 2 to 8 temperature alarm and
        // no humidity alarm.
        sql(QStringLiteral(
                "insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, alarm_t_aktywny, alarm_t_min, "
                "alarm_t_max, alarm_h_aktywny, alarm_h_min, alarm_h_max, nr_sortowanie, nr_centralki, nr_w_centralce, "
                "podldocentrli, numer_urzadzenia, ostatnia_t, ostatnia_h, adresrs485, jedn_temp, jedn_wilg, "
                "sygnal_bateria, coilerejestracja) values (:nr, :nazwa, :typ, :akt, :at, :tmin, :tmax, :ah, :hmin, :hmax, "
                ":sort, :centr, :wc, :podl, :nu, :ot, :oh, :adr, 0, 2, :syg, 1)"),
            {{"nr", c.nr}, {"nazwa", c.nazwa}, {"typ", c.typ}, {"akt", c.aktywny}, {"at", c.alarmT}, {"tmin", c.tMin},
             {"tmax", c.tMax}, {"ah", c.alarmH}, {"hmin", c.hMin}, {"hmax", c.hMax}, {"sort", c.sort},
             {"centr", c.centralka}, {"wc", c.wCentralce}, {"podl", c.podlaczony}, {"nu", c.numerUrzadzenia},
             {"ot", c.ostT}, {"oh", c.ostH}, {"adr", c.adres}, {"syg", c.sygnal}});
    }
    // A reading stored as the program's writers store one: with its note in the log of changed readings.
    void dodajOdczyt(int nr, const QDateTime& czas, const QVariant& temp, const QVariant& wilg) {
        ZmianyOdczytow::Zanotuj(dm_->IBTransactionEdit(), nr, czas);
        sql(QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (:n, :c, :t, :w)"),
            {{"n", nr}, {"c", czas}, {"t", temp}, {"w", wilg}});
    }
    static QDateTime czas(const char* tekst) { return QDateTime::fromString(QString::fromLatin1(tekst), Qt::ISODate); }

    // A readings printout a command starts, through its own print dialog answered with the period it
    // proposes and type 0: that period's start and the printout's texts (none when no dialog opened).
    struct Wydruk {
        QDateTime od;
        QStringList teksty;
    };
    // Both hooks write into the local result by reference, so they are replaced before it is
    // returned. A dialog other than TFWybor1 is rejected, which leaves od invalid.
    Wydruk wydrukPolecenia(const std::function<void()>& polecenie) {
        Wydruk wynik;
        dialog_ = [&wynik](QDialog& d) {
            auto* w = qobject_cast<TFWybor1*>(&d);
            if (!w) return int(QDialog::Rejected);
            wynik.od = w->Od();
            w->RadioGroup1->button(0)->click();
            w->Button3->click();
            return w->result();
        };
        UslugiRaportow::PokazPodglad = [&wynik](const WydrukPasmowy& w) {
            for (const auto& s : w.uloz()) wynik.teksty << s.teksty();
        };
        polecenie();
        dialog_ = nullptr;
        UslugiRaportow::PokazPodglad = [](const WydrukPasmowy& w) { w.podglad(nullptr); };
        return wynik;
    }

    // Declared before dm2_, so that it is also destroyed after it if the members are left to the
    // destructor.
    std::unique_ptr<TDMbazy> dm_;
    std::unique_ptr<Tdmbazy2> dm2_;
    QStringList komunikaty_;
    int odpowiedz_ = OdpowiedzTak;
    QString plikZapisu_;
    std::function<int(QDialog&)> dialog_;
};
