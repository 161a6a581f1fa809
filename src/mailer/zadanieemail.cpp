/*
 * Decides which password a mail account logs in with, and turns messages into task files and back.
 * ZapiszZadanieEmail has TrescZadaniaEmail lay the message out as text and hands the bytes to
 * ZapiszPlikZadaniaEmail, which writes, stamps and syncs a temporary file before linking it to its
 * final name. CzytajZadanieEmail parses the same layout, so a key or section name must change in
 * both places. The state kept between calls is the last stamp, which keeps this process's tasks in
 * order.
 */
#include "zadanieemail.h"

#include "folderprogramu.h"
#include "kodowanie.h"
#include "plikini.h"
#include "wspolne.h"
#include "zegar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

QString DomyslnySerwerPoczty() { return QStringLiteral("mail.pavona.pl"); }
QString DomyslnyUzytkownikPoczty() { return QStringLiteral("sundrel"); }

namespace {
// The one the maker's account was set up with.
QString HasloFabryczne() { return QStringLiteral("quarbenvitex"); }
}  // namespace

QString WbudowaneHasloNadawcy() {
    return PlikIni(QStringLiteral("ustawienia.ini"))
        .czytajTekst(QStringLiteral("Parametry"), QStringLiteral("DomyslneHasloNadawcy"), HasloFabryczne());
}

bool JestHaslemProducenta(const QString& haslo) {
    // Must come first: an installation may set an empty value, and an empty password would then
    // match it below.
    if (haslo.isEmpty()) return false;
    // The built-in one counts also where the installation sets another (or none) in its place: earlier
    // closes stored it with the settings.
    return haslo == HasloFabryczne() || haslo == WbudowaneHasloNadawcy();
}

bool JestKontemProducenta(const QString& serwer, const QString& uzytkownik) {
    // Host names ignore case, the login does not; spaces around either are dropped.
    return serwer.trimmed().compare(DomyslnySerwerPoczty(), Qt::CaseInsensitive) == 0 &&
           uzytkownik.trimmed() == DomyslnyUzytkownikPoczty();
}

QString HasloDlaSerwera(const QString& serwer, const QString& uzytkownik, const QString& haslo) {
    return JestHaslemProducenta(haslo) && !JestKontemProducenta(serwer, uzytkownik) ? QString() : haslo;
}

QString KontoPoczty::hasloLogowania() const {
    // A stored password of the maker's falls through as if none were stored, so the account alone
    // decides: a plant's own relay then gets an empty string.
    if (!HasloNadawcy.isEmpty() && !JestHaslemProducenta(HasloNadawcy)) return HasloNadawcy;
    return JestKontemProducenta(SerwerPoczty, UserNadawcy) ? WbudowaneHasloNadawcy() : QString();
}

