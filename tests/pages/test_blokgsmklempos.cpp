// The GSM block and the SMS text block of Klempos and VIVO - VJ controllers: decoding (empty phone
// slots, clamped hours and modes), building in place (numbers with "+48" padded to their slot, the
// untouched kind and sensor count, report mode 2 without reports), the refused numbers that a slot
// would not keep whole and the refused ninth number whose slot the settings overlap, and texts without
// Polish letters.

#include "blokgsmklempos.h"

#include <gtest/gtest.h>

namespace {

using namespace BlokGSMKlempos;

QByteArray Blok() {
    QByteArray b(Rozmiar, '\0');
    b[0] = 'K';
    b[1] = 5;
    b[Wysylac] = 1;
    b.replace(Pin, 4, "1234");
    b.replace(Centrum, 12, "+48601000111");
    b[MaxSMS] = 0x01;
    b[MaxSMS + 1] = 0x2C;
    b.replace(Telefony, 12, "+48500111222");
    b.replace(Telefony + 12, 12, "500111333   ");  // not starting with "+": no number
    b.replace(Telefony + 12 * 9, 12, "+49301234567");
    b[TrybPowiadomien] = 1;
    b[GodzinaWyslania] = 7;
    b[PoczatekZakresu] = 6;
    b[KoniecZakresu] = 22;
    b[CoIleGodzin] = 3;
    b[PowerOffInfo] = 1;
    return b;
}

EdycjaGSMKlempos Edycja(const TDaneGSMKLEMPOS& d) {
    EdycjaGSMKlempos e;
    e.wysylac = d.wysylacGSM == 1;
    e.pin = d.PIN;
    e.centrum = d.centrum;
    e.maxSMS = d.maxSMS;
    for (const QString& t : d.telefony) e.telefony << t;
    e.raporty = d.tryb_powiadomien != 2;
    e.tryb = d.tryb_powiadomien == 1 ? 1 : 0;
    e.godzina = d.godzina_wyslania;
    e.poczatek = d.poczatek_zakresu;
    e.koniec = d.koniec_zakresu;
    e.coIle = d.co_ile_godzin;
    e.powerOff = d.power_off_info == 1;
    return e;
}

}  // namespace

TEST(BlokGSMKlempos, DecodesEveryField) {
    TDaneGSMKLEMPOS d;
    DekodujDaneGSMCentralki(Blok(), d);
    EXPECT_EQ(d.typ, QStringLiteral("K"));
    EXPECT_EQ(d.ilosc_czujnikow, 5);
    EXPECT_EQ(d.wysylacGSM, 1);
    EXPECT_EQ(d.PIN, QStringLiteral("1234"));
    EXPECT_EQ(d.centrum, QStringLiteral("+48601000111"));
    EXPECT_EQ(d.maxSMS, 300);
    EXPECT_EQ(d.telefony[0], QStringLiteral("+48500111222"));
    EXPECT_EQ(d.telefony[1], QString());
    EXPECT_EQ(d.telefony[2], QString());  // 12 bytes 0
    EXPECT_EQ(d.telefony[9], QStringLiteral("+49301234567"));
    EXPECT_EQ(d.tryb_powiadomien, 1);
    EXPECT_EQ(d.godzina_wyslania, 7);
    EXPECT_EQ(d.poczatek_zakresu, 6);
    EXPECT_EQ(d.koniec_zakresu, 22);
    EXPECT_EQ(d.co_ile_godzin, 3);
    EXPECT_EQ(d.power_off_info, 1);
}

TEST(BlokGSMKlempos, OutOfRangeModeAndHoursAndShortBlocks) {
    QByteArray b = Blok();
    b[TrybPowiadomien] = 7;
    b[GodzinaWyslania] = 24;
    b[PoczatekZakresu] = char(200);
    b[KoniecZakresu] = 23;
    TDaneGSMKLEMPOS d;
    DekodujDaneGSMCentralki(b, d);
    EXPECT_EQ(d.tryb_powiadomien, 2);
    EXPECT_EQ(d.godzina_wyslania, 0);
    EXPECT_EQ(d.poczatek_zakresu, 0);
    EXPECT_EQ(d.koniec_zakresu, 23);

    // 140 bytes decode (the tenth slot short by its last byte); 139 leave the record untouched.
    TDaneGSMKLEMPOS e;
    DekodujDaneGSMCentralki(Blok().left(140), e);
    EXPECT_EQ(e.telefony[9], QStringLiteral("+4930123456"));
    TDaneGSMKLEMPOS f;
    f.maxSMS = 77;
    DekodujDaneGSMCentralki(Blok().left(139), f);
    EXPECT_EQ(f.maxSMS, 77);
    EXPECT_EQ(f.PIN, QString());
}

TEST(BlokGSMKlempos, UnchangedEditsGiveTheSameBlock) {
    const QByteArray b = Blok();
    TDaneGSMKLEMPOS d;
    DekodujDaneGSMCentralki(b, d);
    QByteArray nowy = b;
    ASSERT_TRUE(ZbudujBlokGSMKlempos(nowy, Edycja(d)));
    // Slot 2 held no number (no "+"): it is cleared to zeros.
    QByteArray oczekiwany = b;
    oczekiwany.replace(Telefony + 12, 12, QByteArray(12, '\0'));
    EXPECT_EQ(nowy.toHex(), oczekiwany.toHex());
}

