#pragma once
// Whether the messages handed over have gone out: every e-mail task file and every SMS order not
// delivered within its first minutes shows in the notification panel, one entry per channel with the
// number of its distinct recipients (addresses, phone numbers; "Nie wysłano powiadomienia e-mail",
// "do 2 odbiorców - ponawiane", or "- niewysyłane" while the e-mail sender is not running), and
// gets one line in the system log; the entry goes when the last of them goes out. Messages given up
// for good have an entry of their own per channel ("... - zaniechane") that stays until the user
// acknowledges it (a double click on it in the panel).
//
// The e-mail sender is a program of its own: what is known of it comes from files only. A task file
// still in "EMAIL_SENDER" is not delivered (its age counted from when this supervisor first saw it);
// one in "EMAIL_SENDER/nieudane" was given up, and its name, once acknowledged, is written to
// "nieudane/.potwierdzone"; one the sender gave up but could not move there (its retry state says so)
// is given up where it lies, acknowledged for the run; one it sent but could not remove (its retry
// state or the sender's list beside the folder says so) is neither waiting nor given up: it has an
// entry of its own ("Nie można usunąć pliku powiadomienia e-mail", "do 1 odbiorcy - wysłane") while
// its file stays. An e-mail task kept in memory because its file
// could not be written (KolejkaZadanEmail) waits as well, its age counted from when it was handed over,
// also once its file is written. SMS orders are the queue's own: the moment each was queued, and the
// orders it gave up.
//
// GUI thread only; the program calls sprawdz() every few seconds, tests after moving the clock.

#include "awariazapisu.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <set>

class KolejkaSMS;
class KolejkaZadanEmail;
class SygnalizacjaAlarmow;

class NadzorDoreczen {
public:
    NadzorDoreczen(KolejkaSMS& kolejka, SygnalizacjaAlarmow& panel);

    // Entry types of the panel.
    static constexpr int TypMailCzeka = 30;
    static constexpr int TypSMSCzeka = 31;
    static constexpr int TypMailPorzucony = 32;
    static constexpr int TypSMSPorzucony = 33;
    // Sent, its task file not removable (after WpisyAwarii's 40-49).
    static constexpr int TypMailNieusuniety = 50;

    // The e-mail tasks kept in memory that count as waiting too.
    void ustawMaile(KolejkaZadanEmail* maile) { maile_ = maile; }
    // One look at the task folder and the queue; the panel's entries follow.
    void sprawdz();
    // The user acknowledged the given-up messages of the entry of this type.
    void potwierdz(int typ);

    // Whether the e-mail sender is out of service (it cannot be started, or keeps ending): its waiting
    // messages are then not being sent, and their entry says so. Unset: it is taken to run.
    std::function<bool()> nadawcaNieDziala;

    // The entry's second line, e.g. "do 1 odbiorcy - ponawiane".
    enum class Stan { Ponawiane, Zaniechane, Niewysylane, Wyslane };
    static QString opis(int odbiorcow, Stan stan);

private:
    void ustawWpis(int typ, const QString& kanal, int odbiorcow);
    std::set<QString> potwierdzoneMaile() const;

    KolejkaSMS& kolejka_;
    SygnalizacjaAlarmow& panel_;
    KolejkaZadanEmail* maile_ = nullptr;
    std::map<QString, QDateTime> widziane_;  // waiting task files: first seen
    std::set<QString> zgloszone_;            // task files, kept tasks and given-up messages already logged
    std::set<QString> potwierdzoneWMiejscu_;  // given up where they lay, acknowledged
    AwariaZapisu awariaPotwierdzen_{QStringLiteral("Potwierdzenia powiadomień"), WpisyAwarii::ZapisPotwierdzen};
};
