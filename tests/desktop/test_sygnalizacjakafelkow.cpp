// The desktop's tiles wired to the on-site alarm signalling: a tile in alarm is counted, sounds,
// shows the balloon, brings its page forward and blinks the value of its alarmed channel, its panel
// entry reaches the notification panel's list; all of it stops when the alarm ends. A desktop
// reload destroys tiles in alarm: they leave the count and the sound stops.

#include "stanowiskopulpitu.h"

#include "powiadomieniaokna.h"
#include "widokpowiadomien.h"
#include "zegar.h"

namespace {
const QDate Dzien(2026, 3, 2);
QDateTime o(int g, int m, int s = 0) { return QDateTime(Dzien, QTime(g, m, s)); }

// Records what would be played or shown.
class NagranyDzwiek : public DzwiekITray {
public:
    explicit NagranyDzwiek(QStringList& zapis) : zapis_(zapis) {}
    void beeper() override { zapis_ << "beep"; }
    void odtworzPlik(const QString& sciezka) override { zapis_ << "plik " + QFileInfo(sciezka).fileName(); }
    void pokazBalon(const QString& tytul, const QString& tekst) override { zapis_ << "balon " + tytul + " " + tekst; }
    void ukryjTray() override { zapis_ << "ukryj"; }

private:
    QStringList& zapis_;
};

class SygnalizacjaKafelkow : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        zapisz(plik("alarm.wav"), "RIFF");
        AplikacjaAktywna = false;
    }
    void TearDown() override {
        powiadomienia.reset();
        StanowiskoPulpitu::TearDown();
    }
    // The window after start-up with the first reading done, the signalling on it and a tile per
    // sensor (type 5: two channels).
    TFMain& zKafelkami(const QList<int>& numery) {
        for (int nr : numery)
            czujnik(nr, QStringLiteral("S%1").arg(nr), 5,
                    QStringLiteral("OSTATNIA_T = 10, OSTATNIA_H = 50, DATA_OST_ODCZ = '2026-03-02 11:59:00'"));
        TFMain& w = uruchom();
        powiadomienia = std::make_unique<PowiadomieniaOkna>(w, *DMbazy, *dmbazy2);
        powiadomienia->sygnalizacja().ustawDzwiek(std::make_unique<NagranyDzwiek>(dzwiek));
        w.PierwszyOdczytPoUrucomieniu = false;
        Zegar::ustaw(o(12, 0));
        for (int nr : numery) w.DodajOknoCzujnika(nr, 5, QStringLiteral("S%1").arg(nr), 0, 0, false);
        return w;
    }
    static TDaneQVT odczyt(double t, double h) {
        TDaneQVT d;
        d.temperatura = t;
        d.wilg = h;
        d.czas_odczytu = Zegar::teraz();
        d.czas_trwania_alarmu = 5;
        return d;
    }
    static TCzasyAlarmow czasy(const QDateTime& t) {
        TCzasyAlarmow c;
        c.t1 = c.t2 = c.tdrz = c.ttr = c.pre1 = c.pre2 = c.t3 = c.t4 = t;
        return c;
    }
    // A reading whose channel (1 or 2) has been above its limit for 10 minutes, or a normal one.
    static void odczytaj(TFMain& w, int nr, int kanal, bool alarm) {
        w.AktualizujPoOdczycie(nr, alarm ? odczyt(kanal == 1 ? 31.5 : 10, kanal == 2 ? 96 : 50) : odczyt(10, 50),
                               alarm && kanal == 1 ? 2 : 0, alarm && kanal == 2 ? 2 : 0, 0, 0, 0, 0, czasy(o(11, 50)),
                               0, false);
    }
    // The visibility of a tile's label over four blink steps.
    QList<bool> migniecia(TFMain& w, const NapisKafelka& etykieta) {
        QList<bool> l;
        for (int i = 0; i < 4; ++i) {
            w.TimerAlarmWizTimer();
            l << etykieta.widoczny;
        }
        return l;
    }

    std::unique_ptr<PowiadomieniaOkna> powiadomienia;
    QStringList dzwiek;
};
}  // namespace