QString FolderZadanEmail() {
    const QString folder = FolderProgramu::plik(QStringLiteral("EMAIL_SENDER"));
    // No failure is reported from here; ZapiszPlikZadaniaEmail checks that the folder exists. An
    // existing folder keeps its mode through mkpath, hence the chmod on every call.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

std::optional<QByteArray> TrescZadaniaEmail(const KontoPoczty& konto, const QString& adresat, const QString& temat,
                                            const QStringList* body, const QString& zalacznik) {
    bool ok = false;
    const int port = konto.PortPoczty.trimmed().toInt(&ok);
    // Text that is no whole number, such as "" or "25a", ends here; " 25 " passes and is written
    // back as 25.
    if (!ok) return std::nullopt;
    QString s;
    auto linia = [&s](const QString& l) { s += l + QStringLiteral("\r\n"); };
    linia(QStringLiteral("[task]"));
    linia(QStringLiteral("host=") + konto.SerwerPoczty);
    linia(QStringLiteral("username=") + konto.UserNadawcy);
    linia(QStringLiteral("usermail=") + konto.AdresNadawcy);
    // Takes the result of hasloLogowania, not the stored field, so the account rule is already
    // applied in the file.
    linia(QStringLiteral("password=") + ZakodujHaslo(konto.hasloLogowania()));
    linia(QStringLiteral("subject=") + temat);
    linia(QStringLiteral("to=") + adresat);
    linia(QStringLiteral("port=") + QString::number(port));
    linia(konto.jestSSL ? QStringLiteral("SSL=1") : QStringLiteral("SSL=0"));
    // The trailing space does no harm in CzytajZadanieEmail, which trims the value before
    // converting it.
    linia(QStringLiteral("repeatcount=2 "));
    if (!zalacznik.isEmpty()) {
        // The spelling is part of the format: the reader compares with exactly this name.
        linia(QStringLiteral("[attachement]"));
        linia(zalacznik);
    }
    // Has to be the last section: the reader stops looking for keys here, so a body line such as
    // "to=x" or "[task]" stays plain text.
    linia(QStringLiteral("[body]"));
    if (body) {
        for (const QString& l : *body) linia(l);
        s += QStringLiteral("\r\n");
    }
    return Kodowanie::naCp1250(s);
}

namespace {
// The sender takes a relay's tasks in the order of their modification times. The file system stamps a
// file with a coarse clock (a tick of some milliseconds), so two tasks written in a row could tie and
// go in the order of their random name parts: each task is stamped with the full-precision time, later
// than every task this process wrote before.
bool stempelZapisu(int fd) {
    static std::atomic<qint64> ostatni{0};
    timespec teraz {};
    ::clock_gettime(CLOCK_REALTIME, &teraz);
    qint64 ns = qint64(teraz.tv_sec) * 1000000000 + teraz.tv_nsec;
    qint64 poprzedni = ostatni.load();
    // A failed exchange reloads `poprzedni`, so the test runs again against the newer value. With
    // 1000 stored and the clock at 1000, ns becomes 1001; if another thread stores 1005 meanwhile,
    // the next round gives 1006. A clock set back is covered the same way.
    do {
        if (ns <= poprzedni) ns = poprzedni + 1;
    } while (!ostatni.compare_exchange_weak(poprzedni, ns));
    // The access time is left alone; the modification time is split into seconds and the rest,
    // 5000000123 giving 5 s and 123 ns.
    const timespec czasy[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    return ::futimens(fd, czasy) == 0;
}
}  // namespace

std::optional<QString> ZapiszZadanieEmail(const KontoPoczty& konto, const QString& adresat, const QString& temat,
                                          const QStringList* body, const QString& zalacznik, QString* blad) {
    const std::optional<QByteArray> tresc = TrescZadaniaEmail(konto, adresat, temat, body, zalacznik);
    if (!tresc) {
        if (blad) *blad = QStringLiteral("niepoprawny port poczty");
        return std::nullopt;
    }
    return ZapiszPlikZadaniaEmail(*tresc, blad);
}

std::optional<QString> ZapiszPlikZadaniaEmail(const QByteArray& tresc, QString* blad) {
    auto niepowodzenie = [blad](const QString& powod) -> std::optional<QString> {
        if (blad) *blad = powod;
        return std::nullopt;
    };
    const QString folder = FolderZadanEmail();
    if (!QFileInfo(folder).isDir()) return niepowodzenie(QStringLiteral("nie można utworzyć folderu ") + folder);

    // The sender only picks up "*.emt": the temporary name does not end so.
    const QTime t = Zegar::teraz().time();
    const QString tymczasowy = folder + QStringLiteral("/.zadanie-%1-%2.tmp")
                                            .arg(QCoreApplication::applicationPid())
                                            .arg(QRandomGenerator::global()->generate());
    const QByteArray sciezkaTymcz = QFile::encodeName(tymczasowy);
    // O_EXCL fails on a name already taken instead of writing into that file, and mode 0600
    // applies from creation, before the password is in it.
    const int fd = ::open(sciezkaTymcz.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return niepowodzenie(QStringLiteral("nie można utworzyć pliku: ") + QString::fromLocal8Bit(strerror(errno)));
    qsizetype zapisane = 0;
    // write() may take fewer bytes than asked, so the rest is offered again; an interrupted call
    // is repeated, and any other error leaves `zapisane` short, which counts as failure below.
    while (zapisane < tresc.size()) {
        const ssize_t n = ::write(fd, tresc.constData() + zapisane, static_cast<size_t>(tresc.size() - zapisane));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        zapisane += n;
    }
    // The order matters: a write after the stamp would change the modification time again, and the
    // sync comes last so that content and stamp are flushed before the final name appears.
    const bool zapisano = zapisane == tresc.size() && stempelZapisu(fd) && ::fsync(fd) == 0;
    // Saved at once, since close() and unlink() may overwrite errno.
    const int bladZapisu = errno;
    ::close(fd);
    if (!zapisano) {
        ::unlink(sciezkaTymcz.constData());
        return niepowodzenie(QStringLiteral("błąd zapisu pliku: ") + QString::fromLocal8Bit(strerror(bladZapisu)));
    }
    // link() refuses an existing name: a clash of the five numbers draws another random part.
    for (int proba = 0; proba < 100; ++proba) {
        // The parts are not padded: 9:05:07.042 gives "9_5_7_42_" and the random number. The time
        // was taken once, so only that number differs between tries.
        const QString nazwa = QStringLiteral("%1_%2_%3_%4_%5.emt")
                                  .arg(t.hour())
                                  .arg(t.minute())
                                  .arg(t.second())
                                  .arg(t.msec())
                                  .arg(QRandomGenerator::global()->bounded(32000));
        const QString docelowy = folder + QLatin1Char('/') + nazwa;
        // After the link both names lead to the same finished file, so removing the temporary one
        // leaves the task in place.
        if (::link(sciezkaTymcz.constData(), QFile::encodeName(docelowy).constData()) == 0) {
            ::unlink(sciezkaTymcz.constData());
            return docelowy;
        }
        // Another number can help only against a taken name; other errors would come back on each
        // try.
        if (errno != EEXIST) break;
    }
    const int bladNazwy = errno;
    ::unlink(sciezkaTymcz.constData());
    return niepowodzenie(QStringLiteral("nie można nadać nazwy plikowi: ") + QString::fromLocal8Bit(strerror(bladNazwy)));
}

std::optional<ZadanieEmail> CzytajZadanieEmail(const QByteArray& bajty, QString* blad) {
    auto niepowodzenie = [blad](const QString& powod) -> std::optional<ZadanieEmail> {
        if (blad) *blad = powod;
        return std::nullopt;
    };
    const QString tekst = Kodowanie::zPliku(bajty);
    QStringList linie = tekst.split(QStringLiteral("\r\n"));
    // A text without a single CR LF is taken as having bare LF line ends.
    if (linie.size() == 1) linie = tekst.split(QLatin1Char('\n'));
    ZadanieEmail z;
    bool task = false, maHost = false, maDo = false;
    int i = 0;
    QString sekcja;
    for (; i < linie.size(); ++i) {
        const QString& l = linie[i];
        if (l.trimmed().startsWith(QLatin1Char('['))) {
            sekcja = l.trimmed().toLower();
            if (sekcja == QStringLiteral("[task]")) task = true;
            if (sekcja == QStringLiteral("[body]")) {
                // Leaves `i` at the first body line; without a "[body]" section it ends at the
                // list's size and the body comes out empty.
                ++i;
                break;
            }
            continue;
        }
        if (sekcja == QStringLiteral("[attachement]")) {
            // The first non-empty line is the path; later ones are ignored.
            if (z.zalacznik.isEmpty() && !l.trimmed().isEmpty()) z.zalacznik = l.trimmed();
            continue;
        }
        // The first "=" divides the line, so "subject=a=b" gives the subject "a=b".
        const int rowne = l.indexOf(QLatin1Char('='));
        if (rowne < 0) continue;
        const QString klucz = l.left(rowne).trimmed().toLower();
        const QString wartosc = l.mid(rowne + 1);
        // The flags record that the line was there, not that it has a value: "host=" with nothing
        // after it counts as present.
        if (klucz == QStringLiteral("host")) z.host = wartosc.trimmed(), maHost = true;
        else if (klucz == QStringLiteral("username")) z.username = wartosc;
        else if (klucz == QStringLiteral("usermail")) z.usermail = wartosc.trimmed();
        else if (klucz == QStringLiteral("password")) z.password = OdkodujHaslo(wartosc);
        else if (klucz == QStringLiteral("subject")) z.subject = wartosc;
        else if (klucz == QStringLiteral("to")) z.to = wartosc.trimmed(), maDo = true;
        else if (klucz == QStringLiteral("port")) {
            bool ok = false;
            z.port = wartosc.trimmed().toInt(&ok);
            // A bad port rejects the whole task, whereas a line without "=" or with an unknown key
            // is skipped.
            if (!ok || z.port < 1 || z.port > 65535) return niepowodzenie(QStringLiteral("niepoprawny port"));
        } else if (klucz == QStringLiteral("ssl"))
            z.ssl = wartosc.trimmed() == QStringLiteral("1");
        else if (klucz == QStringLiteral("repeatcount"))
            z.repeatcount = std::clamp(wartosc.trimmed().toInt(), 1, 10);
    }
    if (!task || !maHost || !maDo) return niepowodzenie(QStringLiteral("niepełny plik zadania"));
    // The body is its lines up to the writer's closing empty line.
    QStringList tresc = linie.mid(i);
    while (!tresc.isEmpty() && tresc.last().isEmpty()) tresc.removeLast();
    // Empty lines inside the body survive, those at its end do not: "A", "", "B", "" becomes A, an
    // empty line and B, with no line end after B.
    z.body = tresc.join(QStringLiteral("\r\n"));
    return z;
}
