/*
 * Turns alarm events of sensor tiles into sound, a tray balloon and blinking, and keeps the list
 * of alarm entries with their mails. ZmienLiczbeAlarmow and WlaczMiganieAlarmow write to one map
 * keyed by tile pointer, from which the blinking sensor numbers are computed; the alarm total is
 * kept in step with it. One timer repeats the sound while the total is above zero, the other flips
 * the blink phase and repaints. The entry list is independent of the counters: adding or removing
 * an entry changes neither sound nor blinking.
 */
#include "sygnalizacjaalarmow.h"

#include "folderprogramu.h"
#include "tekstypowiadomien.h"
#include "zegar.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace {
// The sound effect and the tray icon are created on first use and then kept.
class DzwiekQt : public DzwiekITray {
public:
    void beeper() override { QApplication::beep(); }
    void odtworzPlik(const QString& sciezka) override {
        // Kept as a member because play() returns at once; a local object would be destroyed
        // before the sound was heard.
        if (!efekt_) efekt_ = std::make_unique<QSoundEffect>();
        efekt_->setSource(QUrl::fromLocalFile(sciezka));
        efekt_->play();
    }
    void pokazBalon(const QString& tytul, const QString& tekst) override {
        // Checked at each call, before the icon is made, so a tray that appears later is used by
        // the next alarm.
        if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
        if (!tray_) {
            tray_ = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
            // klikBalonu is read at the moment of the click, so a handler set or replaced after
            // the icon was created still works.
            QObject::connect(tray_.get(), &QSystemTrayIcon::messageClicked, [this] {
                if (klikBalonu) klikBalonu();
            });
        }
        // ukryjTray may have hidden the icon since the last balloon, so it is shown again before
        // the message.
        tray_->show();
        tray_->showMessage(tytul, tekst, QSystemTrayIcon::Critical, 60000);
    }
    void ukryjTray() override {
        if (tray_) tray_->hide();
    }

private:
    std::unique_ptr<QSoundEffect> efekt_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};

// An unset callback counts as "no": with nothing connected the sound is on and the balloon is
// shown as for an inactive application.
bool tak(const std::function<bool()>& f) { return f && f(); }
}  // namespace

std::unique_ptr<DzwiekITray> DomyslnyDzwiekITray() { return std::make_unique<DzwiekQt>(); }

SygnalizacjaAlarmow::SygnalizacjaAlarmow(QObject* rodzic)
    : QObject(rodzic), TimerAlarm_(new QTimer(this)), TimerAlarmWiz_(new QTimer(this)) {
    TimerAlarm_->setInterval(2000);
    TimerAlarmWiz_->setInterval(500);
    connect(TimerAlarm_, &QTimer::timeout, this, &SygnalizacjaAlarmow::TimerAlarmTimer);
    connect(TimerAlarmWiz_, &QTimer::timeout, this, &SygnalizacjaAlarmow::TimerAlarmWizTimer);
}

SygnalizacjaAlarmow::~SygnalizacjaAlarmow() = default;

// Takes ownership and destroys the previous object. Null is accepted and means no sound and no
// balloon.
void SygnalizacjaAlarmow::ustawDzwiek(std::unique_ptr<DzwiekITray> d) {
    dzwiek_ = std::move(d);
    if (dzwiek_) dzwiek_->klikBalonu = [this] { emit balonKlikniety(); };
}

void SygnalizacjaAlarmow::ukryjTray() {
    if (dzwiek_) dzwiek_->ukryjTray();
}

// Deletes only timers this object owns; supplied ones stay with their owner. They must not be null
// and must outlive their use here, since the pointers are used unchecked. No timeout is connected
// here, so ticks reach the two handlers only if the supplier arranges it.
void SygnalizacjaAlarmow::ustawTimery(QTimer* alarm, QTimer* wiz) {
    if (TimerAlarm_->parent() == this) delete TimerAlarm_;
    if (TimerAlarmWiz_->parent() == this) delete TimerAlarmWiz_;
    TimerAlarm_ = alarm;
    TimerAlarmWiz_ = wiz;
    TimerAlarm_->setInterval(2000);
    TimerAlarmWiz_->setInterval(500);
}

