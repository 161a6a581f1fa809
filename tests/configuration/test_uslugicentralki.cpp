// The controller window's device services against the simulated controllers: the clock read and set
// of each family (events only for what the device took), the link test and the firmware version,
// address and speed changes that reach the device only when confirmed and refuse unknown speeds,
// resets that report what happened, the memory image kept byte for byte in a file and refused before
// any write when its size or layout is not the family's, and the Klempos sensor synchronisation.

#include "stanowiskocentralki.h"

#include "dmbazy.h"
#include "komunikatniemodalny.h"
#include "obszarycentralki.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

using Uslugi = StanowiskoCentralki;

// Byte i is (i * 37 + ziarno) & 0xFF, so a block has no long runs of one value and two seeds give
// different blocks. With ziarno 5 it starts 5, 42, 79, and byte 7 wraps from 264 to 8.
QByteArray Wzor(int n, int ziarno) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char((i * 37 + ziarno) & 0xFF));
    return b;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare the
// size or the whole content to notice a missing one.
QByteArray Plik(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- clock ----

struct ZegarTypu {
    int typ;
    int adres;
    // Run for one row just before its window opens; it puts the simulated device at the row's
    // address and, where needed, sets the device's clock.
    std::function<void(Uslugi&)> przygotuj;
    QDateTime oczekiwany;
};

TEST_F(Uslugi, OdczytCzasuKazdejRodziny) {
    // Rows that leave the device's clock alone expect 10 June 2024, 8:30. Types 4 and 7 set a
    // different time first, which shows that the value comes from the device and not from a common
    // default.
    const QList<ZegarTypu> tabela = {
        {1, 1, [](Uslugi& u) { u.radio->dodaj(1); }, QDateTime(QDate(2024, 6, 10), QTime(8, 30, 0))},
        {2, 5, [](Uslugi& u) { u.klempos->dodaj(5); }, QDateTime(QDate(2024, 6, 10), QTime(8, 30, 0))},
        {4, 9,
         [](Uslugi& u) {
             u.krd->dodaj(9);
             u.krd->zmien(9, [](devsim::RejestratorKRD& r) { devsim::ModelKRD::UstawZegar(r, 2025, 3, 4, 5, 6, 7); });
         },
         QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7))},
        {5, 21, [](Uslugi& u) { u.rej->dodaj(21, devsim::RodzajRejestratora::FEROX02); },
         QDateTime(QDate(2024, 6, 10), QTime(8, 30, 0))},
        {7, 12,
         [](Uslugi& u) {
             u.przew->dodaj(12, devsim::RodzajPrzewodowy::RNQ020);
             u.przew->zmien(12, [](devsim::UrzadzeniePrzewodowe& d) {
                 // Registers 32 to 37 hold the two-digit year, month, day, hour, minute and
                 // second, one value each: 26, 2, 28, 23, 59, 58 is read as 2026-02-28 23:59:58.
                 const uint16_t r[6] = {26, 2, 28, 23, 59, 58};
                 for (int i = 0; i < 6; ++i) d.rejestry[32 + i] = r[i];
             });
         },
         QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58))},
    };
    for (const ZegarTypu& z : tabela) {
        SCOPED_TRACE(z.typ);
        z.przygotuj(*this);
        // All rows of the table share one database, so each type gets its own controller number,
        // for example 107 for type 7.
        centralka(100 + z.typ, z.typ, z.adres);
        auto o = okno(100 + z.typ);
        o->RxSpinEditadres->setValue(z.adres);
        o->OdczytajCzasCentralki();
        EXPECT_TRUE(o->jestOdczytanyCzascentr);
        EXPECT_EQ(o->CzasCentralki, z.oczekiwany);
        // A pause still open here would mean that the read returned without ending it.
        EXPECT_EQ(trwaWstrzymanie, 0);
    }
    // One pause for each clock read, however many requests that read needed.
    EXPECT_EQ(wstrzymania, tabela.size());
}

TEST_F(Uslugi, ZegarRNQBezDatyPokazujeKropke) {
    przew->dodaj(12, devsim::RodzajPrzewodowy::RNQ020);
    przew->zmien(12, [](devsim::UrzadzeniePrzewodowe& d) {
        // Month 13 makes no valid date although the device does answer. The read must then leave
        // the flag false and put "." in the label; the "x" set below proves that the label was
        // really written.
        const uint16_t r[6] = {26, 13, 1, 0, 0, 0};
        for (int i = 0; i < 6; ++i) d.rejestry[32 + i] = r[i];
    });
    centralka(7, 7, 12);
    auto o = okno(7);
    o->LabelCzasCentralki->setText("x");
    o->OdczytajCzasCentralki();
    EXPECT_FALSE(o->jestOdczytanyCzascentr);
    EXPECT_EQ(o->LabelCzasCentralki->text(), ".");
}