TEST_F(SygnalizacjaKafelkow, AlarmMigaIDzwieczyAzDoKonca) {
    TFMain& w = zKafelkami({1, 2});
    const auto* widok = w.PanelPowiadomienia->findChild<WidokPowiadomien*>();
    ASSERT_TRUE(widok);
    struct Przypadek {
        int kanal;  // also the sensor
        int typWpisu;
    };
    for (const Przypadek p : {Przypadek{1, 2}, Przypadek{2, 3}}) {
        SCOPED_TRACE(p.kanal);
        TOknoPodglad2* k = kafel(w, p.kanal);
        const NapisKafelka& etykieta = p.kanal == 1 ? k->FLabelTemp : k->FLabelWilg;
        const NapisKafelka& druga = p.kanal == 1 ? k->FLabelWilg : k->FLabelTemp;
        const QColor kolorPrzed = k->FLabelWilg.kolor;
        w.AktywnyPodklad = 3;
        dzwiek.clear();

        odczytaj(w, p.kanal, p.kanal, true);
        ASSERT_TRUE(p.kanal == 1 ? k->Alarm1() : k->Alarm2());
        EXPECT_EQ(powiadomienia->sygnalizacja().iloscAlarmow(), 1);
        EXPECT_EQ(w.iloscAlarmow, 1);
        EXPECT_EQ(dzwiek, QStringList({"beep", "balon Pavona-SOFT Alarm!!!!"}));
        EXPECT_EQ(w.AktywnyPodklad, 1);  // the page holding the tile
        EXPECT_TRUE(w.TimerAlarm->isActive());
        EXPECT_TRUE(w.TimerAlarmWiz->isActive());
        // The panel's list shows the intake's entry.
        EXPECT_EQ(widok->count(), 1);
        ASSERT_EQ(powiadomienia->sygnalizacja().wpisy().size(), 1);
        EXPECT_EQ(powiadomienia->sygnalizacja().wpisy()[0].id_czujnika, p.kanal);
        EXPECT_EQ(powiadomienia->sygnalizacja().wpisy()[0].typ_alarmu, p.typWpisu);

        // The alarmed channel's value blinks, the other stays; channel 2 takes the alarm colour.
        EXPECT_EQ(migniecia(w, etykieta), QList<bool>({true, false, true, false}));
        EXPECT_TRUE(druga.widoczny);
        if (p.kanal == 2) {
            EXPECT_EQ(k->FLabelWilg.kolor, QColor(226, 98, 75));
        }
        // The sound repeats with the file.
        dzwiek.clear();
        w.TimerAlarmTimer();
        EXPECT_EQ(dzwiek, QStringList({"beep", "plik alarm.wav"}));
        EXPECT_TRUE(w.TimerAlarm->isActive());

        // Back inside the limits.
        dzwiek.clear();
        odczytaj(w, p.kanal, p.kanal, false);
        EXPECT_EQ(powiadomienia->sygnalizacja().iloscAlarmow(), 0);
        EXPECT_EQ(w.iloscAlarmow, 0);
        EXPECT_FALSE(w.TimerAlarm->isActive());
        EXPECT_EQ(dzwiek, QStringList({"ukryj"}));
        EXPECT_EQ(widok->count(), 0);
        EXPECT_EQ(migniecia(w, etykieta), QList<bool>({true, true, true, true}));
        EXPECT_EQ(k->FLabelWilg.kolor, kolorPrzed);
    }
}

