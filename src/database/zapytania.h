#pragma once
// The named statements of the two data modules (TDMbazy and Tdmbazy2): for each its name, the
// connection it belongs to (the main database, or the process registry for the five statements on
// PROCESY), the transaction it runs in (browse for selects, edit for writes) and its text. The data
// modules create their queries from this catalogue; windows and services use them by name.

#include "polaczeniebazy.h"

#include <QString>
#include <memory>
#include <span>

struct DefinicjaZapytania {
    enum class Modul { TDMbazy, Tdmbazy2 };
    enum class Baza { Glowna, Rejestr };
    const char* nazwa;
    Modul modul;
    Baza baza;
    TransakcjaBazy::Rodzaj transakcja;
    // The statement text; nullptr for the general statements (qUniwersalne, quniwBrows, IBQuery1,
    // IBQuery2), whose whole text each use sets.
    const char* sql;
};

// Looks a statement up by name (case ignored); nullptr when there is none.
const DefinicjaZapytania* ZnajdzZapytanie(const QString& nazwa);
std::span<const DefinicjaZapytania> WszystkieZapytania();
// The page counters of a sensor (qZwieksznrstrony) or of every attached sensor of a controller
// (qZwieksznrstronyKLEMPOS): every writer of NR_STRONY, AKTUALNA_STRONA and DATA_REJ_W_CENTR uses this
// text, with the parameters that LicznikStron sets.
QString SqlLicznikaStron(bool calaCentralka);
// The parameters of that statement: the sensor's (or controller's) number, the next page, the current
// page and the time of the update.
void LicznikStron(ZapytanieBazy& q, int nr, int nrStrony, int aktualna, const QDateTime& kiedy);
// A query of the named statement on its connection and transaction. Throws BladBazy for an unknown
// name.
std::unique_ptr<ZapytanieBazy> UtworzZapytanie(const QString& nazwa, PolaczenieBazy& glowna, PolaczenieBazy& rejestr);