bool SygnalizacjaAlarmow::dzwiekAktywny() const { return TimerAlarm_->isActive(); }
bool SygnalizacjaAlarmow::miganieAktywne() const { return TimerAlarmWiz_->isActive(); }

// Counts events, not states: on, on, off from one tile leaves it at 1. A tile not seen before gets
// its map entry here.
void SygnalizacjaAlarmow::ZmienLiczbeAlarmow(const void* kafelek, int nr_czujnika, bool alarm) {
    StanKafelka& k = kafelkiStan_[kafelek];
    k.nr = nr_czujnika;
    if (alarm) {
        ++k.alarmy;
        ++iloscAlarmow_;
        if (!tak(wczytywaniePulpitu) && kafelki_) kafelki_->pokazStroneCzujnika(nr_czujnika);
    } else {
        // More "off" than "on" events of one tile never take another tile's states.
        if (k.alarmy > 0) {
            --k.alarmy;
            --iloscAlarmow_;
        }
    }
    poZmianieLiczby();
}

// The key is only an address, which a new tile may receive later; without this removal it would
// inherit the old count. With a total of 3 and a tile holding 2, the total becomes 1. An unknown
// tile changes nothing.
void SygnalizacjaAlarmow::KafelekUsuniety(const void* kafelek) {
    const auto it = kafelkiStan_.find(kafelek);
    if (it == kafelkiStan_.end()) return;
    iloscAlarmow_ -= it->second.alarmy;
    kafelkiStan_.erase(it);
    if (iloscAlarmow_ < 0) iloscAlarmow_ = 0;
    poZmianieLiczby();
    PodswietlAlarmy();  // a sensor with no tile left stops blinking
}

void SygnalizacjaAlarmow::poZmianieLiczby() {
    if (kafelki_) kafelki_->liczbaAlarmow(iloscAlarmow_);
    if (iloscAlarmow_ <= 0) {
        iloscAlarmow_ = 0;
        TimerAlarm_->stop();
        if (dzwiek_) dzwiek_->ukryjTray();
        return;
    }
    if (!tak(dzwiekWylaczony) && dzwiek_) dzwiek_->beeper();
    // Restarting a running timer begins its interval anew, so the next repeat comes 2 s after the
    // latest change. The wav file is played only by that repeat; the first sound is the plain
    // beep.
    TimerAlarm_->start();
    if (!tak(aplikacjaAktywna) && dzwiek_) dzwiek_->pokazBalon(QStringLiteral("Pavona-SOFT"), QStringLiteral("Alarm!!!!"));
}

void SygnalizacjaAlarmow::TimerAlarmTimer() {
    if (tak(zamykanie)) return;
    // Stopped first, so that leaving early or a total of zero ends the repetition; only the last
    // line arms it again.
    TimerAlarm_->stop();
    if (tak(trybArchiwum)) return;
    if (!tak(dzwiekWylaczony) && dzwiek_) {
        dzwiek_->beeper();
        const QString wav = FolderProgramu::plik(QStringLiteral("alarm.wav"));
        if (QFileInfo::exists(wav)) dzwiek_->odtworzPlik(wav);
    }
    if (iloscAlarmow_ > 0) TimerAlarm_->start();
}

void SygnalizacjaAlarmow::WlaczMiganieAlarmow(const void* kafelek, int nr_czujnika, bool sygnalizuje) {
    StanKafelka& k = kafelkiStan_[kafelek];
    k.nr = nr_czujnika;
    k.sygnalizuje = sygnalizuje;
    // A running timer is left alone, as restarting it at each call could keep postponing the tick.
    // Switching a tile off does not stop the timer; PodswietlAlarmy notices the missing number.
    if (sygnalizuje && !tak(odczytWstepny) && !TimerAlarmWiz_->isActive()) TimerAlarmWiz_->start();
}

