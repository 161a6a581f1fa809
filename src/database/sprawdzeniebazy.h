#pragma once
// The start-up check that brings an open main database to the current schema version. A database
// that lacks any table or column of the legacy pass (the starting point of the ladder) gets the pass:
// the version table at 1 when it has none, then each old table or column looked up and created when
// missing. Then the version ladder runs every step above the stored version, each step in one
// transaction that also records its number. The pass is decided by what the database holds, not by
// the version table alone, so a pass cut short (two programs at once, a failed statement) is
// completed at the next start, before the ladder needs what it lacked.
//
// The ladder stops at the first step that fails: the version stays at the last step that succeeded,
// so the next start runs the failed step again. The failure is shown once with the program's
// information box, "Error while updating database ! " followed by the server's message.
//
// Programs starting on one database upgrade it one after the other. The one that upgrades holds a
// lock in the engine for the whole pass and ladder: a row of the process registry beside the database
// ("datalog.gdb"), inserted by a transaction of its own and rolled back at the end. Another program
// inserting the same row waits for it, then looks at the database again and finds nothing left to
// do. A whole database at the current version is not locked at all; without a registry the database
// is upgraded without the lock. The failure box is shown after the lock is let go.
//
// A lost connection is no failure of a step: the check stops without a box and says so to its caller.
//
// Step 31 first cleans the key columns of the base tables (see kluczebazy.h) in transactions of its
// own; what that part committed stays when the step fails, and the step finds nothing left to do
// when it runs again.
//
// Steps 32 and 35 first widen the page key of STRONY in a transaction of their own (see
// PoszerzKluczStron); step 35 then moves the page files that radio and ZigBit sensors kept under
// their position to their page key, once, after its commit, and writes what it moved to the system
// log.
//
// Step 36 first makes the log of changed readings (zmianyodczytow.h), each object in a transaction
// of its own and only where it is missing. Step 37 first drops the triggers that filled the log in
// earlier versions, where present; the table and its rows stay. A connection attached before it
// keeps the old commit trigger loaded, which finds nothing noted and writes nothing.
//
// Step 38 first makes the numbering sequences (numeracja.h) where missing, then removes the live rows
// of sensors and controllers that no longer exist and seeds the sequences past every number found.

#include <QString>
#include <QStringList>
#include <functional>

class PolaczenieBazy;

inline constexpr int WersjaSchematu = 39;

// The whole check; runs once per start on the open main database. False when it met the connection
// lost (a server that stopped answering, a network error, a shutdown, on the database's connection or
// on the lock's): it then stops where it is, shows no box, drops the connection and gives the
// engine's words in `utrata`; run again once the database answers, it goes on safely from what was
// committed. Also false, with the connection kept and `utrata` untouched, when a stop signal came
// while it waited for another program's upgrade.
bool SprawdzPoprawnoscBazy(PolaczenieBazy& baza, QString* utrata = nullptr);
// The version ladder alone.
void SprawdzPoprawnoscBazyNowa(PolaczenieBazy& baza);
// One step (2 to WersjaSchematu): its statements and the version update in the edit transaction, committed once.
// On an error the step is rolled back, the box is shown (not for a lost connection) and the result is false.
bool AktualizujBazeDoWersji(PolaczenieBazy& baza, int wersja);
// The statements of step 2 to WersjaSchematu before the version update.
QStringList PoleceniaKroku(int wersja);
// The stored schema version; 1 when it cannot be read or is not a number.
int WersjaBazy(PolaczenieBazy& baza);
// The tables and columns of the legacy pass that the database lacks ("TABLE" or "TABLE.COLUMN"), and
// a sensor name column narrower than the pass makes it; empty when it has them all.
QStringList BrakiSchematu(PolaczenieBazy& baza);

// Moments of the check with the lock held, for a test that holds one program there while another
// starts: the repair pass about to run its items (the version table is there), the ladder about to
// start.
enum class EtapSprawdzenia { Naprawa, Drabina };
using HakSprawdzenia = std::function<void(PolaczenieBazy& baza, EtapSprawdzenia etap)>;
// Called from the thread running the check; nullptr removes it.
void UstawHakSprawdzenia(HakSprawdzenia hak);
