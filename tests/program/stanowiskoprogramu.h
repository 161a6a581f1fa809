#pragma once
// The assembled monitoring program (zlozenie.h) in a temporary program folder with the shipped
// databases on the embedded engine: the objects and entries exactly as the program's main builds
// them. Boxes and modal windows are answered by hooks that record what was asked; a test that needs a
// recorder of its own installs it after the assembly.

#include "oknoglownetestowe.h"

#include "fmain.h"
#include "haczyk.h"
#include "zlozenie.h"

class StanowiskoProgramu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        FolderProgramu::ustaw(folder_.path());
        Wspolne::TrybArchiwum = false;
        Wspolne::LogStartu = false;
        Haczyki::wyczyscDotarcia();
        for (const auto& [nazwa, skrypt] : {std::pair{Schemat::NazwaBazyGlownej, Schemat::skryptBazyGlownej()},
                                            std::pair{Schemat::NazwaRejestru, Schemat::skryptRejestru()}})
            ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(nazwa), skrypt, false, plik(QLatin1String(nazwa))));
        oknotest::zapisz(plik(QStringLiteral("ustawienia.ini")), "[Parametry]\r\nPrefix=embedded:\r\n");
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

    QString plik(const QString& nazwa) const { return QDir(folder_.path()).filePath(nazwa); }

    // The program as its main builds it.
    Zlozenie& zloz() {
        program = std::make_unique<Zlozenie>();
        return *program;
    }

    QTemporaryDir folder_;
    std::unique_ptr<Zlozenie> program;
    QStringList informacje, pytania, dialogi;
    int odpowiedz = OdpowiedzTak;
    std::function<int(QDialog&)> odpowiedzDialogu;
};
