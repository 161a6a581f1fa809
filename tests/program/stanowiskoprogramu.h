#pragma once
// The assembled monitoring program (zlozenie.h) in a temporary program folder with the shipped
// databases on the embedded engine: the objects and entries exactly as the program's main builds
// them. Boxes and modal windows are answered by hooks that record what was asked; a test that needs a
// recorder of its own installs it after the assembly.

#include "oknoglownetestowe.h"

#include "czekanie.h"
#include "fmain.h"
#include "haczyk.h"
#include "modemgsmokna.h"
#include "polaczeniebazy.h"
#include "sprawdzeniebazy.h"
#include "sterownikgsm.h"
#include "zlozenie.h"

class StanowiskoProgramu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        sciezka_ = folder_.path();
        // A folder of the length asked for, inside the temporary one.
        if (dlugoscFolderu_ > 0) {
            const int reszta = dlugoscFolderu_ - int(sciezka_.size()) - 1;
            ASSERT_GT(reszta, 0);
            sciezka_ += QLatin1Char('/') + QString(reszta, QLatin1Char('p'));
            ASSERT_TRUE(QDir().mkpath(sciezka_));
        }
        FolderProgramu::ustaw(sciezka_);
        Wspolne::TrybArchiwum = false;
        Wspolne::LogStartu = false;
        Haczyki::wyczyscDotarcia();
        for (const auto& [nazwa, skrypt] : {std::pair{Schemat::NazwaBazyGlownej, Schemat::skryptBazyGlownej()},
                                            std::pair{Schemat::NazwaRejestru, Schemat::skryptRejestru()}})
            ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(nazwa), skrypt, false, plik(QLatin1String(nazwa))));
        oknotest::zapisz(plik(QStringLiteral("ustawienia.ini")), ustawienia_);
        UstawHakOkien([this](RodzajOkna rodzaj, const QString&, const QString& tekst) {
            (rodzaj == RodzajOkna::Pytanie ? pytania : informacje) << tekst;
            return odpowiedz;
        });
        UstawHakDialogow([this](QDialog& d) {
            dialogi << QString::fromLatin1(d.metaObject()->className());
            return odpowiedzDialogu ? odpowiedzDialogu(d) : int(QDialog::Rejected);
        });
    }

    void TearDown() override {
        program.reset();
        UstawHakOkien(nullptr);
        UstawHakDialogow(nullptr);
        Wspolne::TrybArchiwum = false;
        Zegar::systemowy();
        FolderProgramu::ustaw(QString());
    }

    QString plik(const QString& nazwa) const { return QDir(sciezka_).filePath(nazwa); }

    // Statements run in order on the program folder's main database before the program is assembled.
    void zapiszWBazie(const QStringList& polecenia) {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        SprawdzPoprawnoscBazy(b);
        for (const QString& t : polecenia) {
            ZapytanieBazy q(b.edycja(), t);
            ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
        }
        b.zamknij();
    }

    // The program as its main builds it.
    Zlozenie& zloz() {
        program = std::make_unique<Zlozenie>();
        return *program;
    }

    // The program started as its main starts it (its start timers fired in their order), its modem's
    // pump stepping at once so that orders go out as soon as they are queued. Null when a step failed.
    TFMain* uruchomZModemem() {
        TFMain& o = zloz().okno();
        o.Timer1Timer();
        if (!o.Timerstart->isActive()) {
            ADD_FAILURE() << "the start timer does not run: " << informacje.join('\n').toStdString();
            return nullptr;
        }
        o.TimerstartTimer();
        if (!o.modemGSM) {
            ADD_FAILURE() << "the program has no modem";
            return nullptr;
        }
        TForm3& g = o.modemGSM->sterownik();
        g.interwaly.pompa = 50;
        g.interwaly.zakonczProces = 20;
        return &o;
    }

    QTemporaryDir folder_;
    // The program folder's length (0: the temporary folder itself).
    int dlugoscFolderu_ = 0;
    // "ustawienia.ini" of the program folder, as a test sets it before the set-up.
    QByteArray ustawienia_ = "[Parametry]\r\nPrefix=embedded:\r\n";
    // The settings of a bench whose COM1 is a simulator's line at `sciezka`; a silent device's try waits
    // `czasOdpowiedziMs`.
    static QByteArray UstawieniaZLinia(const QString& sciezka, int czasOdpowiedziMs) {
        return "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=" + QByteArray::number(czasOdpowiedziMs) +
               "\r\nReadInterval=20\r\nTotalMultipler=0\r\n[Porty]\r\nCOM1=" + sciezka.toLocal8Bit() + "\r\n";
    }
    QString sciezka_;
    std::unique_ptr<Zlozenie> program;
    QStringList informacje, pytania, dialogi;
    int odpowiedz = OdpowiedzTak;
    std::function<int(QDialog&)> odpowiedzDialogu;
};
