#include "wzorzecbazy.h"

#include "folderprogramu.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>

namespace WzorzecBazy {

// Makes `nazwa` in `folder` from `skrypt`, with the schema check run on it when `sprawdz`.
void utworz(const QString& folder, const QString& nazwa, const QString& skrypt, bool sprawdz) {
    const QString poprzedni = FolderProgramu::sciezka();
    FolderProgramu::ustaw(folder);
    {
        PolaczenieBazy b;
        Schemat::utworzBaze(b, "embedded:" + QDir(folder).filePath(nazwa), skrypt);
        if (sprawdz) SprawdzPoprawnoscBazy(b);
        b.zamknij();
    }
    FolderProgramu::ustaw(poprzedni);
}

// The path of a template of `nazwa` made from `skrypt` (checked when `sprawdz`), made first if it
// does not exist yet. Without the build's template folder it is made once per process.
QString sciezka(const QString& nazwa, const QString& skrypt, bool sprawdz) {
#if defined(PAVONA_WZORCE_BAZ) && defined(PAVONA_BIBLIOTEKA_BAZY)
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(skrypt.toUtf8());
    h.addData(sprawdz ? QByteArrayView("1") : QByteArrayView("0"));
    const QFileInfo biblioteka(QStringLiteral(PAVONA_BIBLIOTEKA_BAZY));
    h.addData(QByteArray::number(biblioteka.lastModified().toMSecsSinceEpoch()));
    h.addData(QByteArray::number(biblioteka.size()));
    const QString klucz = QString::fromLatin1(h.result().toHex().left(16));
    const QFileInfo plik(nazwa);
    // The checked and the unchecked template live side by side; each replaces only its own kind.
    const QString rodzaj = plik.completeBaseName() + (sprawdz ? "-sprawdzony-" : "-surowy-");
    const QString wzorzec = rodzaj + klucz + "." + plik.suffix();
    const QString udostepnione = qEnvironmentVariable("PAVONA_TEST_WZORCE");
    if (!udostepnione.isEmpty() && QDir(udostepnione).exists(wzorzec)) return QDir(udostepnione).filePath(wzorzec);
    QDir folder(QStringLiteral(PAVONA_WZORCE_BAZ));
    if (folder.exists(wzorzec)) return folder.filePath(wzorzec);

    if (!folder.mkpath(QStringLiteral("."))) throw std::runtime_error("cannot make the template folder");
    const QByteArray blokada = QFile::encodeName(folder.filePath(plik.completeBaseName() + ".lock"));
    const int fd = ::open(blokada.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot lock the template folder");
    }
    // Closing the descriptor releases the lock, also when making the database throws.
    struct Zwolnij {
        int fd;
        ~Zwolnij() { ::close(fd); }
    } zwolnij{fd};
    if (!folder.exists(wzorzec)) {
        QTemporaryDir roboczy(folder.filePath(QStringLiteral("robocze-XXXXXX")));
        if (!roboczy.isValid()) throw std::runtime_error("cannot make a work folder for the template");
        utworz(roboczy.path(), nazwa, skrypt, sprawdz);
        // Templates of earlier builds go; a test still copying one keeps its open file.
        for (const QString& stary :
             folder.entryList({rodzaj + "*." + plik.suffix()}, QDir::Files))
            folder.remove(stary);
        // The rename makes the finished file appear at once: no test copies a half-made template.
        if (!QFile::rename(QDir(roboczy.path()).filePath(nazwa), folder.filePath(wzorzec)))
            throw std::runtime_error("cannot move the template into place");
    }
    return folder.filePath(wzorzec);
#else
    static QTemporaryDir wzorce;
    const QString sciezkaWzorca = QDir(wzorce.path()).filePath(nazwa + (sprawdz ? "-1" : "-0"));
    if (!QFileInfo::exists(sciezkaWzorca)) {
        QTemporaryDir roboczy(QDir(wzorce.path()).filePath(QStringLiteral("robocze-XXXXXX")));
        utworz(roboczy.path(), nazwa, skrypt, sprawdz);
        QFile::rename(QDir(roboczy.path()).filePath(nazwa), sciezkaWzorca);
    }
    return sciezkaWzorca;
#endif
}

void udostepnij(const QString& folder, unsigned uid, unsigned gid, QProcessEnvironment& srodowisko) {
#if defined(PAVONA_WZORCE_BAZ)
    const QDir wzorce(QStringLiteral(PAVONA_WZORCE_BAZ));
    const QString cel = QDir(folder).filePath(QStringLiteral("wzorce"));
    QDir().mkpath(cel);
    if (::chown(QFile::encodeName(cel).constData(), uid, gid) != 0) return;
    for (const QString& nazwa : wzorce.entryList({QStringLiteral("*.gdb")}, QDir::Files)) {
        const QString kopia = QDir(cel).filePath(nazwa);
        if (QFile::copy(wzorce.filePath(nazwa), kopia)) (void)::chown(QFile::encodeName(kopia).constData(), uid, gid);
    }
    srodowisko.insert(QStringLiteral("PAVONA_TEST_WZORCE"), cel);
#else
    Q_UNUSED(folder);
    Q_UNUSED(uid);
    Q_UNUSED(gid);
    Q_UNUSED(srodowisko);
#endif
}

// A copy of the template at `cel`; false when the copy failed.
bool kopiuj(const QString& nazwa, const QString& skrypt, bool sprawdz, const QString& cel) {
    return QFile::copy(sciezka(nazwa, skrypt, sprawdz), cel);
}

}  // namespace WzorzecBazy
