#pragma once
// Shared fixture of the database tests: a temporary program folder per test and helpers that create
// the shipped databases in it (embedded mode, the system's private Firebird root).

#include "folderprogramu.h"
#include "polaczeniebazy.h"
#include "schemat.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Readable texts in the failure messages of the tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class BazaTestowa : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        FolderProgramu::ustaw(folder_.path());
    }
    void TearDown() override { FolderProgramu::ustaw(QString()); }

    QString sciezka(const QString& nazwa) const { return QDir(folder_.path()).absoluteFilePath(nazwa); }
    QString polaczenie(const QString& nazwa) const { return QStringLiteral("embedded:") + sciezka(nazwa); }

    // A new shipped main database, left open on `baza`.
    void utworzGlowna(PolaczenieBazy& baza, const QString& nazwa = QStringLiteral("DATAnew.gdb")) {
        Schemat::utworzBaze(baza, polaczenie(nazwa), Schemat::skryptBazyGlownej());
    }

    // The first value of a one-row select, or a null QVariant when there is no row.
    static QVariant wartosc(PolaczenieBazy& baza, const QString& sql) {
        ZapytanieBazy q(baza.przegladanie(), sql);
        q.otworz();
        return q.eof() ? QVariant() : q.pole(0);
    }

    QTemporaryDir folder_;
};