// A sensor may have several tiles: it stays in the set while at least one of them signals or holds
// an alarm.
std::set<int> SygnalizacjaAlarmow::migajace() const {
    std::set<int> w;
    for (const auto& [klucz, k] : kafelkiStan_)
        if (k.sygnalizuje || k.alarmy > 0) w.insert(k.nr);
    return w;
}

void SygnalizacjaAlarmow::TimerAlarmWizTimer() {
    if (tak(zamykanie)) return;
    TimerAlarmWiz_->stop();
    if (tak(trybArchiwum)) return;
    faza_ = faza_ == 0 ? 1 : 0;
    kolor_ = kolor_ == KolorAlarmu ? Bialy : KolorAlarmu;
    PodswietlAlarmy();
    TimerAlarmWiz_->start();
}

// Compares with the previous round: if that was {3, 7} and now it is {7}, sensor 3 is stopped and
// 7 is painted in the current colour and phase.
void SygnalizacjaAlarmow::PodswietlAlarmy() {
    const std::set<int> teraz = migajace();
    if (kafelki_) {
        for (int nr : migajacePoprzednio_)
            if (!teraz.count(nr)) kafelki_->zatrzymajMiganie(nr);
        if (TimerAlarmWiz_->isActive() || !teraz.empty())
            for (int nr : teraz) kafelki_->migajKafelki(nr, kolor_ == Bialy, kolor_, faza_);
    }
    migajacePoprzednio_ = teraz;
}

// The control unit and the sensor get separate entries, each unique by number and type. Unit 5
// with sensor 12 gives {5, 0} and {0, 12}; a further call for unit 5 and sensor 13 with the same
// type adds only {0, 13} and sends no second mail. A number of zero or less skips its half.
void SygnalizacjaAlarmow::DodajPowiadomienie(int id_centralki, int id_czujnika, const QString& komunikat1,
                                             const QString& komunikat2, int typ_alarmu) {
    auto jest = [this, typ_alarmu](auto pole, int nr) {
        for (const WpisPowiadomienia& w : memAlarmy_)
            if (w.*pole == nr && w.typ_alarmu == typ_alarmu) return true;
        return false;
    };
    auto dodaj = [&](int centralka, int czujnik) {
        memAlarmy_.push_back({centralka, czujnik, komunikat1.left(100), komunikat2.left(100), typ_alarmu});
        emit wpisyZmienione(memAlarmy_.size());
        emit przywrocOkno();
    };
    if (id_centralki > 0 && !jest(&WpisPowiadomienia::id_centralki, id_centralki)) {
        dodaj(id_centralki, 0);
        if (typ_alarmu == 1 && mailOgolny) {
            // Read once, so the subject and the body carry the same time.
            const QDateTime teraz = Zegar::teraz();
            const QString t = tekst ? tekst(1) : QString();
            const QString data = FormatPowiadomien::data(teraz);
            const QString czas = FormatPowiadomien::czas(teraz);
            mailOgolny(QStringLiteral("PAVONASoft ") + t + QLatin1Char(' ') + komunikat1 + QStringLiteral("  ") + data +
                           QLatin1Char(' ') + czas,
                       QStringLiteral("ALARM!\r\n") + (tekst ? tekst(3) : QString()) + QStringLiteral("\r\n") + komunikat1 +
                           QStringLiteral("\r\n") + (tekst ? tekst(4) : QString()) + QStringLiteral(": ") + data +
                           QStringLiteral("\r\n") + (tekst ? tekst(5) : QString()) + QStringLiteral(": ") + czas +
                           QStringLiteral("\r\n"));
        }
    }
    if (id_czujnika > 0 && !jest(&WpisPowiadomienia::id_czujnika, id_czujnika)) dodaj(0, id_czujnika);
    emit wpisyZmienione(memAlarmy_.size());
}

