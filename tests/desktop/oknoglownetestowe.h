#pragma once
// Test bench of the main window: a QApplication for the test program, a temporary program folder with
// the shipped databases, the data modules, the communication object, box and dialog hooks that record
// what was asked, and a window whose "localhost:" connection reaches the same file through the
// embedded engine.

#include "dmbazy.h"
#include "dmbazy2.h"
#include "dostepurzadzen.h"
#include "fmain.h"
#include "folderprogramu.h"
#include "komunikacja.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "logowanie.h"
#include "oknainnychczesci.h"
#include "oknakonserwacji.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "uslugiokna.h"
#include "uzytkownicy.h"
#include "wzorzecbazy.h"
#include "wspolne.h"
#include "zegar.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace oknotest {
class SrodowiskoOkien : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nazwa[] = "test_fmain";
        static char* argv[] = {nazwa, nullptr};
        aplikacja_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { aplikacja_.reset(); }

private:
    std::unique_ptr<QApplication> aplikacja_;
};
inline ::testing::Environment* const srodowisko = ::testing::AddGlobalTestEnvironment(new SrodowiskoOkien);

// The window as the program has it, except that "localhost:" reaches the same file through the
// embedded engine (tests start no database server).
class OknoTestowe : public TFMain {
public:
    QStringList otwierane;
    // The polling holds in force at each opening.
    QList<int> wstrzymaniaPrzyOtwieraniu;

protected:
    int OtworzBaze(const QString& nazwa) override {
        otwierane << nazwa;
        wstrzymaniaPrzyOtwieraniu << DostepDoUrzadzen::Wstrzymania();
        QString n = nazwa;
        if (n.startsWith(QStringLiteral("localhost:"))) n = QStringLiteral("embedded:") + n.mid(10);
        return DMbazy->UstawBaze(n);
    }
};

// Counts the ends of the close.
struct LicznikZamkniec {
    explicit LicznikZamkniec(TFMain& o) { QObject::connect(&o, &TFMain::zamkniete, [this] { ++n; }); }
    int count() const { return n; }
    int n = 0;
};

// The enabled state that the rules gave a command (a hidden action reports itself disabled).
inline bool wlaczona(QAction* a) {
    const bool widoczna = a->isVisible();
    a->setVisible(true);
    const bool wynik = a->isEnabled();
    a->setVisible(widoczna);
    return wynik;
}

inline QByteArray tresc(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void zapisz(const QString& plik, const QByteArray& b) {
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

inline QStringList kluczeSekcji(const QString& plik) {
    QStringList k;
    for (const QString& l : QString::fromLatin1(tresc(plik)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (l.contains('=')) k << l.left(l.indexOf('='));
    return k;
}
}  // namespace oknotest

using namespace oknotest;

class OknoGlowne : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        FolderProgramu::ustaw(folder_.path());
        Wspolne::TrybArchiwum = false;
        Wspolne::NrUzytkownika = 0;
        Wspolne::NazwaUzytkownika.clear();
        Wspolne::PrawaUzytkownika = 0;
        Wspolne::LogStartu = false;
        UslugiOkna::PrzywrocDomyslne();
        OknaInnychCzesci::PokazKreatorInstalacji = [this](int& koniec) {
            ++kreator_;
            koniec = kreatorKoniec_;
            return 0;
        };
        UstawHakOkien([this](RodzajOkna rodzaj, const QString&, const QString& tekst) {
            (rodzaj == RodzajOkna::Pytanie ? pytania_ : informacje_) << tekst;
            return odpowiedz_;
        });
        UstawHakDialogow([this](QDialog& d) {
            if (auto* k = qobject_cast<TFKontrolaDostepu*>(&d)) loginy_ << k->EditUzytkownik->text();
            // The configuration backup's window: what it would do, without doing it.
            if (auto* t = qobject_cast<TFTransmisja*>(&d)) kopie_ << t->tworz;
            return static_cast<int>(QDialog::Rejected);
        });
        // The shipped databases of a new installation, copied from the ones the scripts make once per
        // build.
        for (const auto& [nazwa, skrypt] : {std::pair{Schemat::NazwaBazyGlownej, Schemat::skryptBazyGlownej()},
                                            std::pair{Schemat::NazwaRejestru, Schemat::skryptRejestru()}})
            ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(nazwa), skrypt, false, plik(QLatin1String(nazwa))));
        komunikacja_ = std::make_unique<TFkomunikacja>();
        dm_ = std::make_unique<TDMbazy>();
        DMbazy = dm_.get();
        dm2_ = std::make_unique<Tdmbazy2>(*dm_);
        dmbazy2 = dm2_.get();
    }

    void TearDown() override {
        okno_.reset();
        if (IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
        dm_->ZamknijBazeProcesy();
        dm_->ZamknijBaze();
        dmbazy2 = nullptr;
        dm2_.reset();
        DMbazy = nullptr;
        dm_.reset();
        komunikacja_.reset();
        UstawHakOkien(nullptr);
        UstawHakDialogow(nullptr);
        UslugiOkna::PrzywrocDomyslne();
        Wspolne::TrybArchiwum = false;
        Zegar::systemowy();
        FolderProgramu::ustaw(QString());
    }

    QString plik(const QString& nazwa) const { return QDir(folder_.path()).filePath(nazwa); }

    OknoTestowe& okno(const QStringList& parametry = {}) {
        okno_ = std::make_unique<OknoTestowe>();
        okno_->ParametryStartu = parametry;
        return *okno_;
    }

    // The database opened and brought to the current schema, as the second stage leaves it.
    void otworzBaze() {
        ASSERT_EQ(DMbazy->UstawBaze(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb"))), 0);
        SprawdzPoprawnoscBazy(DMbazy->IBDatabase1);
    }

    void dodajUzytkownika(int nr, int typ, const QString& login, int prawa = 0) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into uzytkownicy (nr_uzytkownika, imie, nazwisko, nazwa, haslo, typ, "
                                       "prawa) values (:NR, :IMIE, :NAZ, :LOGIN, '', :TYP, :PRAWA)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.ustawParametr(QStringLiteral("IMIE"), QStringLiteral("Jan"));
        q.ustawParametr(QStringLiteral("NAZ"), QStringLiteral("Kowalski%1").arg(nr));
        q.ustawParametr(QStringLiteral("LOGIN"), login);
        q.ustawParametr(QStringLiteral("TYP"), typ);
        q.ustawParametr(QStringLiteral("PRAWA"), prawa);
        ASSERT_TRUE(WykonajZapis(q));
    }

    // Stages 2 and 3 without waiting for their timers.
    void doTrzeciegoEtapu(TFMain& o) {
        o.Timer1Timer();
        ASSERT_TRUE(o.Timerstart->isActive());
        o.TimerstartTimer();
    }

    QTemporaryDir folder_;
    std::unique_ptr<TFkomunikacja> komunikacja_;
    std::unique_ptr<TDMbazy> dm_;
    std::unique_ptr<Tdmbazy2> dm2_;
    std::unique_ptr<OknoTestowe> okno_;
    QStringList informacje_, pytania_, loginy_;
    QList<bool> kopie_;
    int odpowiedz_ = OdpowiedzTak;
    int kreator_ = 0;
    int kreatorKoniec_ = 0;
};

