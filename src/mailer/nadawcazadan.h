#pragma once
// The e-mail sender's work: every task file ("*.emt") of the folder is sent by SMTP; a sent file is
// deleted. A file is given up only when it can never be delivered as written (it cannot be read, or
// the relay refuses its sender, recipient or content for good): it is moved into the sub-folder
// "nieudane" and the reason goes to "RaportEMAIL.txt". While the relay as a whole cannot take it (no
// connection, a time-out, TLS, the login, a temporary refusal) the file stays where it is and is
// tried again after a growing pause (pauzaponowienia.h), across restarts of the sender, and is given up
// only when a day has passed since its first failed try. The log names the file and the recipient,
// never the password.
//
// What the monitoring program reads of it, files only: a task file still in the folder is not yet
// delivered; one in "nieudane" was given up. The retry state of a waiting file is kept beside it in
// the hidden folder ".ponowienia" (same name, lines "pierwsza=", "nastepna=", "proby=", "blad="),
// written whole under a temporary name and renamed, and removed with the file's last try. The task
// files themselves are never changed.

#include <QDateTime>
#include <QString>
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
};

// The retry state of a waiting task file.
struct StanPonowien {
    QDateTime pierwsza;   // the first failed try
    QDateTime nastepna;   // not tried again before this
    int proby = 0;        // failed tries so far
    QString blad;         // the last reason
};

// One pass over the folder, files in name order, the due ones tried once each; a stop signal of the
// system (StrazProgramu) ends it before the next file. Times come from the settable clock.
WynikNadawcy WyslijZadania(const QString& folder, const UstawieniaNadawcy& u);

// The retry state of the task file `nazwa` of the folder; nothing when it has never failed.
std::optional<StanPonowien> CzytajStanPonowien(const QString& folder, const QString& nazwa);

// The folder of the given-up task files.
QString FolderNieudanych(const QString& folder);

// The sender's settings: "ustawienia.ini" of the program folder, section "Parametry", key
// "PlikCAPoczty" (a CA file in PEM; empty for the system's store).
UstawieniaNadawcy CzytajUstawieniaNadawcy();
