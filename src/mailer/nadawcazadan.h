#pragma once
// The e-mail sender's work: every task file ("*.emt") of the folder is sent by SMTP; a sent file is
// deleted. A file is given up only when it can never be delivered as written (it cannot be read, or
// the relay refuses its sender, recipient or content for good): it is moved into the sub-folder
// "nieudane" and the reason goes to "RaportEMAIL.txt". The log names the file and the recipient,
// never the password.
//
// The tasks of one relay (host and port) go in the order they were written: by the file's
// modification time, the numbers of the name ("H_M_S_ms_rand", compared as numbers) breaking ties.
// While the relay as a whole cannot take a message (no connection, a time-out, TLS, the login) its
// turn ends there: it and every task waiting for it are tried again after the relay's growing pause
// (pauzaponowienia.h), across restarts of the sender, and in writing order; the first delivery to it
// takes every waiting task of that relay in the same pass. A sender refused for now (4xx to MAIL)
// is the relay's too: it names no recipient. A refusal of one message for now (its recipient, or its
// content after the data) holds that task for its own pause, and the later tasks of the relay to the
// same recipient wait behind it, so that no later message (an end notice) overtakes it; they wait
// for at most the longest pause since its first own refusal. When that hold lapses the held task is
// tried at once, before them, whatever its own pause: taken, it goes first; refused again, it waits on
// its own pauses and they go. The relay's tasks to other recipients go. A task is given up when a day
// has passed since it first could not go.
//
// A task sent is never sent again, whatever becomes of its file, as long as that can be recorded
// anywhere: a file that cannot be removed after its delivery (a read-only folder, no right to delete)
// gets "wyslany=1" in its state and a line in the list beside the task folder ("EMAIL_SENDER.wyslane",
// which holds where a read-only task folder takes no state, across restarts too); what neither holds
// (the whole program folder read-only) goes to a list of the same form in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state; "pavona/sendrix/<key of the program folder>.wyslane"), and
// is kept in memory besides. It is skipped at every pass and its removal tried again at each; its
// lines go from every list once its file is gone (task names recur on later days). The failure is said
// once per task in the log (on standard error when the log cannot be written either); where no record
// could be written, that line says that a new start of the sender will send it again. A list that
// cannot be written is said once. A record that is there but cannot be read (a state or a list) is
// said once and never replaced, and the other records are read; a task none of whose records can be
// read is sent, and its line says that it may have gone before.
//
// What the monitoring program reads of it, files only: a task file still in the folder is not yet
// delivered, unless its state or the list says it was sent, or its state says it was given up; one in
// "nieudane" was given up. The retry state of a waiting file is kept beside it in the hidden folder
// ".ponowienia" (same name, lines "pierwsza=", "nastepna=", "proby=", "blad=", "wlasna=1" with
// "wlasnaod=" and "ostatnia=" for a pause of its own, "wyslany=1" for a task sent whose file stays),
// that of a relay in ".ponowienia/przekazniki", written whole and removed with the file's last try. A
// file given up that cannot be moved into "nieudane" (the folder cannot be made) stays where it
// is with "porzucony=1" in its state: never tried again, and moved at every pass until the move
// works. The task files themselves are never changed. A state that cannot be written is kept in
// memory for as long as the sender runs, and said once in the log.

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

struct UstawieniaNadawcy {
    QString plikCA;             // empty: the system's CA store
    int limitCzasuS = 60;
    // Every waiting file is tried now, whatever its due time: the sender's first pass after a start.
    bool wszystkieTeraz = false;
};

struct WynikNadawcy {
    int wyslane = 0;
    int nieudane = 0;     // given up in this pass
    int czekajace = 0;    // left for a later try
    int sprobowane = 0;   // handed to the relay in this pass, whatever the result
    int nieusuniete = 0;  // sent, their files left in the folder (they cannot be removed)
};

// The retry state of a waiting task file, or of a relay.
struct StanPonowien {
    QDateTime pierwsza;   // when it first could not go
    QDateTime nastepna;   // not tried again before this
    int proby = 0;        // failed tries so far (0: a task held back while its relay could not take one)
    QString blad;         // the last reason
    bool wlasna = false;  // a task's pause of its own (its message refused for now), not its relay's
    QDateTime wlasnaOd;   // with `wlasna`: its first own refusal, from which its recipient's later tasks wait
    QDateTime ostatnia;   // with `wlasna`: its last try
    bool porzucony = false;  // given up, but it could not be moved into "nieudane"
    bool wyslany = false;    // sent, but its file could not be removed: never sent again
};

