#include "awariabazy.h"

#include "korzenfirebird.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace awariabazy {
// Runs gfix as the embedded administrator (no password travels: the embedded engine trusts the
// local user). The output is handed back for failure messages. Started with posix_spawn rather than a
// fork of this many-threaded process, which the thread sanitizer does not allow.
bool gfix(const QStringList& argumenty, QString* wyjscie) {
    QString program = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (program.isEmpty()) program = QStringLiteral("/usr/bin/gfix");
    QTemporaryFile plikWyjscia;
    if (!plikWyjscia.open()) return false;
    std::vector<QByteArray> arg{QFile::encodeName(program)};
    for (const QString& a : argumenty + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")})
        arg.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : arg) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> srodowisko{"FIREBIRD=" + QFile::encodeName(KorzenFirebird::przygotuj())};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "FIREBIRD=", 9) != 0) srodowisko.emplace_back(*e);
    std::vector<char*> envp;
    for (QByteArray& e : srodowisko) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_adddup2(&akcje, plikWyjscia.handle(), 1);
    posix_spawn_file_actions_adddup2(&akcje, plikWyjscia.handle(), 2);
    pid_t pid = 0;
    const int wynik = posix_spawn(&pid, argv[0], &akcje, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&akcje);
    if (wynik != 0) return false;
    int stan = 0;
    while (waitpid(pid, &stan, 0) < 0 && errno == EINTR) {
    }
    if (wyjscie) {
        QFile f(plikWyjscia.fileName());
        if (f.open(QIODevice::ReadOnly)) *wyjscie = QString::fromLocal8Bit(f.readAll());
    }
    return WIFEXITED(stan) && WEXITSTATUS(stan) == 0;
}

// Full shutdown at once: every attachment is killed and new ones are refused.
bool WylaczBaze(const QString& plik, QString* wyjscie) {
    return gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0"), plik},
                wyjscie);
}
bool WlaczBaze(const QString& plik, QString* wyjscie) {
    return gfix({QStringLiteral("-online"), plik}, wyjscie);
}

// The server's number of an open connection's attachment.
qint64 IdPolaczenia(PolaczenieBazy& baza) {
    ZapytanieBazy q(baza.przegladanie(), QStringLiteral("select current_connection from rdb$database"));
    q.otworz();
    const qint64 id = q.pole(0).toLongLong();
    q.zamknij();
    return id;
}

// Kills one attachment from a connection of its own, as the administrator's monitoring tables allow.
void ZerwijPolaczenie(const QString& nazwaBazy, qint64 idPolaczenia) {
    PolaczenieBazy admin;
    admin.otworz(nazwaBazy);
    ZapytanieBazy q(admin.edycja(), QStringLiteral("delete from mon$attachments where mon$attachment_id = :ID"));
    q.ustawParametr(QStringLiteral("ID"), idPolaczenia);
    q.wykonaj();
    admin.edycja().commit();
}
}  // namespace awariabazy
