#pragma once
// The on-site side of alarm notification: counting the alarm states that the live tiles report,
// the beeper and "alarm.wav" every 2 s while alarms are counted, the tray balloon while the program
// is not the active application, the blinking of the tiles that show an alarm, and the notification
// panel's entries (with the recorder e-mails of type 1).
//
// The tiles belong to the desktop: it reports their events here and sets the hooks through which
// this class blinks them and brings their page forward. Each tile's own alarm states are counted
// separately, so a tile destroyed while in alarm (a desktop reload, a change of user) takes its
// states out of the count and the sound and the tray stop once no alarm remains.
//
// GUI thread only. The two timers are QTimers; tests call their steps directly.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <set>

class QTimer;

// What the desktop does for the tiles of one sensor.
class KafelkiAlarmow {
public:
    virtual ~KafelkiAlarmow() = default;
    // One blink step of the sensor's tiles: values shown (`widoczne`) in colour `kolor` ($00BBGGRR),
    // warning images shown in phase 1 of `faza`.
    virtual void migajKafelki(int nr_czujnika, bool widoczne, uint32_t kolor, int faza) = 0;
    // The sensor's tiles show no alarm any more: values and images back to normal.
    virtual void zatrzymajMiganie(int nr_czujnika) = 0;
    // An alarm switched on in a tile of this sensor: its desktop page comes to the front.
    virtual void pokazStroneCzujnika(int nr_czujnika) = 0;
    // The number of counted alarm states changed.
    virtual void liczbaAlarmow(int ile) = 0;
};

// Sound and tray, replaceable by tests. The default plays through Qt (beep, QSoundEffect) and shows a
// QSystemTrayIcon when the platform has a tray.
class DzwiekITray {
public:
    virtual ~DzwiekITray() = default;
    virtual void beeper() = 0;
    virtual void odtworzPlik(const QString& sciezka) = 0;
    virtual void pokazBalon(const QString& tytul, const QString& tekst) = 0;
    virtual void ukryjTray() = 0;
    // Called when the user clicks the balloon.
    std::function<void()> klikBalonu;
};
std::unique_ptr<DzwiekITray> DomyslnyDzwiekITray();

// One entry of the notification panel.
struct WpisPowiadomienia {
    int id_centralki = 0;
    int id_czujnika = 0;
    QString komunikat1;  // 100 characters
    QString komunikat2;
    int typ_alarmu = 0;
    // An entry of no sensor or recorder that stays until the user acknowledges it.
    bool doPotwierdzenia = false;
};

class SygnalizacjaAlarmow : public QObject {
    Q_OBJECT
public:
    explicit SygnalizacjaAlarmow(QObject* rodzic = nullptr);
    ~SygnalizacjaAlarmow() override;

    // Hooks and switches the main window sets.
    void ustawKafelki(KafelkiAlarmow* k) { kafelki_ = k; }
    void ustawDzwiek(std::unique_ptr<DzwiekITray> d);
    std::function<bool()> zamykanie;          // the program is closing
    std::function<bool()> trybArchiwum;       // an archive installation
    std::function<bool()> dzwiekWylaczony;    // the sound switch is down
    std::function<bool()> aplikacjaAktywna;   // the program has the focus
    std::function<bool()> wczytywaniePulpitu; // a desktop loads or the user changes
    std::function<bool()> odczytWstepny;      // the first reading after start-up runs
    // Plain notice to the general list (the engine's wyslijMailaBladOgolny), for recorder entries.
    std::function<void(const QString& temat, const QString& tresc)> mailOgolny;
    // Notification text nr (emailTranslate.ini).
    std::function<QString(int)> tekst;

    // Runs on the main window's own timers instead of its own (their timeouts are routed to the two
    // steps by the window).
    void ustawTimery(QTimer* alarm, QTimer* wiz);

    // A tile's alarm state switched on or off. `kafelek` identifies the tile.
    void ZmienLiczbeAlarmow(const void* kafelek, int nr_czujnika, bool alarm);
    // A tile shows (or no longer shows) an alarm, pre-alarm frame, stale reading, door or
    // transmission state.
    void WlaczMiganieAlarmow(const void* kafelek, int nr_czujnika, bool sygnalizuje = true);
    // The tile is destroyed: its counted states and its blinking go with it.
    void KafelekUsuniety(const void* kafelek);

    int iloscAlarmow() const { return iloscAlarmow_; }
    bool dzwiekAktywny() const;  // the repeated sound runs
    bool miganieAktywne() const;
    uint32_t AktualnykolorAlarmu() const { return kolor_; }

    // Timer steps.
    void TimerAlarmTimer();
    void TimerAlarmWizTimer();

    // Notification panel.
    void DodajPowiadomienie(int id_centralki, int id_czujnika, const QString& komunikat1, const QString& komunikat2,
                            int typ_alarmu);
    void UsunPowiadomienie(int id_centralki, int id_czujnika, int typ_alarmu);
    const QVector<WpisPowiadomienia>& wpisy() const { return memAlarmy_; }
    // An entry of the whole system (no sensor, no recorder), one per type: added, or its texts
    // replaced when it is there; and removed.
    void UstawWpisOgolny(int typ_alarmu, const QString& komunikat1, const QString& komunikat2, bool doPotwierdzenia);
    void UsunWpisOgolny(int typ_alarmu);
    // The user acknowledged the entry at this position of the list: an entry that waits for it is
    // handed to `potwierdzenie` (which removes it when done); others are left alone.
    void PotwierdzWpis(int indeks);
    std::function<void(int typ_alarmu)> potwierdzenie;
    // The tray icon goes (its balloon was clicked).
    void ukryjTray();

    static constexpr uint32_t KolorAlarmu = 0x4B62E2;
    static constexpr uint32_t Bialy = 0xFFFFFF;

signals:
    // The panel's entries changed (the counter label shows `ile`, hidden at 0).
    void wpisyZmienione(int ile);
    // An entry was added while the program may be minimised: the window comes back.
    void przywrocOkno();
    // The user clicked the tray balloon.
    void balonKlikniety();

private:
    void poZmianieLiczby();
    void PodswietlAlarmy();
    std::set<int> migajace() const;

    KafelkiAlarmow* kafelki_ = nullptr;
    std::unique_ptr<DzwiekITray> dzwiek_;
    QTimer* TimerAlarm_;
    QTimer* TimerAlarmWiz_;
    int iloscAlarmow_ = 0;
    int faza_ = 0;
    uint32_t kolor_ = KolorAlarmu;
    struct StanKafelka {
        int nr = 0;
        int alarmy = 0;
        bool sygnalizuje = false;
    };
    std::map<const void*, StanKafelka> kafelkiStan_;
    std::set<int> migajacePoprzednio_;
    QVector<WpisPowiadomienia> memAlarmy_;
};