// The sender across its passes; one per folder and process. Times come from the settable clock.
class NadawcaZadan {
public:
    explicit NadawcaZadan(const QString& folder);
    // One pass over the folder; a stop signal of the system (StrazProgramu) ends it before the next
    // file.
    WynikNadawcy przebieg(const UstawieniaNadawcy& u);

private:
    struct Zadanie;
    std::optional<StanPonowien> stan(const QString& nazwa);
    std::optional<StanPonowien> stanPrzekaznika(const QString& klucz);
    bool zapisz(const QString& plik, const StanPonowien& s);
    void zapiszStan(const QString& nazwa, const StanPonowien& s);
    void zapiszStanPrzekaznika(const QString& klucz, const StanPonowien& s);
    void usunStan(const QString& nazwa);
    void usunStanPrzekaznika(const QString& klucz);
    void odloz(const QString& nazwa, const QString& powod);
    bool przenies(const QString& nazwa, QString* blad);
    void usunOsierocone(const QStringList& zadania, const std::map<QString, int>& przekazniki);
    void zapiszWyslane();
    bool usunWyslany(const QString& nazwa);
    // A list of the tasks sent whose files stay, read into `lista`; false when it is there but cannot
    // be read (noted to be said).
    bool czytajListe(const QString& plik, QStringList& lista);
    void zapiszListe(const QString& plik, const QStringList& nazwy, QStringList& lista, bool& nieczytelna, bool& blad);
    bool zapisanyGdzies(const QString& nazwa) const;
    // The records of the task that exist but could not be read.
    QStringList nieczytelneZapisy(const QString& nazwa) const;
    void zglosNieczytelne();

    QString folder_;
    // The states as last set by this process: they count even when their files could not be written.
    std::map<QString, StanPonowien> stany_;
    std::map<QString, StanPonowien> przekazniki_;
    bool bladZapisu_ = false;  // a state could not be written (said once)
    // The lists as they stand on disk, beside the folder and in the user's state folder; one that
    // could not be read is not replaced, and its write failure is said once.
    QStringList listaWyslanych_, listaPoza_;
    bool listaNieczytelna_ = false, pozaNieczytelna_ = false;
    bool bladListy_ = false, bladPoza_ = false;
    QSet<QString> zListy_;         // named by a list at the start, or when it could be read later
    QSet<QString> stanWyslany_;    // their state on disk says they were sent
    QSet<QString> stanNieczytelny_;  // their state is there but could not be read
    QSet<QString> zastane_;        // in the folder at the first pass (an earlier start may have sent them)
    bool pierwszy_ = true;
    std::map<QString, QString> nieczytelne_;  // records found unreadable, with the reason
    QSet<QString> powiedziane_;    // of those, the ones said
};

// One pass of a sender that keeps nothing in memory (its state from the files only).
WynikNadawcy WyslijZadania(const QString& folder, const UstawieniaNadawcy& u);

// The retry state of the task file `nazwa` of the folder; nothing when it has never waited.
std::optional<StanPonowien> CzytajStanPonowien(const QString& folder, const QString& nazwa);
// The task files of the folder that have a retry state (have waited), in one listing.
QStringList ZadaniaZeStanemPonowien(const QString& folder);

// The list beside the task folder of the tasks sent whose files could not be removed, the same kept
// in the user's state folder, and the names of both (those that can be read).
QString PlikWyslanychNieusunietych(const QString& folder);
QString PlikWyslanychPozaFolderem(const QString& folder);
QStringList WyslaneNieusuniete(const QString& folder);

// The user's folder of programs' state: $XDG_STATE_HOME when it is an absolute path, else
// ~/.local/state.
QString FolderStanuUzytkownika();

// The lock file of the running sender in its folder (one sender runs at a time).
QString PlikBlokadyNadawcy(const QString& folder);

// The folder of the given-up task files.
QString FolderNieudanych(const QString& folder);

// The sender's settings: "ustawienia.ini" of the program folder, section "Parametry", key
// "PlikCAPoczty" (a CA file in PEM; empty for the system's store).
UstawieniaNadawcy CzytajUstawieniaNadawcy();
