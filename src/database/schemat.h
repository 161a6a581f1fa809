#pragma once
// The shipped empty databases: the main database "DATAnew.gdb" (domain TYP_ODCZYTY and the tables
// every installation starts with) and the process-registry database "datalog.gdb" (table PROCESY).
// Their creation scripts are the files sql/schemat.sql and sql/datalog.sql, compiled in.

#include <QString>
#include <QStringList>

class PolaczenieBazy;

namespace Schemat {
QString skryptBazyGlownej();
QString skryptRejestru();
// The statements of a script, split at ";" outside quotes and comments; pieces holding only
// comments are left out.
QStringList podzielSkrypt(const QString& skrypt);
// Runs every statement of the script, each committed on its own. Throws BladBazy at the first error.
void wykonajSkrypt(PolaczenieBazy& baza, const QString& skrypt);
// Creates a new database on the connection string and fills it from the script; the connection is
// left open on it. Throws BladBazy (also when the file exists).
void utworzBaze(PolaczenieBazy& baza, const QString& polaczenie, const QString& skrypt);

inline const char* const NazwaBazyGlownej = "DATAnew.gdb";
inline const char* const NazwaRejestru = "datalog.gdb";
// Installation step: creates "DATAnew.gdb" and "datalog.gdb" in the folder (the program folder when
// empty) when they are missing, in embedded mode. Returns the names of the files created; throws
// BladBazy when one cannot be created.
QStringList utworzBrakujaceBazy(const QString& folder = QString());
}  // namespace Schemat
