#pragma once
// A temporary program folder for one test: PAVONA_HOME-like override, removed afterwards.

#include "folderprogramu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TymczasowyFolder {
public:
    TymczasowyFolder() { FolderProgramu::ustaw(dir_.path()); }
    ~TymczasowyFolder() { FolderProgramu::ustaw(QString()); }
    QString sciezka() const { return dir_.path(); }
    QString plik(const QString& nazwa) const { return dir_.path() + '/' + nazwa; }

    // Puts the file of that name (its folders made as needed) with these bytes; a test failure when
    // that cannot be done.
    void zapisz(const QString& nazwa, const QByteArray& bajty) const {
        const QString p = plik(nazwa);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).path())) << p.toStdString();
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
        ASSERT_EQ(f.write(bajty), bajty.size()) << p.toStdString();
        ASSERT_TRUE(f.flush()) << p.toStdString();
    }
    // The bytes of the file of that name; a test failure (and no bytes) when it cannot be read.
    QByteArray czytaj(const QString& nazwa) const {
        QFile f(plik(nazwa));
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << f.fileName().toStdString() << ": " << f.errorString().toStdString();
            return {};
        }
        return f.readAll();
    }

private:
    QTemporaryDir dir_;
};
