// The words of the alarm notifications: the replaceable texts, the alarm block of a channel, the
// list and level e-mails, the SMS keys and texts and the alarm panel's command, in a pinned locale.

#include "folderprogramu.h"
#include "tekstypowiadomien.h"
#include "tymczasowyfolder.h"
#include "wspolne.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <ostream>

// Builds the notification texts from hand-filled alarm codes and one sample sensor, then compares
// them with literal strings, so punctuation, spacing and line breaks are part of what is checked.
// Each test constructs its own text object after the fixture has set the locale and made its
// temporary folder; a replacement file has to be written before that object exists. The printer
// stands in the global namespace beside QString, where GoogleTest finds it by argument type and
// shows a failed comparison as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
// Single-digit day, month, hour, minute and second show the padding: the texts give 2.03.2026 and
// 08:05:07, so only the day goes without a leading zero.
const QDateTime T{QDate(2026, 3, 2), QTime(8, 5, 7)};

// Only the temperature and humidity vary between samples. All twelve limits differ, so a limit in
// a text shows which group it was taken from: -18 is the alarm's upper temperature, -19 the
// prealarm's, -10 the dead one's.
class TekstyTest : public ::testing::Test {
protected:
    // The expected strings have decimal commas, such as 50,0. The default locale is process-wide,
    // so it is set for each test and put to C afterwards, leaving nothing Polish for later tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    TDanePowiadomienia dane(double t, double h) {
        TDanePowiadomienia p;
        p.nr = 1;
        p.nazwa = "K1";
        p.nrWCentralce = "3";
        p.lokalizacja = "Hala";
        p.alarmTMin = -25, p.alarmTMax = -18, p.alarmHMin = 40, p.alarmHMax = 50;
        p.prealarmTMin = -24, p.prealarmTMax = -19, p.prealarmHMin = 42, p.prealarmHMax = 48;
        p.deadTMin = -30, p.deadTMax = -10, p.deadHMin = 20, p.deadHMax = 90;
        p.d.temperatura = t;
        p.d.wilg = h;
        // Every start is 07:00:00, apart from T's 08:05:07, so a text shows whether it took the
        // alarm's start or the time handed in.
        for (auto& s : p.pary) s.start = QDateTime(QDate(2026, 3, 2), QTime(7, 0, 0));
        return p;
    }
    // Made anew with each test's fixture object, so a translation file written by one test does
    // not reach another.
    TymczasowyFolder folder_;
};

