#pragma once
// The general recipient lists beside the program, "EmailA.txt" (one e-mail address a line) and
// "SMSn.txt" (one phone number a line), as every reader of them takes them: the alarm senders, the end
// notices, the plain notices, the status messages, the numbers allowed to ask by SMS, the settings
// windows and the start's check of settings files.
//
// A missing file is no list: its readers skip it without a word. A file that is there but cannot be
// read (no right, a folder or a link to nothing in its place, an I/O error) is a failure, never an
// empty list: its readers do nothing with it and the failure is said once, in the system log and by a
// panel entry kept while it lasts (that the list's people are not being notified), whichever reader
// meets it first; the next read that succeeds (or finds the file gone) ends it with one more line.

#include <QString>
#include <QStringList>

class SygnalizacjaAlarmow;

struct ListaOdbiorcow {
    enum class Stan { Brak, Odczytana, Nieczytelna };
    Stan stan = Stan::Brak;
    QStringList linie;  // every line as it stands, blank ones too
    QString powod;      // why it could not be read

    bool odczytana() const { return stan == Stan::Odczytana; }
    bool nieczytelna() const { return stan == Stan::Nieczytelna; }
};

// Reads the list `nazwa` of the program folder (CP1250 or UTF-8, CR LF or LF) and says a change of its
// readability as above.
ListaOdbiorcow CzytajListeOdbiorcow(const QString& nazwa);

namespace ListyOdbiorcow {
inline const QString Email = QStringLiteral("EmailA.txt");
inline const QString SMS = QStringLiteral("SMSn.txt");

// The start's check: both lists read once, so one that cannot be read is said before any alarm.
void Sprawdz();
// Where the failures are shown; one that lasts shows as soon as the panel is given.
void UstawPanel(SygnalizacjaAlarmow* panel);
}  // namespace ListyOdbiorcow
