// The remote-access settings window offscreen, in a temporary program folder with a stub analyser
// (a script that records its start): defaults from missing files, the masked password, the files it
// writes (the account file readable by its owner only), and one analyser start per run.
#include "aplikacja_testowa.h"
#include "czasodpowiedzi.h"
#include "komunikaty.h"
#include "plikini.h"
#include "tymczasowyfolder.h"
#include "ustawieniaftp.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <sys/stat.h>

namespace {
class UstawieniaFtp : public ::testing::Test {
protected:
    void SetUp() override { AnalizatorZdalny::Zapomnij(); }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        AnalizatorZdalny::Zapomnij();
    }
    void stub() {
        QFile f(folder_.plik("analizatorsundrel"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\npwd >> \"$0.log\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int startyAnalizatora(int oczekiwane) {
        QDeadlineTimer termin(CzasOdpowiedzi(30000));
        int n = 0;
        do {
            QFile f(folder_.plik("analizatorsundrel.log"));
            n = f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
            if (n >= oczekiwane) break;
            QThread::msleep(20);
        } while (!termin.hasExpired());
        return n;
    }
    // Opens the window, lets `wypelnij` see and change it, and presses a button.
    void zapisz(bool wlaczony, const QString& uzytkownik, const QString& haslo, bool anuluj = false) {
        UstawHakDialogow([&](QDialog& d) {
            auto& w = dynamic_cast<TFUstawieniaFtp&>(d);
            w.CheckBox1->setChecked(wlaczony);
            w.Edit2->setText(uzytkownik);
            w.Edit3->setText(haslo);
            (anuluj ? w.BitBtn2 : w.BitBtn1)->click();
            return w.result();
        });
        PokazUstawieniaFtp();
    }
    TymczasowyFolder folder_;
};

TEST_F(UstawieniaFtp, MissingFilesReadAsDefaultsAndTheAccountIsSavedOwnerOnlyWithPasswordMasked) {
    UstawHakDialogow([](QDialog& d) {
        auto& w = dynamic_cast<TFUstawieniaFtp&>(d);
        EXPECT_EQ(w.windowTitle(), "Ustawienia zdalnego dostępu");
        EXPECT_FALSE(w.CheckBox1->isChecked());
        EXPECT_EQ(w.Edit2->text(), "");
        EXPECT_EQ(w.Edit3->text(), "");
        EXPECT_EQ(w.Edit3->echoMode(), QLineEdit::Password);
        w.BitBtn2->click();
        return w.result();
    });
    PokazUstawieniaFtp();
    EXPECT_FALSE(QFile::exists(folder_.plik("konfig.ini")));
    EXPECT_FALSE(QFile::exists(folder_.plik("ustawienia.ini")));

    zapisz(false, "zdalny", "Haslo;=1");
    EXPECT_EQ(PlikIni("konfig.ini").czytajTekst("Ustawienia", "FTPUser", "?"), "zdalny");
    EXPECT_EQ(PlikIni("konfig.ini").czytajTekst("Ustawienia", "FTPp", "?"), "Haslo;=1");
    EXPECT_EQ(PlikIni("ustawienia.ini").czytajTekst("Parametry", "AktywnyFTP", "?"), "0");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder_.plik("konfig.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The window shows what was saved; a cancel writes nothing.
    zapisz(true, "inny", "inne", true);
    UstawHakDialogow([](QDialog& d) {
        auto& w = dynamic_cast<TFUstawieniaFtp&>(d);
        EXPECT_FALSE(w.CheckBox1->isChecked());
        EXPECT_EQ(w.Edit2->text(), "zdalny");
        EXPECT_EQ(w.Edit3->text(), "Haslo;=1");
        w.BitBtn2->click();
        return w.result();
    });
    PokazUstawieniaFtp();
}

TEST_F(UstawieniaFtp, SwitchingOnStartsTheAnalyserOncePerRun) {
    stub();
    zapisz(true, "zdalny", "x");
    EXPECT_EQ(PlikIni("ustawienia.ini").czytajInt("Parametry", "AktywnyFTP", -1), 1);
    ASSERT_EQ(startyAnalizatora(1), 1);
    // Once started, a second save does not try again: not even a missing program changes that.
    ASSERT_TRUE(QFile::remove(folder_.plik("analizatorsundrel")));
    zapisz(true, "zdalny", "x");
    EXPECT_TRUE(AnalizatorZdalny::Uruchom());
    EXPECT_EQ(startyAnalizatora(1), 1);
    // Switching off keeps the account and only changes the switch.
    zapisz(false, "zdalny", "x");
    EXPECT_EQ(PlikIni("ustawienia.ini").czytajInt("Parametry", "AktywnyFTP", -1), 0);
    EXPECT_EQ(PlikIni("konfig.ini").czytajTekst("Ustawienia", "FTPUser", "?"), "zdalny");
    // A new run without the program starts nothing.
    AnalizatorZdalny::Zapomnij();
    EXPECT_FALSE(AnalizatorZdalny::Uruchom());
}
}  // namespace