TEST_F(SygnalizacjaKafelkow, DwaKafleMigaTylkoTenWAlarmie) {
    TFMain& w = zKafelkami({1, 2});
    odczytaj(w, 1, 1, true);
    odczytaj(w, 2, 1, false);
    EXPECT_EQ(migniecia(w, kafel(w, 1)->FLabelTemp), QList<bool>({true, false, true, false}));
    EXPECT_EQ(migniecia(w, kafel(w, 2)->FLabelTemp), QList<bool>({true, true, true, true}));
    odczytaj(w, 2, 1, true);
    odczytaj(w, 1, 1, false);
    EXPECT_EQ(w.iloscAlarmow, 1);
    EXPECT_TRUE(w.TimerAlarm->isActive());
    EXPECT_EQ(migniecia(w, kafel(w, 1)->FLabelTemp), QList<bool>({true, true, true, true}));
    EXPECT_EQ(migniecia(w, kafel(w, 2)->FLabelTemp), QList<bool>({true, false, true, false}));
}

TEST_F(SygnalizacjaKafelkow, PrzeladowaniePulpituZabieraAlarmyKafli) {
    TFMain& w = zKafelkami({1, 2});
    odczytaj(w, 1, 1, true);
    odczytaj(w, 2, 2, true);
    ASSERT_EQ(w.iloscAlarmow, 2);
    w.ZapiszPanel(plik("pulpit.qvp"));

    // One tile removed from the desktop: the other alarm still sounds.
    w.UsunOknoCzujnika(kafel(w, 1));
    EXPECT_EQ(powiadomienia->sygnalizacja().iloscAlarmow(), 1);
    EXPECT_TRUE(w.TimerAlarm->isActive());

    // The reload destroys the page's tiles while in alarm; the new ones are filled from the stored
    // state, which holds no alarm.
    dzwiek.clear();
    w.WczytajPanel(plik("pulpit.qvp"));
    ASSERT_EQ(w.listaOkien.size(), 2);
    EXPECT_EQ(powiadomienia->sygnalizacja().iloscAlarmow(), 0);
    EXPECT_EQ(w.iloscAlarmow, 0);
    EXPECT_FALSE(w.TimerAlarm->isActive());
    EXPECT_TRUE(dzwiek.contains("ukryj"));
    EXPECT_FALSE(dzwiek.contains("beep"));
    for (int nr : {1, 2}) {
        EXPECT_EQ(migniecia(w, kafel(w, nr)->FLabelTemp), QList<bool>({true, true, true, true}));
        EXPECT_EQ(migniecia(w, kafel(w, nr)->FLabelWilg), QList<bool>({true, true, true, true}));
    }

    // A new alarm on a reloaded tile counts and sounds again, and its end stops it.
    dzwiek.clear();
    odczytaj(w, 2, 1, true);
    EXPECT_EQ(w.iloscAlarmow, 1);
    EXPECT_TRUE(dzwiek.contains("beep"));
    EXPECT_EQ(migniecia(w, kafel(w, 2)->FLabelTemp), QList<bool>({true, false, true, false}));
    odczytaj(w, 2, 1, false);
    EXPECT_EQ(w.iloscAlarmow, 0);
    EXPECT_FALSE(w.TimerAlarm->isActive());
}

TEST_F(SygnalizacjaKafelkow, WpisyWracajaDoDomyslnychPoZamknieciu) {
    TFMain& w = zKafelkami({1});
    odczytaj(w, 1, 1, true);
    powiadomienia.reset();
    // The tile stays in sight, its later events reach nothing, the panel's list is gone.
    EXPECT_TRUE(kafel(w, 1)->FLabelTemp.widoczny);
    EXPECT_FALSE(w.PanelPowiadomienia->findChild<WidokPowiadomien*>());
    odczytaj(w, 1, 1, false);
    odczytaj(w, 1, 1, true);
    EXPECT_EQ(w.iloscAlarmow, 1);
    // A new signalling object puts its own list in the panel and counts from there.
    powiadomienia = std::make_unique<PowiadomieniaOkna>(w, *DMbazy, *dmbazy2);
    EXPECT_TRUE(w.PanelPowiadomienia->findChild<WidokPowiadomien*>());
    odczytaj(w, 1, 1, false);
    EXPECT_EQ(powiadomienia->sygnalizacja().iloscAlarmow(), 0);
}
