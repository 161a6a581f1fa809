#pragma once
// Shared fixture of the database tests: a temporary program folder per test and helpers that create
// the shipped databases in it (embedded mode, the system's private Firebird root).

#include "folderprogramu.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "wierszebazy.h"
#include "wzorzecbazy.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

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

    // A new shipped main database, left open on `baza`: a copy of the database the script makes,
    // which is made once per build.
    void utworzGlowna(PolaczenieBazy& baza, const QString& nazwa = QStringLiteral("DATAnew.gdb")) {
        if (!WzorzecBazy::kopiuj(QLatin1String(Schemat::NazwaBazyGlownej), Schemat::skryptBazyGlownej(), false, sciezka(nazwa)))
            throw std::runtime_error("cannot copy the template of the main database");
        baza.otworz(polaczenie(nazwa));
    }

    // A checked main database (the schema check already run) copied into this test's folder: the
    // check runs once per build on a template.
    void kopiujSprawdzonaBaze(const QString& nazwa = QStringLiteral("DATAnew.gdb")) {
        ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(Schemat::NazwaBazyGlownej), Schemat::skryptBazyGlownej(), true, sciezka(nazwa)));
    }

    // The first value of a one-row select, or a null QVariant when there is no row.
    static QVariant wartosc(PolaczenieBazy& baza, const QString& sql) {
        ZapytanieBazy q(baza.przegladanie(), sql);
        q.otworz();
        return q.eof() ? QVariant() : q.pole(0);
    }

    QTemporaryDir folder_;
};

// Structure of every user table: "COL CODE,..." per table. Codes: I integer, TS timestamp, D the
// domain TYP_ODCZYTY, Vn varchar(n) in UNICODE_FSS, B text blob in UNICODE_FSS, F float, BI bigint;
// "!" NOT NULL.
QMap<QString, QString> kolumnyBazy(PolaczenieBazy& baza);

// Primary keys: "NAME(COL,COL)" per table.
QMap<QString, QString> kluczeBazy(PolaczenieBazy& baza);

// Indexes that are not those of a constraint: "NAME(COL,COL)" with " DESC" for a descending one.
QStringList indeksyBazy(PolaczenieBazy& baza);
