#pragma once
// The e-mail sender beside the program in direct mode: started at start-up, and watched from then on
// for as long as the program runs in direct mode; a switch into direct mode while it runs starts the
// watch (and the sender, when none runs), a switch into network-client mode rests it. When no process
// holds the sender's lock (looked up in the system's lock table, never taken) and no sender process
// serves the program folder (its lock file may have been cleaned away while it runs), it is started
// again as at start-up, at most once a minute on the settable clock. A start that fails, or a sender that keeps
// ending (gone again within 5 minutes of its start, twice in a row), shows one entry in the
// notification panel and one line in the system log while it lasts, and one more line when it runs
// again; meanwhile the waiting e-mails are not being sent (nieDziala()).
//
// GUI thread only; the program calls sprawdz() every few seconds, tests after moving the clock.

#include <QDateTime>
#include <QString>
#include <functional>

class SygnalizacjaAlarmow;

class NadzorNadawcy {
public:
    explicit NadzorNadawcy(SygnalizacjaAlarmow& panel);

    // The panel's entry type (30-33 and 50 are NadzorDoreczen's, 34-37 and 40-49 WpisyAwarii's).
    static constexpr int TypNadawcaNieDziala = 38;

    // The start-up's start; the watch begins.
    void uruchom();
    // One look at the lock; a start when it is due.
    void sprawdz();
    // The program has switched its work mode while it runs: into direct mode the watch begins (the
    // sender started now when none runs), into network-client mode it rests.
    void zmianaTrybu(bool bezposredni);
    // Whether the program works in direct mode now; the watch rests while it does not (a switch to
    // network-client mode), its entry gone. Unset: always.
    std::function<bool()> trybBezposredni;
    // The watch is on (direct mode).
    bool pilnuje() const { return pilnuje_; }
    // The sender cannot be started or keeps ending: e-mails are not being sent.
    bool nieDziala() const { return startNieudany_ || szybkichKoncow_ >= 2; }

    // The panel entry's lines: the first, and the second of each failure.
    static QString TekstNaglowka();
    static QString TekstNieUruchomiono();
    static QString TekstCiaglyKoniec();

private:
    void start(const QDateTime& teraz);
    void pokaz();
    void odpocznij();

    SygnalizacjaAlarmow& panel_;
    bool pilnuje_ = false;
    QDateTime ostatniStart_;      // the last start that succeeded
    QDateTime ostatniaProba_;     // the last start tried
    bool startNieudany_ = false;
    QString powod_;               // why the last start failed
    int szybkichKoncow_ = 0;      // starts in a row after which it was soon gone again
    QString pokazany_;            // the second line shown, empty when no entry is
};
