/*
 * Runs the writers one after another on a filled tmpfs in a forked child, then judges them in the
 * parent. Their reasons cross over in a report file, since the child's memory ends with it; the
 * folder is compared through snapshots taken before and after. False means that the machine offers
 * no such tmpfs; failed expectations still end in true.
 */
#include "pisarzenapelnymdysku.h"

#include "pelnydysk.h"

#include <QFile>
#include <QMap>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace PisarzeNaPelnymDysku {

bool sprawdz(const QString& folder, const QList<Pisarz>& pisarze) {
    if (!PelnyDysk::niedostepny().isEmpty()) return false;
    const QMap<QString, QByteArray> przed = PelnyDysk::pliki(folder);
    // Each writer's answer goes to a file outside the tmpfs, one line each.
    QTemporaryFile raport;
    EXPECT_TRUE(raport.open());
    const QString sciezkaRaportu = raport.fileName();
    qint64 zajete = 0;
    for (const QByteArray& b : przed) zajete += b.size();
    // A tmpfs charges whole pages, so the plain sum of sizes can be too small: with 4 KiB pages,
    // three 100-byte files count as 300 bytes but take 12288. The extra mebibyte leaves room for
    // that before the filler uses up the rest.
    const int wynik = PelnyDysk::wDziecku(folder, zajete + 1024 * 1024, [&] {
        PelnyDysk::zapelnij(folder);
        QFile r(sciezkaRaportu);
        if (!r.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        for (const Pisarz& p : pisarze) {
            const QString powod = p.zapisz(folder);
            r.write((p.nazwa + QLatin1Char('\t') + QString(powod).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                        .toUtf8() + '\n');
        }
        return r.flush() ? 0 : 2;
    });
    EXPECT_EQ(wynik, 0) << "the child could not mount its tmpfs or write its report";
    QMap<QString, QString> powody;
    for (const QByteArray& linia : raport.readAll().split('\n')) {
        const int tab = linia.indexOf('\t');
        // The first tab ends the name, so a writer's name must not contain one; the empty piece
        // after the last newline has no tab and is dropped.
        if (tab > 0) powody.insert(QString::fromUtf8(linia.left(tab)), QString::fromUtf8(linia.mid(tab + 1)));
    }
    const QMap<QString, QByteArray> po = PelnyDysk::pliki(folder);
    const QString brakMiejsca = QString::fromLocal8Bit(std::strerror(ENOSPC));
    for (const Pisarz& p : pisarze) {
        SCOPED_TRACE(p.nazwa.toStdString());
        EXPECT_TRUE(powody.contains(p.nazwa)) << "the writer did not return";
        EXPECT_TRUE(powody.value(p.nazwa).contains(brakMiejsca)) << "reason: " << powody.value(p.nazwa).toStdString();
        EXPECT_EQ(po.contains(p.plik), przed.contains(p.plik));
    }
    // Every file holds what it held (the writers' own included), and no temporary is left behind.
    for (auto it = przed.begin(); it != przed.end(); ++it)
        EXPECT_EQ(po.value(it.key()), it.value()) << it.key().toStdString();
    for (const QString& nazwa : po.keys())
        EXPECT_FALSE(nazwa.endsWith(QLatin1String(".tmp"))) << nazwa.toStdString();
    return true;
}

}  // namespace PisarzeNaPelnymDysku