TEST_F(Uslugi, UstawienieCzasuTrafiaDoUrzadzeniaIZapisujeZdarzenie) {
    sql("update centralki set roznica_czasu = 1");
    przew->dodaj(12, devsim::RodzajPrzewodowy::RNQ020);
    centralka(7, 7, 12, QStringLiteral("Pompownia"));
    // Set to 1 after the row exists, so the 0 expected below can only come from the successful
    // clock write.
    sql("update centralki set roznica_czasu = 1 where nr_centralki = 7");
    // Month to second run 5, 4, 3, 2, 1, all different, so any two fields swapped on the way to
    // the registers would show in the comparison.
    Zegar::ustaw(QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
    auto o = okno(7);
    o->ZapiszCzasCentralki();
    const auto r = przew->stan(12).rejestry;
    EXPECT_EQ((std::vector<uint16_t>(r.begin() + 32, r.begin() + 38)), (std::vector<uint16_t>{26, 5, 4, 3, 2, 1}));
    EXPECT_EQ(zdarzenia(), QStringList{"5/Pompownia/3"});
    EXPECT_EQ(wiersze("select roznica_czasu from centralki"), QStringList{"0"});
    // The window takes over the time it has just set, without a separate OdczytajCzasCentralki
    // call in the test.
    EXPECT_EQ(o->CzasCentralki, QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));

    klempos->dodaj(5);
    centralka(2, 2, 5, QStringLiteral("K"));
    okno(2)->ZapiszCzasCentralki();
    // For this family the test checks only that a clock write arrived, not the bytes it carried.
    EXPECT_FALSE(klempos->stan(5).zapisanyZegar.isEmpty());
}

TEST_F(Uslugi, NieudaneUstawienieCzasuMowiOTymIBezZdarzenia) {
    // No simulated device is added for this controller, and milczy() below keeps the line silent,
    // so the write cannot be confirmed. The failure must give one message, no event and no valid
    // clock.
    centralka(2, 2, 5, QStringLiteral("K"));
    auto o = okno(2);
    milczy();
    o->ZapiszCzasCentralki();
    EXPECT_EQ(komunikaty_, QStringList{"Nie udało się ustawić czasu w centralce"});
    EXPECT_TRUE(zdarzenia().isEmpty());
    EXPECT_FALSE(o->jestOdczytanyCzascentr);
}

// ---- link test and version ----

TEST_F(Uslugi, TestKomunikacjiIWersja) {
    klempos->dodaj(5);
    centralka(2, 2, 5);
    auto o = okno(2);
    o->SpeedButton6Click();
    o->SpeedButton13Click();
    // Two clicks but a single message: the link test reports in a message, while the version read
    // shows its result only in Label11.
    EXPECT_EQ(komunikaty_, QStringList{"Komunikacja z centralką zakończona powodzeniem"});
    EXPECT_EQ(o->Label11->text(), "2.1");
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());

    radio->dodaj(1);
    centralka(3, 1, 1);
    auto r = okno(3);
    r->SpeedButton6Click();
    EXPECT_EQ(komunikaty_.last(), "Komunikacja z centralką zakończona powodzeniem");

    komunikaty_.clear();
    centralka(4, 9, 44);
    auto cisza = okno(4);
    // A known text in the label shows that a failed version read leaves it alone instead of
    // clearing it.
    cisza->Label11->setText("bez zmian");
    milczy();
    cisza->SpeedButton6Click();
    cisza->SpeedButton13Click();
    // Again one message for two clicks: only the link test reports the silence, the version read
    // fails without a word.
    EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
    EXPECT_EQ(cisza->Label11->text(), "bez zmian");
}

TEST_F(Uslugi, TestFEROX70WymagaLiteryF) {
    rej->dodaj(23, devsim::RodzajRejestratora::FEROX70);
    centralka(10, 10, 23);
    auto o = okno(10);
    // The recorder answers both tests and only status byte 5 differs, so an answer alone is not
    // enough: with 'X' in place of 'F' the link test must report failure.
    rej->zmien(23, [](devsim::Rejestrator& r) { r.status[5] = 'F'; });
    o->SpeedButton6Click();
    rej->zmien(23, [](devsim::Rejestrator& r) { r.status[5] = 'X'; });
    o->SpeedButton6Click();
    EXPECT_EQ(komunikaty_, (QStringList{"Komunikacja z centralką zakończona powodzeniem", "UWAGA! Brak komunkacji z centralką"}));
}

