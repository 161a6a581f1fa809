#pragma once
// Numbers of sensors, controllers, users and sensor groups are given once: a new one takes a number
// above every number its table has ever held, so that nothing kept under a deleted one's number (an
// open alarm, a switch-off, a counter setting, history, events) passes to the new one. Each kind has a
// sequence, seeded past the largest number found in the table, its archive copy and every table that
// keeps the number, and seeded again after anything that writes numbers itself (a configuration
// restore). A database without the sequences yet (a program older than the schema step reaching it)
// falls back to the largest number found + 1.

#include <QString>
#include <QStringList>

class PolaczenieBazy;
class TransakcjaBazy;

enum class Numeracja { Czujniki, Centralki, Uzytkownicy, GrupyCzujnikow };

// The sequence of a kind.
QString SekwencjaNumerow(Numeracja n);

// Creates the sequences that are missing, each statement committed on its own (DDL).
void UtworzSekwencjeNumerow(PolaczenieBazy& baza);

// The largest number of the kind found in any table that keeps it (0 when none).
qint64 NajwiekszyZnanyNumer(TransakcjaBazy& t, Numeracja n);

// Raises each sequence to at least the largest number found; never lowers one. Throws BladBazy when a
// sequence cannot be read or moved.
void UstawNumeryPonadNajwieksze(TransakcjaBazy& t);
// The same in a transaction of its own; false (and the transaction rolled back) on a failure.
bool UstawNumeryPonadNajwieksze(PolaczenieBazy& baza);

// Reserves `ile` consecutive new numbers of the kind and returns the first. Throws BladBazy.
int NowyNumer(TransakcjaBazy& t, Numeracja n, int ile = 1);
// The same in a transaction of its own on the connection's edit side.
int NowyNumer(PolaczenieBazy& baza, Numeracja n, int ile = 1);
