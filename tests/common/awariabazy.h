#pragma once
// Takes a database away under a running program as a real outage does: Firebird's own shutdown of the
// database file and back online (gfix on the bare file path, with the program's private Firebird root,
// so the shutdown reaches this process's attachments through the shared lock space), or one
// attachment killed through the monitoring tables as an administrator would.

#include "korzenfirebird.h"
#include "polaczeniebazy.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace awariabazy {
// Runs gfix as the embedded administrator (no password travels: the embedded engine trusts the
// local user). The output is handed back for failure messages.
inline bool gfix(const QStringList& argumenty, QString* wyjscie = nullptr) {
    QString program = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (program.isEmpty()) program = QStringLiteral("/usr/bin/gfix");
    QProcess p;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("FIREBIRD"), KorzenFirebird::przygotuj());
    p.setProcessEnvironment(srodowisko);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argumenty + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (wyjscie) *wyjscie = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Full shutdown at once: every attachment is killed and new ones are refused.
inline bool WylaczBaze(const QString& plik, QString* wyjscie = nullptr) {
    return gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0"), plik},
                wyjscie);
}
inline bool WlaczBaze(const QString& plik, QString* wyjscie = nullptr) {
    return gfix({QStringLiteral("-online"), plik}, wyjscie);
}

// The server's number of an open connection's attachment.
inline qint64 IdPolaczenia(PolaczenieBazy& baza) {
    ZapytanieBazy q(baza.przegladanie(), QStringLiteral("select current_connection from rdb$database"));
    q.otworz();
    const qint64 id = q.pole(0).toLongLong();
    q.zamknij();
    return id;
}

// Kills one attachment from a connection of its own, as the administrator's monitoring tables allow.
inline void ZerwijPolaczenie(const QString& nazwaBazy, qint64 idPolaczenia) {
    PolaczenieBazy admin;
    admin.otworz(nazwaBazy);
    ZapytanieBazy q(admin.edycja(), QStringLiteral("delete from mon$attachments where mon$attachment_id = :ID"));
    q.ustawParametr(QStringLiteral("ID"), idPolaczenia);
    q.wykonaj();
    admin.edycja().commit();
}
}  // namespace awariabazy