// ---- address and speed ----

TEST_F(Uslugi, ZmianaAdresuQVDLWUrzadzeniuPoPotwierdzeniu) {
    rej->dodaj(30, devsim::RodzajRejestratora::QVDL);
    centralka(1, 0, 30);
    auto o = okno(1);
    // The new address is 43. The device's setup block holds it in two bytes, high byte first,
    // hence 0 in setup[5] and 43 in setup[6] below.
    o->RxSpinEditadres->setValue(300 - 257);
    o->RxSpinEditadresChange();
    EXPECT_EQ(komunikaty_, (QStringList{"Czy zmienić adres w urządzeniu?", "Zmiana adresu w urządzeniu zakończona"}));
    EXPECT_EQ(o->AdresRS485, 43);
    const QByteArray setup = rej->stan(30).setup;
    EXPECT_EQ(static_cast<uint8_t>(setup[5]), 0);
    EXPECT_EQ(static_cast<uint8_t>(setup[6]), 43);

    // Declined: only the window's address changes, nothing is sent.
    odpowiedz_ = OdpowiedzNie;
    const size_t wyslane = sim.odebrane().size();
    o->RxSpinEditadres->setValue(44);
    o->RxSpinEditadresChange();
    EXPECT_EQ(o->AdresRS485, 44);
    EXPECT_EQ(sim.odebrane().size(), wyslane);
}

TEST_F(Uslugi, NieudanaZmianaAdresuWracaDoPoprzedniego) {
    centralka(1, 9, 30);
    auto o = okno(1);
    milczy();
    o->RxSpinEditadres->setValue(31);
    o->RxSpinEditadresChange();
    EXPECT_EQ(komunikaty_.last(), "UWAGA! Nie udało się zmienić adresu w urządzeniu");
    // After a failed change both the field and AdresRS485 go back to 30. Keeping 31 would make the
    // window talk to an address the device never took.
    EXPECT_EQ(o->RxSpinEditadres->value(), 30);
    EXPECT_EQ(o->AdresRS485, 30);
}

TEST_F(Uslugi, PredkoscBezKoduJestOdrzucana) {
    rej->dodaj(30, devsim::RodzajRejestratora::QVDL);
    centralka(1, 0, 30);
    auto o = okno(1);
    // Changing the index is enough to start the speed change. The refusal comes before any
    // question or request, and putting the list back to 9600 must not raise a second message.
    o->ComboBox2->setCurrentIndex(5);  // 4800
    EXPECT_EQ(komunikaty_, QStringList{"Centralka nie obsługuje tej prędkości transmisji"});
    EXPECT_EQ(o->ComboBox2->currentText(), "9600");
    EXPECT_TRUE(sim.odebrane().empty());

    komunikaty_.clear();
    o->ComboBox2->setCurrentIndex(12);  // 115200, code 4
    EXPECT_EQ(komunikaty_.last(), "Zmiana prędkość transmisji w urządzeniu zakończona");
    // PredkoscTR keeps the index in the list, 12, while the device gets its own code, 4, in
    // setup[7] and setup[8], high byte first. The two numbers must not be mixed up.
    EXPECT_EQ(o->PredkoscTR, 12);
    const QByteArray setup = rej->stan(30).setup;
    EXPECT_EQ(static_cast<uint8_t>(setup[7]), 0);
    EXPECT_EQ(static_cast<uint8_t>(setup[8]), 4);
}

// ---- reset ----

TEST_F(Uslugi, ResetKlemposCzysciStronyTylkoPoUdanym) {
    klempos->dodaj(5);
    centralka(2, 2, 5, QStringLiteral("Klempos"));
    czujnik(21, 2, 1);
    // The page row that the reset has to remove carries 2, the controller's number, in
    // nr_czujnika, not the number 21 of the sensor added above.
    sql("insert into strony (nr_czujnika, nr_strony, czas_od) values (2, 7, :c)", {{"c", teraz}});
    auto o = okno(2);
    milczy();
    o->SpeedButton5Click();
    EXPECT_EQ(komunikaty_.last(), "Błąd przy resetowaniu centralki");
    EXPECT_TRUE(zdarzenia().isEmpty());
    // A reset that was not confirmed must keep the stored pages, as the controller may still hold
    // its memory.
    EXPECT_EQ(wiersze("select count(*) from strony where nr_czujnika = 2"), QStringList{"1"});

    // A count of 0 leaves no further replies altered, which ends the silence; the longer time-out
    // below then gives the device room to answer.
    sim.nastepneOdpowiedzi(0, [](devsim::Odpowiedz&) {});
    Ustawienia().timeoutStand = 1000;
    // The counter is compared with its value from before the click, so only this reset is
    // measured.
    const int przed = klempos->stan(5).ileKasowan;
    o->SpeedButton5Click();
    EXPECT_EQ(komunikaty_.last(), "Centralka została zresetowana");
    EXPECT_EQ(klempos->stan(5).ileKasowan, przed + 1);
    EXPECT_EQ(zdarzenia(), QStringList{"3/Klempos/3"});
    EXPECT_EQ(wiersze("select count(*) from strony where nr_czujnika = 2"), QStringList{"0"});
}

