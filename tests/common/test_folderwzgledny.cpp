// A program folder given as a relative PAVONA_HOME, taken against the folder the program was started
// from: the folder is fixed absolute at the first look and stays so when the working folder changes,
// and a program started beside it gets that absolute folder as its PAVONA_HOME and working folder (a
// stand-in sibling notes both). The assembled program's alarm e-mail through the sender it starts:
// tests/program/test_alarmprzezprzekaznik.cpp.

#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "folderprogramu.h"
#include "programypomocnicze.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {
class FolderWzgledny : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        baza_ = QFileInfo(tmp_.path()).canonicalFilePath();
        dom_ = baza_ + "/wD";
        ASSERT_TRUE(QDir().mkpath(dom_ + "/EMAIL_SENDER"));
        ASSERT_TRUE(QDir().mkpath(baza_ + "/inny"));
        poprzedniFolder_ = QDir::currentPath();
        bylaZmienna_ = qEnvironmentVariableIsSet("PAVONA_HOME");
        poprzedniaZmienna_ = qgetenv("PAVONA_HOME");
        FolderProgramu::ustaw(QString());
        ASSERT_TRUE(QDir::setCurrent(baza_));
        qputenv("PAVONA_HOME", "wD");
    }
    void TearDown() override {
        for (qint64 pid : pidy_)
            if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
        QDir::setCurrent(poprzedniFolder_);
        if (bylaZmienna_)
            qputenv("PAVONA_HOME", poprzedniaZmienna_);
        else
            qunsetenv("PAVONA_HOME");
        FolderProgramu::ustaw(QString());
    }
    static void zapisz(const QString& sciezka, const QByteArray& tresc) {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QTemporaryDir tmp_;
    QString baza_, dom_, poprzedniFolder_;
    bool bylaZmienna_ = false;
    QByteArray poprzedniaZmienna_;
    QList<qint64> pidy_;
};
}  // namespace

TEST_F(FolderWzgledny, EveryStartedProgramGetsTheAbsoluteFolder) {
    EXPECT_EQ(FolderProgramu::sciezka(), dom_);
    // Fixed once: a later change of the working folder does not move it.
    ASSERT_TRUE(QDir::setCurrent(baza_ + "/inny"));
    EXPECT_EQ(FolderProgramu::sciezka(), dom_);

    // A sibling notes what it was started with.
    ASSERT_NO_FATAL_FAILURE(zapisz(dom_ + "/mendwell", "#!/bin/sh\nprintf '%s|%s' \"$PAVONA_HOME\" \"$(pwd -P)\" > \"$0.tmp\"\n"
                                                       "mv \"$0.tmp\" \"$0.txt\"\n"));
    qint64 pid = 0;
    QString powod;
    ASSERT_TRUE(ProgramyPomocnicze::Uruchom("Mendwell.exe", {"A"}, &pid, &powod)) << powod.toStdString();
    pidy_ << pid;
    ASSERT_TRUE(czekajAz([&] { return QFileInfo::exists(dom_ + "/mendwell.txt"); }, CzasOdpowiedzi(10000)));
    QFile zapis(dom_ + "/mendwell.txt");
    ASSERT_TRUE(zapis.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(zapis.readAll()), dom_ + "|" + dom_);
}
