#pragma once
// The e-mail sender's work: every task file ("*.emt") of the folder is sent by SMTP, tried as many
// times as the file asks (at least once, at most ten); a sent file is deleted, a file that still
// fails is moved into the sub-folder "nieudane" and the reason goes to "RaportEMAIL.txt". The log
// names the file and the recipient, never the password.

#include <QString>

struct UstawieniaNadawcy {
    QString plikCA;             // empty: the system's CA store
    int pauzaMiedzyProbamiMs = 3000;
    int limitCzasuS = 60;
};

struct WynikNadawcy {
    int wyslane = 0;
    int nieudane = 0;
};

// One pass over the folder, files in name order; a stop signal of the system (StrazProgramu) ends it
// before the next file.
WynikNadawcy WyslijZadania(const QString& folder, const UstawieniaNadawcy& u);

// The sender's settings: "ustawienia.ini" of the program folder, section "Parametry", key
// "PlikCAPoczty" (a CA file in PEM; empty for the system's store).
UstawieniaNadawcy CzytajUstawieniaNadawcy();