TEST_F(Uslugi, ResetBezPoleceniaMowiOTymINicNieZapisuje) {
    centralka(10, 10, 23);
    auto o = okno(10);
    // This type is turned down before anything is sent, which is why the test needs no simulated
    // device.
    o->SpeedButton5Click();
    EXPECT_EQ(komunikaty_.last(), "Ta centralka nie ma polecenia resetu.");
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_TRUE(zdarzenia().isEmpty());
}

// ---- memory image files ----

TEST_F(Uslugi, PlikObszarowZachowujeKazdyBajt) {
    QTemporaryDir dir;
    const QString plik = dir.filePath("a.mzg");
    QByteArray o0;
    for (int i = 0; i < 512; ++i) o0.append(char(i & 0xFF));
    // Blocks made only of CR or only of LF would be changed or split by any text-mode or
    // line-based handling; they must come back whole because blocks are cut by length.
    const QByteArray o1 = QByteArray(512, '\r'), o2 = QByteArray(512, '\n'), o3 = Wzor(512, 5);
    ASSERT_TRUE(ZapiszObszaryCentralki(plik, o0, o1, o2, o3));
    // Each of the four blocks is followed by CR LF: 4 * (512 + 2) = 2056.
    EXPECT_EQ(Plik(plik).size(), 2056);
    QByteArray w[4];
    ASSERT_TRUE(WczytajObszaryCentralki(plik, w[0], w[1], w[2], w[3], 512));
    EXPECT_EQ(w[0], o0);
    EXPECT_EQ(w[1], o1);
    EXPECT_EQ(w[2], o2);
    EXPECT_EQ(w[3], o3);
    // The same bytes read as a Klempos image: wrong size, refused.
    EXPECT_FALSE(WczytajObszaryCentralki(plik, w[0], w[1], w[2], w[3], 88));
    // w[0] still held the block from the good read, so an empty array proves that a refusal clears
    // the output and leaves no old data to be sent by mistake.
    EXPECT_TRUE(w[0].isEmpty());

    // Right size, wrong line ends: refused.
    QByteArray zle = Plik(plik);
    // Offset 512 is the CR right after the first block. The size stays 2056, so only the check of
    // the line ends can refuse this file.
    zle[512] = 'x';
    QFile f(dir.filePath("b.mzg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zle);
    f.close();
    EXPECT_FALSE(WczytajObszaryCentralki(f.fileName(), w[0], w[1], w[2], w[3], 512));
}

TEST_F(Uslugi, ObrazPamieciRadiaZapisanyIPrzywroconyBajtWBajt) {
    QTemporaryDir dir;
    const QString plik = dir.filePath("radio.mzg");
    radio->dodaj(1);
    // Seeds 0, 11, 22 and 33 make the four areas differ, so areas written or restored in the wrong
    // order would be noticed.
    radio->zmien(1, [](devsim::StanRadio& s) {
        for (int i = 0; i < 4; ++i) s.obszary[i] = Wzor(512, i * 11);
    });
    centralka(3, 1, 1, QStringLiteral("Radio"));
    auto o = okno(3);
    // These two functions supply the file names in place of a choice by the user; both return the
    // same path, so the restore reads the image just saved.
    UslugiKonfCentralki::PlikDoZapisu = [&] { return plik; };
    UslugiKonfCentralki::PlikDoOdczytu = [&] { return plik; };
    o->SpeedButton3Click();
    EXPECT_EQ(komunikaty_.last(), "Konfiguracja centralki została zapisana");
    QByteArray oczekiwany;
    for (int i = 0; i < 4; ++i) oczekiwany += Wzor(512, i * 11) + "\r\n";
    EXPECT_EQ(Plik(plik), oczekiwany);

    radio->zmien(1, [](devsim::StanRadio& s) {
        // The areas are blanked so that the match after the restore can only come from the file.
        for (auto& b : s.obszary) b = QByteArray(512, '\0');
    });
    o->SpeedButton4Click();
    EXPECT_EQ(komunikaty_.last(), "Konfiguracja została wprowadzona do centralki");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(radio->stan(1).obszary[i], Wzor(512, i * 11)) << i;
    // Only the restore leaves an event; saving the image to a file adds none.
    EXPECT_EQ(zdarzenia(), QStringList{"4/Radio/3"});
}

TEST_F(Uslugi, ObrazKlemposNieTrafiaDoRadia) {
    QTemporaryDir dir;
    const QString plik = dir.filePath("klempos.mzg");
    klempos->dodaj(5);
    klempos->zmien(5, [](devsim::StanKlempos& s) {
        for (int i = 0; i < 4; ++i) s.obszary[i] = Wzor(88, i);
    });
    centralka(2, 2, 5);
    UslugiKonfCentralki::PlikDoZapisu = [&] { return plik; };
    UslugiKonfCentralki::PlikDoOdczytu = [&] { return plik; };
    okno(2)->SpeedButton3Click();
    // Four areas of 88 bytes, each with CR LF: 4 * 90 = 360, against the 2056 of a radio image.
    EXPECT_EQ(Plik(plik).size(), 360);

    centralka(3, 1, 1);
    auto r = okno(3);
    // Counted after the window is open, so that requests sent on opening would not be mistaken for
    // a write. The count must not move: the size is checked before the first request.
    const size_t wyslane = sim.odebrane().size();
    r->SpeedButton4Click();
    EXPECT_EQ(komunikaty_.last(), "Brak zapisanej konfiguracji czujnika");
    EXPECT_EQ(sim.odebrane().size(), wyslane);
    EXPECT_TRUE(zdarzenia().isEmpty());
}

// ---- Klempos synchronisation ----

QByteArray Wpis(int nr, int adres) {
    QByteArray w;
    // An entry has 11 bytes: the sensor number low byte first, 0x26, seven filler bytes and the
    // address. Number 300 (0x012C) starts with 2C 01.
    w.append(char(nr & 0xFF)).append(char(nr >> 8)).append('\x26').append(QByteArray(7, '\x01')).append(char(adres));
    return w;
}

TEST_F(Uslugi, SynchronizacjaKlemposTworzyIAktywujeCzujnikiZTabeli) {
    klempos->dodaj(5);
    klempos->zmien(5, [](devsim::StanKlempos& s) {
        QByteArray t = Wpis(300, 1) + Wpis(301, 2) + QByteArray(11, '\0');
        // The table fills the four areas of 88 bytes, 352 in all. Each area takes exactly 8
        // entries of 11 bytes, so no entry crosses from one area to the next.
        t = t.leftJustified(352, '\0');
        for (int i = 0; i < 4; ++i) s.obszary[i] = t.mid(i * 88, 88);
        s.wersja = "1.5";  // old addressing
    });
    centralka(2, 2, 5);
    czujnik(21, 2, 300);  // known by its serial number as slot
    czujnik(22, 2, 999);  // not in the controller any more
    auto o = okno(2);
    o->btnszczegolyClick();
    // Sensor 300 keeps its row and gets address 1, sensor 301 is created with address 2, and 999,
    // no longer in the table, is switched off but not deleted.
    EXPECT_EQ(wiersze("select nr_w_centralce, aktywny, adresrs485, typ_czujnika from czujniki where nr_centralki = 2 "
                      "order by nr_w_centralce"),
              (QStringList{"300/1/1/7", "301/1/2/7", "999/0//7"}));
    EXPECT_EQ(wiersze("select nazwa, numer_seryjny from czujniki where nr_w_centralce = 301"), QStringList{"Czujnik 301/301"});
    // The sensor list is refreshed once, for controller 2, not once for each changed sensor.
    EXPECT_EQ(listyCzujnikow, QList<int>{2});
    EXPECT_TRUE(o->byloWyszukiwanie);
}

TEST_F(Uslugi, PamiecKlemposBezWpisowWylaczaWszystkie) {
    klempos->dodaj(5);
    klempos->zmien(5, [](devsim::StanKlempos& s) {
        // The memory is not blank, but it has no entry of the form Wpis builds, as 0x26 occurs
        // nowhere. Both sensors are then switched off and their rows stay.
        for (int i = 0; i < 4; ++i) s.obszary[i] = QByteArray(88, '\x11');
    });
    centralka(2, 2, 5);
    czujnik(21, 2, 1);
    czujnik(22, 2, 2);
    okno(2)->btnszczegolyClick();
    EXPECT_EQ(wiersze("select nr_czujnika, aktywny from czujniki order by 1"), (QStringList{"21/0", "22/0"}));
}

}  // namespace
