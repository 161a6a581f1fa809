#include "korzenfirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <mutex>

#include <cstdlib>
#include <unistd.h>

namespace {
const char* const wpisy[] = {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"};

const QByteArray konfiguracja =
    "# Private Firebird root of the monitoring system: several processes share one database file\n"
    "# through the embedded engine.\n"
    "ServerMode = SuperClassic\n";

void utworzKorzen(const QString& folder) {
    QDir().mkpath(folder);
    const QString systemowy = KorzenFirebird::korzenSystemowy();
    for (const char* w : wpisy) {
        const QString cel = systemowy + QLatin1Char('/') + QLatin1String(w);
        const QString link = folder + QLatin1Char('/') + QLatin1String(w);
        const QFileInfo fi(link);
        if (fi.isSymLink() && fi.symLinkTarget() == cel) continue;
        if (fi.exists() || fi.isSymLink()) QFile::remove(link);
        // Another process may create the same link at the same moment; the link is the same then.
        if (::symlink(QFile::encodeName(cel).constData(), QFile::encodeName(link).constData()) != 0) {
        }
    }
    // Aliases: the system's list when there is one, else an empty file.
    const QString aliasy = folder + QStringLiteral("/databases.conf");
    const QString aliasySystemu = systemowy + QStringLiteral("/databases.conf");
    if (!QFileInfo(aliasy).exists() && !QFileInfo(aliasy).isSymLink()) {
        if (QFileInfo::exists(aliasySystemu))
            ::symlink(QFile::encodeName(aliasySystemu).constData(), QFile::encodeName(aliasy).constData());
        else {
            QSaveFile f(aliasy);
            if (f.open(QIODevice::WriteOnly)) f.commit();
        }
    }
    const QString conf = folder + QStringLiteral("/firebird.conf");
    QFile obecny(conf);
    if (obecny.open(QIODevice::ReadOnly) && obecny.readAll() == konfiguracja) return;
    QSaveFile f(conf);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(konfiguracja);
        f.commit();
    }
}
}  // namespace

namespace KorzenFirebird {
QString korzenSystemowy() {
    const QStringList kandydaci = {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                                   QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0"),
                                   QStringLiteral("/usr/lib/firebird/3.0"),
                                   QStringLiteral("/opt/firebird")};
    for (const QString& k : kandydaci)
        if (QFileInfo::exists(k + QStringLiteral("/plugins"))) return k;
    return kandydaci.first();
}

QString przygotuj() {
    static std::once_flag raz;
    static QString folder;
    std::call_once(raz, [] {
        folder = QDir::tempPath() + QStringLiteral("/pavona-firebird");
        utworzKorzen(folder);
        ::setenv("FIREBIRD", QFile::encodeName(folder).constData(), 1);
    });
    return folder;
}
}  // namespace KorzenFirebird
