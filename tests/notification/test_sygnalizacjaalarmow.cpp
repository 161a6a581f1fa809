// On-site signalling with recording stand-ins for the desktop's tiles and for sound and tray: the
// alarm count (never below 0, per tile, cleared with a destroyed tile), the sound and the balloon,
// the blinking of a sensor's tiles until its alarm ends, and the notification panel's entries.

#include "aplikacja_testowa.h"
#include "sygnalizacjaalarmow.h"
#include "tymczasowyfolder.h"
#include "widokpowiadomien.h"
#include "zegar.h"

#include <QFile>
#include <QLocale>

namespace {
// Every call from the code under test becomes one line of text in a single list, so a test can
// check the order across different kinds of call, such as a page jump before a count.
struct Kafelki : KafelkiAlarmow {
    QStringList zdarzenia;
    void migajKafelki(int nr, bool widoczne, uint32_t kolor, int faza) override {
        // The colour is padded to six hex digits, so a call for sensor 7, hidden, with 0x4b62e2
        // and phase 0 reads "miga 7 0 4b62e2 0".
        zdarzenia << QString("miga %1 %2 %3 %4").arg(nr).arg(widoczne).arg(kolor, 6, 16, QChar('0')).arg(faza);
    }
    void zatrzymajMiganie(int nr) override { zdarzenia << QString("stop %1").arg(nr); }
    void pokazStroneCzujnika(int nr) override { zdarzenia << QString("strona %1").arg(nr); }
    void liczbaAlarmow(int ile) override { zdarzenia << QString("liczba %1").arg(ile); }
    // Hands over the list and leaves it empty, so each check sees only what happened since the
    // previous call. Tests also call it just to discard set-up events.
    QStringList wez() { return std::exchange(zdarzenia, {}); }
};

struct Dzwiek : DzwiekITray {
    // Not owned: the recorder itself is handed over to the object under test, so the log lives in
    // the fixture, where the test can still read it.
    QStringList *log;
    explicit Dzwiek(QStringList* l) : log(l) {}
    void beeper() override { *log << "beep"; }
    // Keeps only the file name, so expectations do not depend on the directory.
    void odtworzPlik(const QString& s) override { *log << "plik " + QFileInfo(s).fileName(); }
    void pokazBalon(const QString& t, const QString& x) override { *log << "balon " + t + " " + x; }
    void ukryjTray() override { *log << "ukryj"; }
};

class SygnalizacjaTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ustawKafelki(&k);
        s.ustawDzwiek(std::make_unique<Dzwiek>(&dzwiek));
        // The callbacks read the fixture's flags at the moment of the call, so a test can change a
        // flag halfway through and the next step sees it.
        s.dzwiekWylaczony = [this] { return wyciszony; };
        s.aplikacjaAktywna = [this] { return aktywna; };
        s.wczytywaniePulpitu = [this] { return wczytywanie; };
        s.trybArchiwum = [] { return false; };
    }
    QStringList wezDzwiek() { return std::exchange(dzwiek, {}); }

    TymczasowyFolder folder;
    Kafelki k;
    QStringList dzwiek;
    bool wyciszony = false, aktywna = false, wczytywanie = false;
    // Declared after the recorder and the log it points to, so it is destroyed before them.
    SygnalizacjaAlarmow s;
    // Only the addresses matter, as the identity of a tile; the values are not used.
    int t1 = 0, t2 = 0;  // two tiles
};

TEST_F(SygnalizacjaTest, LicznikNigdyPonizejZeraIDzwiekZnika) {
    s.ZmienLiczbeAlarmow(&t1, 7, true);
    s.ZmienLiczbeAlarmow(&t2, 8, true);
    EXPECT_EQ(s.iloscAlarmow(), 2);
    EXPECT_TRUE(s.dzwiekAktywny());
    EXPECT_EQ(wezDzwiek(), QStringList({"beep", "balon Pavona-SOFT Alarm!!!!", "beep", "balon Pavona-SOFT Alarm!!!!"}));
    s.ZmienLiczbeAlarmow(&t1, 7, false);
    s.ZmienLiczbeAlarmow(&t2, 8, false);
    // One lowering more than there were raises: the count goes 2, 1, 0 and stays 0, yet "liczba 0"
    // is reported again.
    s.ZmienLiczbeAlarmow(&t2, 8, false);
    EXPECT_EQ(s.iloscAlarmow(), 0);
    EXPECT_FALSE(s.dzwiekAktywny());
    EXPECT_EQ(wezDzwiek().last(), "ukryj");
    EXPECT_EQ(k.wez(), QStringList({"strona 7", "liczba 1", "strona 8", "liczba 2", "liczba 1", "liczba 0", "liczba 0"}));
}

