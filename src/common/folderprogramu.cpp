#include "folderprogramu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {
QMutex blokada;
QString nadpisany;
// PAVONA_HOME as found and the absolute folder it named then: a relative value is taken against the
// working folder once, so every later look-up and every started program get the same folder.
QByteArray zmienna;
QString zeZmiennej;

QString znajdzBezWielkosciLiter(const QString& sciezka) {
    if (QFileInfo::exists(sciezka)) return sciezka;
    const bool bezwzgledna = sciezka.startsWith('/');
    const QStringList czesci = sciezka.split('/', Qt::SkipEmptyParts);
    QString wynik = bezwzgledna ? QStringLiteral("/") : QString();
    bool dalejSzukaj = true;
    for (int i = 0; i < czesci.size(); ++i) {
        const QString& c = czesci[i];
        QString nastepny = wynik.isEmpty() || wynik.endsWith('/') ? wynik + c : wynik + '/' + c;
        if (dalejSzukaj && !QFileInfo::exists(nastepny)) {
            QDir katalog(wynik.isEmpty() ? QStringLiteral(".") : wynik);
            const QStringList wpisy = katalog.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
            bool znaleziony = false;
            for (const QString& w : wpisy) {
                if (w.compare(c, Qt::CaseInsensitive) == 0) {
                    nastepny = wynik.isEmpty() || wynik.endsWith('/') ? wynik + w : wynik + '/' + w;
                    znaleziony = true;
                    break;
                }
            }
            if (!znaleziony) dalejSzukaj = false;
        }
        wynik = nastepny;
    }
    return wynik;
}
}  // namespace

QString FolderProgramu::sciezka() {
    const QByteArray env = qgetenv("PAVONA_HOME");
    {
        QMutexLocker l(&blokada);
        if (!nadpisany.isEmpty()) return nadpisany;
        if (!env.isEmpty()) {
            if (env != zmienna || zeZmiennej.isEmpty()) {
                zmienna = env;
                zeZmiennej = QDir::cleanPath(QDir(QString::fromLocal8Bit(env)).absolutePath());
            }
            return zeZmiennej;
        }
    }
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Before the application object exists (the start-up switches): the executable's own folder.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    if (exe.exists()) return QFileInfo(exe.symLinkTarget()).absolutePath();
    return QDir::currentPath();
}

void FolderProgramu::ustaw(const QString& folder) {
    QMutexLocker l(&blokada);
    nadpisany = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString FolderProgramu::plik(const QString& nazwa) {
    QString n = nazwa;
    n.replace('\\', '/');
    // "c:/..." style names keep only the part after the drive letter.
    if (n.size() >= 2 && n[1] == ':' && n[0].isLetter()) n = n.mid(2);
    if (!n.startsWith('/')) n = sciezka() + '/' + n;
    return znajdzBezWielkosciLiter(QDir::cleanPath(n));
}
