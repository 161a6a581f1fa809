#pragma once
// The keys of the base tables on databases that were not made from the shipped script. The sensor,
// controller and archive numbers and the (sensor, time) pairs of readings, alarm rows and gaps are
// primary keys there, and the previous reading and alarm row are found through descending indexes;
// a database brought up from an older form by the legacy pass and the ladder has none of them. The
// ladder step that adds them works in two parts:
//
// - the clean-up, each table in its own committed transaction (a NOT NULL mark added in the same
//   transaction as the delete of the empty rows fails at commit): rows with an empty key column are
//   deleted; of rows equal in every column one is kept; rows that share a key but differ elsewhere
//   are all kept, the first written keeps the key and each later one is moved to the next free
//   millisecond after it (sensor, time keys) or to the next free number (number keys). The counts
//   of a table where anything changed go to the system log. The work runs on the server;
//   the descending indexes are created first so that the look-ups of a clash do not scan the table;
// - the statements of the step itself, in the step's transaction: NOT NULL marks, primary keys and
//   indexes, each only when the catalogue does not have it yet.
//
// A table that already has its primary key is left as it is, so a database made from the shipped
// script passes through unchanged.

#include <QStringList>

class PolaczenieBazy;

// The clean-up. Throws BladBazy; what was committed before the error stays (nothing is lost by it).
void UporzadkujWierszeKluczy(PolaczenieBazy& baza);
// The statements of the step: EXECUTE BLOCKs that look in the catalogue before each change.
QStringList PoleceniaKluczy();