TEST_F(SygnalizacjaTest, WyciszenieIAktywnaAplikacja) {
    wyciszony = true;
    s.ZmienLiczbeAlarmow(&t1, 7, true);
    EXPECT_EQ(wezDzwiek(), QStringList({"balon Pavona-SOFT Alarm!!!!"}));
    // Muting silences the repeat tick but does not end the alarm, so the sound still counts as
    // active.
    s.TimerAlarmTimer();
    EXPECT_EQ(wezDzwiek(), QStringList());
    EXPECT_TRUE(s.dzwiekAktywny());
    wyciszony = false;
    aktywna = true;
    // With the application active the balloon is dropped and only the beep is left.
    s.ZmienLiczbeAlarmow(&t2, 8, true);
    EXPECT_EQ(wezDzwiek(), QStringList({"beep"}));
    // The repeated sound with the file beside the program.
    QFile wav(folder.plik("alarm.wav"));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    s.TimerAlarmTimer();
    EXPECT_EQ(wezDzwiek(), QStringList({"beep", "plik alarm.wav"}));
    // No page jump while a desktop loads.
    wczytywanie = true;
    k.wez();
    // The second raise for this tile still counts: one from t1 and two from t2 give 3, but no
    // "strona 8" comes first.
    s.ZmienLiczbeAlarmow(&t2, 8, true);
    EXPECT_EQ(k.wez(), QStringList({"liczba 3"}));
}

TEST_F(SygnalizacjaTest, MiganieDoKoncaAlarmu) {
    s.ZmienLiczbeAlarmow(&t1, 7, true);
    s.WlaczMiganieAlarmow(&t1, 7);
    EXPECT_TRUE(s.miganieAktywne());
    k.wez();
    // Two ticks make one full blink: visible in white with phase 1, then hidden in the second
    // colour with phase 0.
    s.TimerAlarmWizTimer();
    s.TimerAlarmWizTimer();
    EXPECT_EQ(k.wez(), QStringList({"miga 7 1 ffffff 1", "miga 7 0 4b62e2 0"}));
    // Lowering the count and ending the blinking are separate calls. The two ticks after them must
    // add no further "miga" and no second "stop 7".
    s.ZmienLiczbeAlarmow(&t1, 7, false);
    s.WlaczMiganieAlarmow(&t1, 7, false);
    s.TimerAlarmWizTimer();
    s.TimerAlarmWizTimer();
    EXPECT_EQ(k.wez(), QStringList({"liczba 0", "stop 7"}));
    EXPECT_FALSE(s.dzwiekAktywny());
}

TEST_F(SygnalizacjaTest, PrzeladowaniePulpituZabieraAlarmyKafelka) {
    s.ZmienLiczbeAlarmow(&t1, 7, true);
    s.ZmienLiczbeAlarmow(&t1, 7, true);  // two states of one tile
    s.WlaczMiganieAlarmow(&t1, 7);
    s.ZmienLiczbeAlarmow(&t2, 8, true);
    s.TimerAlarmWizTimer();
    k.wez();
    wezDzwiek();
    // Takes away both alarms held by this tile at once, so the count drops from 3 to 1 and the
    // sound goes on for t2.
    s.KafelekUsuniety(&t1);
    EXPECT_EQ(s.iloscAlarmow(), 1);
    EXPECT_TRUE(s.dzwiekAktywny());
    s.KafelekUsuniety(&t2);
    EXPECT_EQ(s.iloscAlarmow(), 0);
    EXPECT_FALSE(s.dzwiekAktywny());
    EXPECT_EQ(wezDzwiek().last(), "ukryj");
    const QStringList z = k.wez();
    EXPECT_TRUE(z.contains("stop 7")) << z.join(",").toStdString();
    // Blinking was never switched on for t2, yet removing its tile must still report a stop for
    // sensor 8.
    EXPECT_TRUE(z.contains("stop 8")) << z.join(",").toStdString();
    s.TimerAlarmWizTimer();
    EXPECT_EQ(k.wez(), QStringList());
}