// Removes at most one entry per number, which is enough because DodajPowiadomienie admits no
// duplicates. The mail goes out only if a unit's entry was really removed.
void SygnalizacjaAlarmow::UsunPowiadomienie(int id_centralki, int id_czujnika, int typ_alarmu) {
    auto usun = [&](auto pole, int nr) -> std::optional<WpisPowiadomienia> {
        for (int i = 0; i < memAlarmy_.size(); ++i)
            if (memAlarmy_[i].*pole == nr && memAlarmy_[i].typ_alarmu == typ_alarmu) {
                // Copied before removal, because the mail is built from the stored text, which was
                // cut to 100 characters.
                const WpisPowiadomienia w = memAlarmy_[i];
                memAlarmy_.remove(i);
                return w;
            }
        return std::nullopt;
    };
    if (id_centralki > 0) {
        if (const auto w = usun(&WpisPowiadomienia::id_centralki, id_centralki)) {
            if (typ_alarmu == 1 && mailOgolny) {
                const QDateTime teraz = Zegar::teraz();
                const QString t2 = tekst ? tekst(2) : QString();
                const QString data = FormatPowiadomien::data(teraz);
                const QString czas = FormatPowiadomien::czas(teraz);
                mailOgolny(QStringLiteral("PAVONASoft ") + t2 + QLatin1Char(' ') + w->komunikat1 + QStringLiteral("  ") +
                               data + QLatin1Char(' ') + czas,
                           t2 + QStringLiteral("\r\n") + (tekst ? tekst(3) : QString()) + QStringLiteral("\r\n") +
                               w->komunikat1 + QStringLiteral("\r\n") + (tekst ? tekst(4) : QString()) +
                               QStringLiteral(": ") + data + QStringLiteral("\r\n") + (tekst ? tekst(5) : QString()) +
                               QStringLiteral(": ") + czas + QStringLiteral("\r\n"));
            }
        }
    }
    if (id_czujnika > 0) usun(&WpisPowiadomienia::id_czujnika, id_czujnika);
    emit wpisyZmienione(memAlarmy_.size());
}

// Keeps one general entry (both numbers zero) per type. A changed text is replaced in place
// without przywrocOkno, and doPotwierdzenia keeps the value it was added with.
void SygnalizacjaAlarmow::UstawWpisOgolny(int typ_alarmu, const QString& komunikat1, const QString& komunikat2,
                                          bool doPotwierdzenia) {
    for (WpisPowiadomienia& w : memAlarmy_)
        if (w.id_centralki == 0 && w.id_czujnika == 0 && w.typ_alarmu == typ_alarmu) {
            // Compared after cutting: a 120-character text would otherwise differ from its stored
            // 100 characters each time and signal a change.
            if (w.komunikat1 == komunikat1.left(100) && w.komunikat2 == komunikat2.left(100)) return;
            w.komunikat1 = komunikat1.left(100);
            w.komunikat2 = komunikat2.left(100);
            emit wpisyZmienione(memAlarmy_.size());
            return;
        }
    memAlarmy_.push_back({0, 0, komunikat1.left(100), komunikat2.left(100), typ_alarmu, doPotwierdzenia});
    emit wpisyZmienione(memAlarmy_.size());
    emit przywrocOkno();
}

void SygnalizacjaAlarmow::UsunWpisOgolny(int typ_alarmu) {
    for (int i = 0; i < memAlarmy_.size(); ++i)
        if (memAlarmy_[i].id_centralki == 0 && memAlarmy_[i].id_czujnika == 0 && memAlarmy_[i].typ_alarmu == typ_alarmu) {
            memAlarmy_.remove(i);
            emit wpisyZmienione(memAlarmy_.size());
            return;
        }
}

// Passes on only the entry's type and leaves the entry in the list. An index out of range, or an
// entry that needs no confirmation, is ignored.
void SygnalizacjaAlarmow::PotwierdzWpis(int indeks) {
    if (indeks < 0 || indeks >= memAlarmy_.size() || !memAlarmy_[indeks].doPotwierdzenia) return;
    if (potwierdzenie) potwierdzenie(memAlarmy_[indeks].typ_alarmu);
}