// A number is stored with "+48" in front unless it begins with "+", padded to its slot; the builder
// takes only numbers that their slot keeps whole ("+" and digits, 12 characters at most), so the cut
// and the blanks of NumerGSMKlempos never reach a block.
TEST(BlokGSMKlempos, NumbersPrefixedPaddedAndCut) {
    struct Przypadek {
        const char* wpisany;
        const char* zapisany;
        OcenaNumeruGSM ocena;
    } const przypadki[] = {
        {"500111222", "+48500111222", OcenaNumeruGSM::Dobry},
        {" +4930123 ", "+4930123    ", OcenaNumeruGSM::Dobry},
        {"5", "+485        ", OcenaNumeruGSM::Dobry},
        {"+4850011122233", "+48500111222", OcenaNumeruGSM::ZaDlugi},
        {"0048600100200", "+48004860010", OcenaNumeruGSM::ZaDlugi},
        {"5001112223", "+48500111222", OcenaNumeruGSM::ZaDlugi},
        {"600 100 200", "+48600 100 2", OcenaNumeruGSM::Znaki},
        {"600 100 2", "+48600 100 2", OcenaNumeruGSM::Znaki},
        {"+48 6001002", "+48 6001002 ", OcenaNumeruGSM::Znaki},
        {"600-100-200", "+48600-100-2", OcenaNumeruGSM::Znaki},
        {"6OO100200", "+486OO100200", OcenaNumeruGSM::Znaki},
        {"+", "+           ", OcenaNumeruGSM::Znaki},
        {"++48600", "++48600     ", OcenaNumeruGSM::Znaki},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wpisany);
        EXPECT_EQ(NumerGSMKlempos(QString::fromLatin1(p.wpisany)), QByteArray(p.zapisany));
        EXPECT_EQ(OcenNumerGSMKlempos(QString::fromLatin1(p.wpisany)), p.ocena);
        const bool dobry = p.ocena == OcenaNumeruGSM::Dobry;
        // In phone line 4, and as the message centre.
        for (const bool centrum : {false, true}) {
            SCOPED_TRACE(centrum ? "centre" : "phone 4");
            EdycjaGSMKlempos e;
            e.telefony = {QString(), QString(), QString(), centrum ? QString() : QString::fromLatin1(p.wpisany)};
            e.centrum = centrum ? QString::fromLatin1(p.wpisany) : QStringLiteral("+48601000111");
            const OdmowaGSMKlempos o = SprawdzEdycjeGSMKlempos(e);
            EXPECT_EQ(o.powod, dobry ? OdmowaGSMKlempos::Brak : OdmowaGSMKlempos::Numer);
            if (!dobry) {
                EXPECT_EQ(o.telefon, centrum ? 0 : 4);
                EXPECT_EQ(o.ocena, p.ocena);
            }
            QByteArray b = Blok();
            EXPECT_EQ(ZbudujBlokGSMKlempos(b, e), dobry);
            if (!dobry) {
                EXPECT_EQ(b, Blok());
                continue;
            }
            EXPECT_EQ(b.mid(centrum ? Centrum : Telefony + 36, 12), QByteArray(p.zapisany));
            EXPECT_EQ(b.mid(Telefony, 12), QByteArray(12, '\0'));
        }
    }
    // An empty centre is written as the prefix alone; the first line that cannot be kept is named.
    EdycjaGSMKlempos e;
    e.telefony = {QStringLiteral("600100200"), QStringLiteral(" "), QStringLiteral("600 100 200"), QStringLiteral("0048600100200")};
    EXPECT_EQ(SprawdzEdycjeGSMKlempos(e).telefon, 3);
    e.telefony[2].clear();
    EXPECT_EQ(SprawdzEdycjeGSMKlempos(e).telefon, 4);
    EXPECT_EQ(SprawdzEdycjeGSMKlempos(e).ocena, OcenaNumeruGSM::ZaDlugi);
    e.telefony[3].clear();
    QByteArray b = Blok();
    ASSERT_TRUE(ZbudujBlokGSMKlempos(b, e));
    EXPECT_EQ(b.mid(Centrum, 12), QByteArray("+48         "));
    EXPECT_EQ(b.mid(Telefony, 12), QByteArray("+48600100200"));
}

