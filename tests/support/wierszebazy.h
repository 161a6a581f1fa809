#pragma once
// Query results as texts that a test compares in one assertion.

#include "polaczeniebazy.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

// The rows of a query as "field/field/..." texts, date-times in the given form.
QStringList WierszeZapytania(TransakcjaBazy& transakcja, const QString& sql,
                            const QString& formatCzasu = QStringLiteral("hh:mm:ss"));

// Attachments to the database other than the connection's own, as the monitoring tables see them
// (each call in a new snapshot: the browse transaction is committed after the count).
int ObcePolaczenia(PolaczenieBazy& baza);

// Another connection's insert of the upgrade lock's row waits in the engine, as the process registry's
// monitoring tables show through `rejestr` (in a new snapshot each call).
bool CzekaNaBlokadeAktualizacji(PolaczenieBazy& rejestr);