TEST_F(TekstyTest, TekstyZPlikuPrzyciete) {
    QFile f(folder_.plik("emailTranslate.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A blank value (T8) leaves the built-in text, T1 loses its outer spaces, and number 30 is
    // served from the file. Number 18, absent here, keeps its default, and 0 gives an empty text.
    f.write("[Ustawienia]\r\nT8=   \r\nT1=  Uwaga  \r\nT30=dodatkowy\r\n");
    f.close();
    TekstyPowiadomien t;
    EXPECT_EQ(t.podajTekstDoMaila(8), "Temperatura - przekroczenie");
    EXPECT_EQ(t.podajTekstDoMaila(1), "Uwaga");
    EXPECT_EQ(t.podajTekstDoMaila(30), "dodatkowy");
    EXPECT_EQ(t.podajTekstDoMaila(0), "");
    EXPECT_EQ(t.podajTekstDoMaila(18), QString::fromUtf8("Aktualna wilgotność"));
}

TEST_F(TekstyTest, BlokKanalu) {
    TekstyPowiadomien t;
    struct {
        int kanal, alarm;
        double prog, pomiar;
        const char* oczekiwany;
    } przypadki[] = {
        {2, 2, 50, 55.4,
         "ALARM!\r\nWilgotność - przekroczenie\r\nALARM WILGOTNOSCI : \r\nLokalizacja: Hala\r\nData: 2.03.2026\r\n"
         "Czas: 08:05:07\r\nCzujnik: K1 (Adres:3)\r\nAktualna wilgotność: 55\r\nPróg alarmowy: 50,0\r\n"
         "Przekroczony prog gorny"},
        {2, 1, 40, 54.5, "Aktualna wilgotność: 55\r\n"},   // a half goes away from zero, as every shown number
        {4, 1, 40, 55.5, "Aktualna wilgotność: 56\r\n"},
        {1, 1, -25, -100000,
         "ALARM!\r\nCzujnik - brak pomiaru temperatury\r\nALARM TEMPERATURY : \r\nLokalizacja: Hala\r\n"
         "Data: 2.03.2026\r\nCzas: 08:05:07\r\nCzujnik: K1 (Adres:3)\r\n"},
        {5, 2, -10, -100,
         "ALARM!\r\nTemperatura - przekroczenie\r\nALARM TEMPERATURY : \r\nLokalizacja: Hala\r\nData: 2.03.2026\r\n"
         "Czas: 08:05:07\r\nCzujnik: K1 (Adres:3)\r\n"},
        {3, 1, -24, -24.5, "Aktualna temperatura: -24,5\r\nPróg alarmowy: -24,0\r\nPrzekroczony prog dolny"},
        {7, 0, 0, 0,
         "ALARM!\r\nCentrala - brak zasilania\r\n\r\nLokalizacja: Hala\r\nData: 2.03.2026\r\nCzas: 08:05:07\r\n"},
    };
    for (const auto& p : przypadki) {
        const QString b = t.DodajTekst(p.kanal, p.alarm, p.prog, p.pomiar, "K1", "Hala", T, "3");
        const QString o = QString::fromUtf8(p.oczekiwany);
        // An expected text that opens with ALARM! has to equal the whole block, which also proves
        // that no value or limit line follows, as with the reading -100000. The others need only
        // occur somewhere in it.
        EXPECT_TRUE(o.startsWith("ALARM!") ? b == o : b.contains(o)) << p.kanal << ": " << b.toStdString();
    }
}

TEST_F(TekstyTest, MailListyBlokiKolejnoINaTejSamejLinii) {
    TekstyPowiadomien t;
    TKodyAlarmow k;
    k.alarm1 = 2;
    k.alarm2 = 4;
    k.drzwi = 5;
    k.trans = 6;
    // Polish letters are stripped from the result so that plain ASCII literals match.
    const QString b = UsunPolskieZnaki(t.trescMailaListy(k, dane(-17, 55.4), T));
    // The second block continues the first one's last line; after "Drzwi" the transmission block.
    EXPECT_TRUE(b.contains("Przekroczony prog gornyALARM!\r\nWilgotnosc - przekroczenie")) << b.toStdString();
    EXPECT_TRUE(b.endsWith("Przekroczony prog gornyDrzwiALARM!\r\nCentrala - brak zasilania\r\n\r\nLokalizacja: Hala\r\n"
                           "Data: 2.03.2026\r\nCzas: 08:05:07\r\n"))
        << b.toStdString();
    // The two subjects differ only by the colon after ALARM!, present for a level and absent for
    // the list.
    EXPECT_EQ(t.tematMailaListy(dane(-17, 0), T), "PAVONASoft ALARM! K1  2.03.2026 08:05:07");
    EXPECT_EQ(t.tematMailaPoziomu(dane(-17, 0), T), "PAVONASoft ALARM!: K1  2.03.2026 08:05:07");
}

TEST_F(TekstyTest, MailPoziomuBezTemperaturyIKolejnosc) {
    TekstyPowiadomien t;
    TKodyAlarmow k;
    k.alarm1 = 1;
    k.drzwi = 5;
    k.trans = 6;
    // Without a temperature the alarm is one line: Brak, the lower limit -25,0 and the start. The
    // door has its start too, the transmission none.
    EXPECT_EQ(t.trescMailaPoziomu(k, dane(-100000, 0)),
              "Temperatura Brak   [-][-25,0]  2.03.2026 07:00:00 ,Drzwi  2.03.2026 07:00:00Transmisja");
    TKodyAlarmow d;
    d.alarm3 = 2;
    d.pre1 = 2;
    const QString b = t.trescMailaPoziomu(d, dane(-9, 0));
    EXPECT_TRUE(b.startsWith("ALARM!\r\nTemperatura - przekroczenie\r\nALARM TEMPERATURY : ")) << b.toStdString();
    EXPECT_TRUE(b.contains("Przekroczony prog gornyALARM!\r\nTemperatura - przekroczenie\r\nPREALARM TEMPERATURY : "))
        << b.toStdString();
    // The level e-mail gets no time argument; its blocks are dated with the alarm's start.
    EXPECT_TRUE(b.contains("Data: 2.03.2026\r\nCzas: 07:00:00")) << b.toStdString();
}

TEST_F(TekstyTest, SMS) {
    TekstyPowiadomien t;
    TKodyAlarmow k;
    k.alarm1 = 1;
    // The key is the sensor's name followed by four codes joined with plus signs: K1, then
    // 1+0+0+0.
    EXPECT_EQ(TekstyPowiadomien::kluczSMS(k, dane(-30, 0)), "K11+0+0+0");
    EXPECT_EQ(t.trescSMSListy(k, dane(-30.04, 0), T), "ALARM!!! K1  2.03.2026 08:05:07 : Temperatura -30,0 ,");
    TKodyAlarmow w;
    w.alarm1 = 2;
    w.alarm2 = 4;
    w.pre1 = 1;
    w.drzwi = 5;
    w.trans = 6;
    EXPECT_EQ(UsunPolskieZnaki(t.trescSMSListy(w, dane(-100000, 61), T)),
              "ALARM!!! K1  2.03.2026 08:05:07 : Temperatura Brak ,Prealarm temperatury -100000,0 ,Wilgotnosc 61,0 ,"
              "DrzwiTransmisja");
    // The level SMS adds limits and starts, and puts humidity before the temperature prealarm; the
    // list SMS has them the other way round.
    EXPECT_EQ(UsunPolskieZnaki(t.trescSMSPoziomu(w, dane(-17, 61), T)),
              "ALARM!!! K1  2.03.2026 08:05:07 : Temperatura -17,0  [+][-18,0]  2.03.2026 07:00:00 ,"
              "Wilgotnosc 61,0   [50,0]  2.03.2026 07:00:00 ,"
              "Prealarm temperatury -17,0   [-][-24,0]  2.03.2026 07:00:00 ,DrzwiTransmisja");
}

TEST_F(TekstyTest, KomendaCentraliAlarmowej) {
    EXPECT_EQ(TekstyPowiadomien::komendaCentraliAlarmowej("OUT1", 0), "OUT1");
    EXPECT_EQ(TekstyPowiadomien::komendaCentraliAlarmowej("OUT1", 60), "OUT1 1:00");
    // 90 splits into 1 and a remainder of 30; a remainder below ten is padded, so 5 gives 0:05.
    // Zero adds no time at all.
    EXPECT_EQ(TekstyPowiadomien::komendaCentraliAlarmowej("OUT1", 90), "OUT1 1:30");
    EXPECT_EQ(TekstyPowiadomien::komendaCentraliAlarmowej("OUT1", 5), "OUT1 0:05");
}

TEST_F(TekstyTest, KoniecAlarmuTransmisjiBezLiniiCzujnika) {
    TekstyPowiadomien t;
    const QStringList l = t.trescKoncaAlarmu(6, dane(-20, 50), T.addSecs(-600), T);
    EXPECT_EQ(l.join("|"), QString::fromUtf8("Koniec alarmu|TRANSMISJA  ||Lokalizacja: Hala|Data: 2.03.2026|Czas: 08:05:07|"
                                             "Data wystąpienia alarmu: 2.03.2026|Czas wystąpienia alarmu: 07:55:07"));
    // Item 6 is the sensor line that code 6 leaves out; the start date directly after it shows
    // that no reading was listed.
    const QStringList w = t.trescKoncaAlarmu(4, dane(-100000, 101), T, T);
    EXPECT_EQ(w[6], "Czujnik: K1 (Adres:3)");
    EXPECT_TRUE(w[7].startsWith(QString::fromUtf8("Data wystąpienia")));  // neither value line
}
}  // namespace