TEST_F(SygnalizacjaTest, WpisyPaneluIMaileRejestratora) {
    // The e-mails contain a formatted date and time, so both locale and clock are fixed. Both
    // settings reach beyond this test, hence the reset at its end.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
    QStringList maile;
    s.mailOgolny = [&](const QString& t, const QString& b) { maile << t + "|" + b; };
    // An index outside the list gives an empty string instead of failing.
    s.tekst = [](int n) { return QStringList{"", "ALARM!", "Koniec alarmu", "Centrala - brak zasilania", "Data", "Czas"}.value(n); };
    QList<int> liczby;
    QObject::connect(&s, &SygnalizacjaAlarmow::wpisyZmienione, [&](int n) { liczby << n; });
    s.DodajPowiadomienie(3, 0, "Rejestrator: R3", "Brak komunikacji ", 1);
    s.DodajPowiadomienie(3, 0, "Rejestrator: R3", "Brak komunikacji ", 1);  // exists: nothing
    s.DodajPowiadomienie(4, 9, "Czujnik: K9", "Drzwi ", 5);                 // two entries, no e-mail
    ASSERT_EQ(s.wpisy().size(), 3);
    EXPECT_EQ(maile, QStringList({"PAVONASoft ALARM! Rejestrator: R3  2.03.2026 08:00:00|ALARM!\r\nCentrala - brak "
                                  "zasilania\r\nRejestrator: R3\r\nData: 2.03.2026\r\nCzas: 08:00:00\r\n"}));
    // Removal passes only the numbers, no texts, so the name "Rejestrator: R3" in the closing
    // e-mail has to come from the entry stored earlier.
    s.UsunPowiadomienie(3, 0, 1);
    // One call removes both entries made by the single add for 4 and 9, and the number of e-mails
    // stays at 2.
    s.UsunPowiadomienie(4, 9, 5);
    EXPECT_TRUE(s.wpisy().isEmpty());
    EXPECT_EQ(maile.size(), 2);
    EXPECT_EQ(maile[1], "PAVONASoft Koniec alarmu Rejestrator: R3  2.03.2026 08:00:00|Koniec alarmu\r\nCentrala - "
                        "brak zasilania\r\nRejestrator: R3\r\nData: 2.03.2026\r\nCzas: 08:00:00\r\n");
    EXPECT_EQ(liczby.last(), 0);
    Zegar::systemowy();
    QLocale::setDefault(QLocale::c());
}
}  // namespace

namespace {
TEST_F(SygnalizacjaTest, ListaPaneluPokazujeWpisy) {
    // Built while there are no entries, so the rows checked below can only come from the list
    // following later changes.
    WidokPowiadomien w(s);
    s.DodajPowiadomienie(0, 9, "Czujnik: K9", "Drzwi ", 5);
    s.DodajPowiadomienie(0, 9, "Czujnik: K9", "Przekroczenie temperatury 31,0", 2);
    ASSERT_EQ(w.count(), 2);
    EXPECT_EQ(w.item(1)->text(), "Czujnik: K9\nPrzekroczenie temperatury 31,0");
    EXPECT_EQ(w.item(0)->sizeHint(), QSize(228, 41));
    // Only the entry with the matching last number goes; the temperature entry, numbered 2, moves
    // up from row 1 to row 0.
    s.UsunPowiadomienie(0, 9, 5);
    ASSERT_EQ(w.count(), 1);
    EXPECT_EQ(w.item(0)->text(), "Czujnik: K9\nPrzekroczenie temperatury 31,0");
}
}  // namespace
