#pragma once
// The monitoring program itself, the built binary, in a temporary program folder as the run script
// lays one out: the shipped databases on the embedded engine, an installed system (a controller is
// stored, so the start opens no installation wizard) whose COM1 is the device simulator's
// pseudo-terminal. Started with the folder as PAVONA_HOME and a temporary folder (TMPDIR) of its own,
// so nothing outside the test is touched. Needs PAVONA_PROGRAM and the process application
// (aplikacja_procesow.h).

#include "czasodpowiedzi.h"
#include "kodowanie.h"
#include "modelprzewodowe.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "symulator.h"
#include "wzorzecbazy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#ifndef PAVONA_PROGRAM
#define PAVONA_PROGRAM ""
#endif

class ProgramWFolderze : public ::testing::Test {
protected:
    void SetUp() override {
        if (QString(PAVONA_PROGRAM).isEmpty()) GTEST_SKIP() << "program not built";
        ASSERT_TRUE(dom_.isValid());
        ASSERT_TRUE(tmp_.isValid());
        ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(Schemat::NazwaBazyGlownej), Schemat::skryptBazyGlownej(), true,
                                        plik("DATAnew.gdb")));
        Schemat::utworzBrakujaceBazy(dom_.path());
        model_ = std::make_shared<devsim::ModelPrzewodowe>();
        sim_.ustawModel(model_);
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"Prefix", "embedded:"},
                                                    {"timeoutStand", QString::number(CzasOdpowiedzi())},
                                                    {"ReadInterval", "20"},
                                                    {"TotalMultipler", "0"}}));
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Porty", "COM1", sim_.sciezkaPortu()));
        sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) values (1, 'C', 0, 0, 0)");
    }
    void TearDown() override { zabij(program_); }

    QString plik(const QString& nazwa) const { return dom_.filePath(nazwa); }
    QString baza() const { return QStringLiteral("embedded:") + plik("DATAnew.gdb"); }

    // A statement on the program's database, through a connection of the test's own.
    void sql(const QString& tekst) {
        PolaczenieBazy b;
        b.otworz(baza());
        ZapytanieBazy q(b.edycja(), tekst);
        q.wykonaj();
        b.edycja().commit();
    }
    // The first field of a query's first row; null while the database cannot be read.
    QVariant pole(const QString& tekst) {
        try {
            PolaczenieBazy b;
            b.otworz(baza());
            ZapytanieBazy q(b.przegladanie(), tekst);
            q.otworz();
            return q.eof() ? QVariant() : q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    }

    QProcessEnvironment srodowisko() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_HOME", dom_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmp_.path());
        return env;
    }
    void uruchomProgram(const QStringList& argumenty = {}) { uruchom(program_, srodowisko(), argumenty); }
    // Stops the program as the system does and waits for its end; its exit code, -1 when it did not
    // end in order.
    int zatrzymajProgram() { return zatrzymaj(program_); }

    // The same for any instance of the program a test starts (a second workstation's, say).
    static void uruchom(QProcess& p, const QProcessEnvironment& env, const QStringList& argumenty) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(PAVONA_PROGRAM, argumenty);
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    static int zatrzymaj(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return -1;
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        if (!p.waitForFinished(60000)) return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // A program left running by a failed test.
    static void zabij(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();
        p.waitForFinished(10000);
    }

    // Sensor 1, a wired QVT sensor on COM1 that the simulator answers with 21.5 degrees.
    void dodajCzujnikQVT() {
        model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
        sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
            "PODLDOCENTRLI, AKTYWNY) values (1, 'K', 1, 0, 6, 1, 0, 1)");
    }
    // Sensor 1's last stored temperature (0 while it cannot be read).
    double temperatura() { return pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble(); }

    QString raport() const { return tekstPliku(plik("RaportSystem.txt")); }
    // A text file the program writes, empty while there is none.
    static QString tekstPliku(const QString& sciezka) {
        QFile f(sciezka);
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
    }

    QTemporaryDir dom_;
    QTemporaryDir tmp_;
    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelPrzewodowe> model_;
    QProcess program_;
};