TEST(BlokGSMKlempos, BuildKeepsKindAndCountAndWritesSettings) {
    EdycjaGSMKlempos e;
    e.wysylac = false;
    e.pin = QStringLiteral("98");
    e.centrum = QStringLiteral("600700800");
    e.maxSMS = 0x0203;
    e.telefony = {QStringLiteral("+48111"), QStringLiteral("   "), QStringLiteral("222")};
    e.raporty = false;
    e.tryb = 1;
    e.godzina = 5;
    e.poczatek = 8;
    e.koniec = 20;
    e.coIle = 4;
    e.powerOff = false;
    QByteArray b = Blok();
    ASSERT_TRUE(ZbudujBlokGSMKlempos(b, e));
    ASSERT_EQ(b.size(), Rozmiar);
    EXPECT_EQ(b[0], 'K');
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(b[Wysylac], 0);
    EXPECT_EQ(b.mid(Pin, 4), QByteArray("98  "));
    EXPECT_EQ(b.mid(Centrum, 12), QByteArray("+48600700800"));
    EXPECT_EQ(uint8_t(b[MaxSMS]), 2);
    EXPECT_EQ(uint8_t(b[MaxSMS + 1]), 3);
    EXPECT_EQ(b.mid(Telefony, 12), QByteArray("+48111      "));
    EXPECT_EQ(b.mid(Telefony + 12, 12), QByteArray(12, '\0'));
    EXPECT_EQ(b.mid(Telefony + 24, 12), QByteArray("+48222      "));
    EXPECT_EQ(b.mid(Telefony + 108, 12), QByteArray(12, '\0'));  // the old tenth number is gone
    EXPECT_EQ(b[TrybPowiadomien], 2);  // reports off
    EXPECT_EQ(b[GodzinaWyslania], 5);
    EXPECT_EQ(b[PoczatekZakresu], 8);
    EXPECT_EQ(b[KoniecZakresu], 20);
    EXPECT_EQ(b[CoIleGodzin], 4);
    EXPECT_EQ(b[PowerOffInfo], 0);
    e.raporty = true;
    ASSERT_TRUE(ZbudujBlokGSMKlempos(b, e));
    EXPECT_EQ(b[TrybPowiadomien], 1);

    // A short block read is padded to the full size.
    QByteArray krotki("K\x05");
    ASSERT_TRUE(ZbudujBlokGSMKlempos(krotki, e));
    EXPECT_EQ(krotki.size(), Rozmiar);
    EXPECT_EQ(krotki[0], 'K');
}

TEST(BlokGSMKlempos, NinthNumberIsRefusedAndTheBlockKept) {
    EdycjaGSMKlempos e;
    for (int i = 1; i <= 10; ++i) e.telefony << QStringLiteral("+4850000%1").arg(i, 4, 10, QLatin1Char('0'));
    QByteArray b = Blok();
    EXPECT_FALSE(ZbudujBlokGSMKlempos(b, e));
    EXPECT_EQ(b, Blok());
    // Lines 1..8 and 10 fit: the tenth slot lies past the settings.
    e.telefony[8] = QStringLiteral("  ");
    e.raporty = true;
    e.tryb = 0;
    e.godzina = 9;
    ASSERT_TRUE(ZbudujBlokGSMKlempos(b, e));
    TDaneGSMKLEMPOS d;
    DekodujDaneGSMCentralki(b, d);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.telefony[size_t(i)], e.telefony[i]);
    EXPECT_EQ(d.telefony[8], QString());
    EXPECT_EQ(d.telefony[9], QStringLiteral("+48500000010"));
    EXPECT_EQ(d.godzina_wyslania, 9);
    EXPECT_EQ(d.tryb_powiadomien, 0);
}

TEST(BlokGSMKlempos, TextsWithoutPolishLettersCutToTheirFields) {
    const QStringList teksty = {QStringLiteral("Raport dzienny"),
                                QStringLiteral("Czujnik działa"),
                                QStringLiteral("Żółć"),
                                QString(30, QLatin1Char('x')) + QStringLiteral("yz"),
                                QString(),
                                QStringLiteral("Alarm!")};
    const QByteArray b = ZbudujTekstySMSKlempos(teksty);
    ASSERT_EQ(b.size(), RozmiarTekstow);
    EXPECT_EQ(b.mid(0, 15), QByteArray("Raport dzienny\0", 15));
    EXPECT_EQ(b.mid(30, 15), QByteArray("Czujnik dziala\0", 15));
    EXPECT_EQ(b.mid(60, 5), QByteArray("Zolc\0", 5));
    EXPECT_EQ(b.mid(90, 30), QByteArray(30, 'x'));
    EXPECT_EQ(b.mid(120, 30), QByteArray(30, '\0'));
    EXPECT_EQ(b.mid(180), QByteArray(65, '\0'));
    const QStringList wstecz = DekodujTekstySMSKlempos(b);
    EXPECT_EQ(wstecz, (QStringList{QStringLiteral("Raport dzienny"), QStringLiteral("Czujnik dziala"),
                                   QStringLiteral("Zolc"), QString(30, QLatin1Char('x')), QString(),
                                   QStringLiteral("Alarm!")}));
    // A block read with its CRC behind, and a short one.
    EXPECT_EQ(DekodujTekstySMSKlempos(b + "\x12\x34").value(5), QStringLiteral("Alarm!"));
    EXPECT_EQ(DekodujTekstySMSKlempos(b.left(40)).value(1), QStringLiteral("Czujnik dz"));
    EXPECT_EQ(DekodujTekstySMSKlempos(b.left(40)).value(2), QString());
}
