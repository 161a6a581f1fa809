// A database from before the page key, upgraded at start: the radio and ZigBit pages kept under the
// sensor's position move under controller and position with their page files (renamed, or put in
// front of a file the new program wrote already), once; the re-import thread and chronologisation
// then find them. The first controller's number is past 2147, so its key needs the wide column.

#include "bazatestowa.h"
#include "fchrono.h"
#include "kluczstron.h"
#include "komunikaty.h"
#include "rekordytestowe.h"
#include "sprawdzeniebazy.h"
#include "watekstron.h"
#include "wierszebazy.h"
#include "wspolne.h"
#include "zapisystron.h"
#include "zegar.h"

#include <QDir>
#include <QFile>

namespace {

const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));
constexpr int Radiowa = 2148, ZigBit = 7, DrugaRadiowa = 9;

QByteArray Linia(const QByteArray& b) { return BajtyNaHex(b).toUpper().toLatin1() + "\r\n"; }

class AktualizacjaKluczyStron : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            okna_ << tekst;
            return OdpowiedzNie;
        });
        PrzerwaProbkiStron() = 0;
        Zegar::ustaw(rano.addSecs(4 * 3600));
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        // The page register as the old program made it: 32-bit keys.
        baza.wykonajBezposrednio("drop table STRONY");
        baza.wykonajBezposrednio("create table STRONY (NR_CZUJNIKA INTEGER NOT NULL, NR_STRONY INTEGER NOT NULL, "
                                 "CZAS_OD TIMESTAMP, CZAS_DO TIMESTAMP, DATA_SCIAGNIECIA TIMESTAMP, "
                                 "DATA_KONCA_FLASH TIMESTAMP, CONSTRAINT PK_STRONY PRIMARY KEY (NR_CZUJNIKA, NR_STRONY))");
        for (auto [nr, typ] : {std::pair{Radiowa, 1}, std::pair{ZigBit, 8}, std::pair{DrugaRadiowa, 1}})
            baza.wykonajBezposrednio(QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, TYP_CENTRALKI, AKTYWNY) "
                                                    "values (%1, %2, 1)").arg(nr).arg(typ));
        // Sensor 1 (radio, position 4) has the lowest number at its position: the old rows and files of
        // position 4 are its; sensor 3 at the same position of another controller gets none.
        for (auto [nr, typ, centralka, pozycja] : {std::tuple{1, 5, Radiowa, 4}, std::tuple{2, 18, ZigBit, 5},
                                                    std::tuple{3, 5, DrugaRadiowa, 4}})
            baza.wykonajBezposrednio(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, "
                                                    "TYP_CZUJNIKA, PODLDOCENTRLI, AKTYWNY, COILEREJESTRACJA, NR_STRONY, "
                                                    "AKTUALNA_STRONA) values (%1, %2, %3, %4, 1, 1, 1, -2, 3)")
                                         .arg(nr).arg(centralka).arg(pozycja).arg(typ));
        baza.wykonajBezposrednio("insert into STRONY (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO) values "
                                 "(4, -1, '2024-06-10 09:00', '2024-06-10 09:00')");
        for (int n = 1; n <= 3; ++n)
            baza.wykonajBezposrednio(QStringLiteral("insert into STRONY (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO) "
                                                    "values (4, %1, '2024-06-10 0%2:00', '2024-06-10 0%2:00')")
                                         .arg(n).arg(6 + n));
        baza.wykonajBezposrednio("insert into STRONY (NR_CZUJNIKA, NR_STRONY) values (5, 2)");
        baza.wykonajBezposrednio("update MY_STRINGS set VALUE_STR = '31' where VALUE_NAME = 'DB_VERSION'");

        // The page files under the positions; the ZigBit sensor's file under its key was begun already.
        QDir(sciezka(".")).mkpath("data");
        zapisz("flash4.txt", Linia(OdpowiedzStronyRadio(7, 521, rano.addSecs(3 * 3600), 300, 3)));
        QByteArray strony;
        for (int n : {1, 2}) strony += Linia(OdpowiedzStronyRadio(10, 540, rano.addSecs(n * 3600), int16_t(100 * n), n)) + " \r\n";
        zapisz("4.txt", strony);
        zapisz("5.txt", "stara strona\r\n \r\n");
        zapisz("flash5.txt", "stary naglowek\r\n");
        zapisz("proc5.txt", "stare procesy\r\n");
        zapisz(PlikStronDanych(KluczStronCzujnika(ZigBit, 5)), "nowa strona\r\n \r\n");
        zapisz(PlikStronyFlash(KluczStronCzujnika(ZigBit, 5)), "nowy naglowek\r\n");
    }
    void TearDown() override {
        UstawHakOkien(nullptr);
        PrzerwaProbkiStron() = 10;
        Zegar::systemowy();
        baza.zamknij();
        BazaTestowa::TearDown();
    }
    void zapisz(const QString& nazwa, const QByteArray& tresc) {
        QFile f(sciezka("data/" + nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    QString plik(const QString& nazwa) {
        QFile f(sciezka(nazwa));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("(brak)");
    }
    QStringList wiersze(const QString& sql) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, sql, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    PolaczenieBazy baza;
    QStringList okna_;
};

TEST_F(AktualizacjaKluczyStron, RowsAndPageFilesMoveUnderTheKeyAndTheReadersFindThem) {
    const QString stronyRadia = plik("data/4.txt"), naglowekRadia = plik("data/flash4.txt");
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(WersjaBazy(baza), WersjaSchematu);

    const qint64 radio = KluczStronCzujnika(Radiowa, 4), zigbit = KluczStronCzujnika(ZigBit, 5);
    EXPECT_EQ(wiersze("select NR_CZUJNIKA, NR_STRONY from STRONY order by 1, 2"),
              (QStringList{"7000005/2", "2148000004/-1", "2148000004/1", "2148000004/2", "2148000004/3"}));
    // Renamed where the key had no file; a data page file the new program began gets the old pages in
    // front of its own; of two header or process files the newer stays.
    EXPECT_EQ(plik("data/" + PlikStronDanych(radio)), stronyRadia);
    EXPECT_EQ(plik("data/" + PlikStronyFlash(radio)), naglowekRadia);
    EXPECT_EQ(plik("data/" + PlikStronDanych(zigbit)), "stara strona\r\n \r\nnowa strona\r\n \r\n");
    EXPECT_EQ(plik("data/" + PlikStronyFlash(zigbit)), "nowy naglowek\r\n");
    EXPECT_EQ(plik("data/" + PlikProcesow(zigbit)), "stare procesy\r\n");
    for (const char* stary : {"4.txt", "flash4.txt", "5.txt", "flash5.txt", "proc5.txt"})
        EXPECT_FALSE(QFile::exists(sciezka(QStringLiteral("data/") + stary))) << stary;
    // The system log says what moved.
    const QString log = plik("RaportSystem.txt");
    EXPECT_TRUE(log.contains("data/4.txt -> data/2148000004.txt")) << log.toStdString();
    EXPECT_TRUE(log.contains("data/5.txt -> data/7000005.txt")) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Pliki stron")), 5) << log.toStdString();

    // Once: a check at the next start moves nothing again.
    zapisz("4.txt", "obca\r\n");
    SprawdzPoprawnoscBazy(baza);
    EXPECT_EQ(plik("data/4.txt"), "obca\r\n");
    EXPECT_EQ(plik("RaportSystem.txt"), log);

    // The re-import thread reads the header page and data page 2 of sensor 1 from the moved files; sensor
    // 3 at the same position finds no files of its own.
    {
        TStronyWatek w(polaczenie(QStringLiteral("DATAnew.gdb")));
        w.start();
        ASSERT_TRUE(w.wait(QDeadlineTimer(120000)));
    }
    EXPECT_EQ(wiersze("select NR_CZUJNIKA, NR_STRONY, AKTUALNA_STRONA from CZUJNIKI order by 1"),
              (QStringList{"1/-1/3", "2/-2/3", "3/-2/3"}));
    EXPECT_EQ(wiersze("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP from ODCZYTY order by 1, 2"),
              (QStringList{"1/08:00/20", "1/09:00/30"}));

    // Chronologisation finds the sensor's pages in the moved file.
    EXPECT_EQ(Chronologizuj(baza, 1, rano), WynikChronologizacji::Sukces);
}

}  // namespace
