// The shared writers on a real full file system: a settings file and a file with its checksum keep
// their old bytes and say why; the page merge loses neither the old nor the new pages.

#include "kluczstron.h"
#include "pelnydysk.h"
#include "pisarzenapelnymdysku.h"
#include "plikini.h"
#include "tymczasowyfolder.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ZapisyNaPelnymDysku : public ::testing::Test {
protected:
    void SetUp() override {
        const QString brak = PelnyDysk::niedostepny();
        if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    }
    TymczasowyFolder folder_;
};

TEST_F(ZapisyNaPelnymDysku, UstawieniaIPlikZSumaZostajaIPodajaPowod) {
    // Kerrowin.ini as a plant has it: the alarm switches on, a few hundred bytes of other keys.
    QByteArray kerrowin = "[Parametry]\r\nWysylacPocztaAlarmy=1\r\nWysylacGSM=1\r\n";
    for (int i = 0; kerrowin.size() < 1480; ++i) kerrowin += "Klucz" + QByteArray::number(i) + "=wartosc\r\n";
    folder_.zapisz("Kerrowin.ini", kerrowin);
    folder_.zapisz("SENDBUF/00000012_GSM.roz", QByteArray(300, 'g'));
    const QList<PisarzeNaPelnymDysku::Pisarz> pisarze = {
        {"PlikIni", "Kerrowin.ini",
         [](const QString&) {
             PlikIni ini(QStringLiteral("Kerrowin.ini"));
             return ini.zapiszKlucze("Parametry", {{"LastPingHourGSM", "13"}}) ? QString() : ini.bladZapisu();
         }},
        {"ZapiszPlikZCRC", "SENDBUF/00000012_GSM.roz",
         [](const QString&) {
             try {
                 ZapiszPlikZCRC(QByteArray(400, 'n'), 400, 12, QStringLiteral("SENDBUF/00000012_GSM.roz"));
             } catch (const std::runtime_error& e) {
                 return QString::fromUtf8(e.what());
             }
             return QString();
         }},
    };
    PisarzeNaPelnymDysku::sprawdz(folder_.sciezka(), pisarze);
}

// A sensor moved to a new key: its old page file is merged in front of the new one, and on a full disk
// both stay as they were, so no page is lost, and the outcome says why.
TEST_F(ZapisyNaPelnymDysku, ScalenieStronNieGubiZadnejStrony) {
    const QByteArray stare = "01 02 03\r\n04 05 06\r\n", nowe = "07 08 09\r\n";
    folder_.zapisz("data/5.txt", stare);
    folder_.zapisz("data/1005.txt", nowe);
    const QString raport = folder_.plik("wynik.txt");
    const int kod = PelnyDysk::wDziecku(folder_.plik("data"), 1024 * 1024, [&] {
        PelnyDysk::zapelnij(folder_.plik("data"));
        QFile r(raport);
        if (!r.open(QIODevice::WriteOnly)) return 1;
        r.write(PrzeniesPlikiStron(5, 1005).join('\n').toUtf8());
        return 0;
    });
    ASSERT_EQ(kod, 0);
    const QMap<QString, QByteArray> pliki = PelnyDysk::pliki(folder_.plik("data"));
    EXPECT_EQ(pliki.value("5.txt"), stare);
    EXPECT_EQ(pliki.value("1005.txt"), nowe);
    EXPECT_EQ(pliki.size(), 2) << pliki.keys().join(' ').toStdString();
    QFile r(raport);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QString wynik = QString::fromUtf8(r.readAll());
    EXPECT_TRUE(wynik.startsWith("data/5.txt -> data/1005.txt: nie dołączony: ")) << wynik.toStdString();
    EXPECT_TRUE(wynik.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << wynik.toStdString();

    // With room again the merge is whole and only then is the old file gone.
    EXPECT_EQ(PrzeniesPlikiStron(5, 1005), QStringList{"data/5.txt -> data/1005.txt: dołączony na początku"});
    EXPECT_FALSE(QFile::exists(folder_.plik("data/5.txt")));
    QFile n(folder_.plik("data/1005.txt"));
    ASSERT_TRUE(n.open(QIODevice::ReadOnly));
    EXPECT_EQ(n.readAll(), stare + nowe);
}

}  // namespace
