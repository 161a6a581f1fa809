#pragma once
// The way of every e-mail task the running program writes (alarm, level and end notices, the status
// e-mail, the plain notices to the general list) into the sender's folder, in writing order. A task
// whose file cannot be written (a full disk, a folder that cannot be made) is kept in memory as its
// file's bytes and counts as handed over: the caller enters and confirms it as a written task, once.
// While any task is kept, later ones wait behind it; all are written in order as soon as a write
// works again, at the next task handed over or at the program's retry every few seconds (ponow()),
// each as it was when handed over, whatever happened to its alarm meanwhile.
//
// The failure is said once, as the other unattended writers say theirs (AwariaZapisu): one line in
// the system log when the first task is kept, one when the kept tasks are written, and one panel entry
// while any is kept, which also says that a close of the program loses them. Each task gets its lines
// in the e-mail log when handed over, and again when written from memory; a retry that fails again
// writes nothing. The delivery watch counts the kept tasks as waiting (wstrzymane()) and takes over
// the age of each one once its file is written (odbierzZapisane()).
//
// An alarm notice is told when its file is written: a kept one carries what its writing confirms
// (poZapisie), called once the file is written, and whether the next start would offer it again
// (ponowiPoStarcie: its handing over is in the register and its alarm's row is open); a close that
// loses such a one names it as to be sent again after the start.
//
// A task whose content cannot be made at all (a port setting that is no number) is refused: it could
// never be written, so it is not kept.
//
// GUI thread only; the times come from the program's clock (zegar.h).

#include "zadanieemail.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>

class SygnalizacjaAlarmow;

enum class WynikPrzekazania {
    Zapisane,     // its file is written
    Wstrzymane,   // kept in memory, written later in order
    Odrzucone,    // its content cannot be made; nothing kept
};

class KolejkaZadanEmail {
public:
    // A log line of the e-mail log: the text after the separator (": -> ", ": OK ", ": ERROR "), each
    // writer with its own line format.
    using Log = std::function<void(const QString& tekst, const QString& separator)>;

    struct Zadanie {
        quint64 id = 0;
        QString adresat, temat;
        QByteArray plik;         // the task file's bytes
        QDateTime przekazano;    // handed over (the program's clock)
        Log log;
        std::function<void()> poZapisie;  // an alarm notice's confirmation, once its file is written
        std::function<bool()> ponowiPoStarcie;
    };
    // A task file written from memory: when its task was handed over, and which task it was.
    struct ZapisanyZPamieci {
        QDateTime przekazano;
        quint64 id = 0;
    };

    KolejkaZadanEmail() = default;
    KolejkaZadanEmail(const KolejkaZadanEmail&) = delete;
    KolejkaZadanEmail& operator=(const KolejkaZadanEmail&) = delete;

    // Hands over one task: the kept tasks are tried first, then this one is written, or kept behind
    // them. `blad`: the reason when it is not written now. `poZapisie` is called when a kept task's
    // file is written (a task written at once is confirmed by its caller, as the result says).
    WynikPrzekazania przekaz(const KontoPoczty& konto, const QString& adresat, const QString& temat,
                             const QStringList* tresc, const Log& log, QString* blad = nullptr,
                             std::function<void()> poZapisie = {}, std::function<bool()> ponowiPoStarcie = {});
    // Writes the kept tasks in order, up to the first that still cannot be written.
    void ponow();
    const std::deque<Zadanie>& wstrzymane() const { return zadania_; }
    bool trwa() const { return !zadania_.empty(); }
    // The files written from memory since the last call, by file name.
    std::map<QString, ZapisanyZPamieci> odbierzZapisane();

    // Where the failure is shown; one that lasts shows as soon as the panel is given.
    void ustawPanel(SygnalizacjaAlarmow* panel);
    // The program closes: one last try, and what is still kept is lost, each task said in the log.
    // When the confirmations can no longer be stored (potwierdzeniaMozliwe false: the database is
    // closed), the try stops before the first alarm notice that the next start offers again.
    void zamknij();
    std::function<bool()> potwierdzeniaMozliwe;

private:
    bool zapiszPierwsze();
    void pokaz();

    std::deque<Zadanie> zadania_;
    std::map<QString, ZapisanyZPamieci> zapisane_;
    quint64 nastepneId_ = 1;
    SygnalizacjaAlarmow* panel_ = nullptr;
    QDateTime poczatek_;   // the first task kept of this failure
    QString powod_;        // the last write's reason
    int zapisanychZPamieci_ = 0;
};
