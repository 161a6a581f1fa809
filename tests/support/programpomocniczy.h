#pragma once
// A sibling program of the system (the repair or the archiving program) run as the monitoring program
// runs it: the built binary placed in the test's program folder under its lower-case name and found
// there by ProgramyPomocnicze::Sciezka, started with the folder as PAVONA_HOME and a temporary folder
// of its own (TMPDIR) for the single-instance locks, so nothing outside the test is touched.

#include "bazatestowa.h"
#include "kodowanie.h"
#include "konserwacja.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>
#include <vector>

// The file's inode: a database rebuilt into a new file gets a new one.
ino_t NumerPliku(const QString& plik);

// A stand-in for the monitoring program that the repair program starts again: a script in `folder`
// that writes its arguments to "restart.txt" there. Its path.
QString ZastepczyProgramMonitorujacy(const QString& folder);

// What the stand-in was started with, empty before it ran.
QString ArgumentyRestartu(const QString& folder);

class ProgramPomocniczyTestowy : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        ASSERT_TRUE(tmp_.isValid());
    }
    void TearDown() override {
        for (auto& p : procesy_)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        BazaTestowa::TearDown();
    }

    // Places the built program in the program folder under `nazwa` and returns it as the monitoring
    // program finds it ("Mendwell.exe" finds "mendwell").
    QString zainstaluj(const QString& zbudowany, const QString& nazwa) {
        const QString cel = sciezka(nazwa);
        EXPECT_TRUE(QFile::link(zbudowany, cel)) << cel.toStdString();
        return ProgramyPomocnicze::Sciezka(nazwa + QStringLiteral(".exe"));
    }

    QProcessEnvironment srodowisko() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PAVONA_HOME"), folder_.path());
        env.insert(QStringLiteral("TMPDIR"), tmp_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Starts the program (through `przed`, a wrapper command with its arguments, when given).
    QProcess& uruchom(const QString& program, const QStringList& argumenty, const QStringList& przed = {},
                      const QProcessEnvironment& env = {}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env.isEmpty() ? srodowisko() : env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        if (przed.isEmpty())
            p->start(program, argumenty);
        else
            p->start(przed.first(), przed.mid(1) + QStringList{program} + argumenty);
        EXPECT_TRUE(p->waitForStarted(10000));
        procesy_.push_back(std::move(p));
        return *procesy_.back();
    }

    // Runs the program to its end; its exit code, or -1 when it did not end within the bound (which
    // only guards against a hang).
    int wykonaj(const QString& program, const QStringList& argumenty, const QStringList& przed = {},
                const QProcessEnvironment& env = {}) {
        QProcess& p = uruchom(program, argumenty, przed, env);
        if (!p.waitForFinished(180000)) return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The system log of the program folder.
    QString raport() const {
        QFile f(sciezka(QStringLiteral("RaportSystem.txt")));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
    }

    QTemporaryDir tmp_;
    std::vector<std::unique_ptr<QProcess>> procesy_;
};
