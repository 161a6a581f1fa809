#pragma once
// Takes a database away under a running program as a real outage does: Firebird's own shutdown of the
// database file and back online (gfix on the bare file path, with the program's private Firebird root,
// so the shutdown reaches this process's attachments through the shared lock space), or one
// attachment killed through the monitoring tables as an administrator would.

#include "polaczeniebazy.h"

#include <QString>
#include <QStringList>

namespace awariabazy {
// Runs gfix as the embedded administrator (no password travels: the embedded engine trusts the
// local user). The output is handed back for failure messages.
bool gfix(const QStringList& argumenty, QString* wyjscie = nullptr);

// Full shutdown at once: every attachment is killed and new ones are refused.
bool WylaczBaze(const QString& plik, QString* wyjscie = nullptr);
bool WlaczBaze(const QString& plik, QString* wyjscie = nullptr);

// The server's number of an open connection's attachment.
qint64 IdPolaczenia(PolaczenieBazy& baza);

// Kills one attachment from a connection of its own, as the administrator's monitoring tables allow.
void ZerwijPolaczenie(const QString& nazwaBazy, qint64 idPolaczenia);
}  // namespace awariabazy
