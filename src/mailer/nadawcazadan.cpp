#include "nadawcazadan.h"

#include "folderprogramu.h"
#include "plikini.h"
#include "pauzaponowienia.h"
#include "smtp.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zadanieemail.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {
void log(const QString& tekst) {
    try {
        LogEmail(LiniaLogu(QStringLiteral("sendrix: ") + tekst));
    } catch (const std::exception&) {
    }
}

QString folderStanow(const QString& folder) { return folder + QStringLiteral("/.ponowienia"); }

QString chwila(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

void usunStan(const QString& folder, const QString& nazwa) { QFile::remove(folderStanow(folder) + QLatin1Char('/') + nazwa); }

// Written whole or not at all: a sender stopped in the middle leaves the earlier state.
void zapiszStan(const QString& folder, const QString& nazwa, const StanPonowien& s) {
    QDir().mkpath(folderStanow(folder));
    QSaveFile f(folderStanow(folder) + QLatin1Char('/') + nazwa);
    if (!f.open(QIODevice::WriteOnly)) return;
    QString blad = s.blad;
    blad.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    f.write(QStringLiteral("pierwsza=%1\nnastepna=%2\nproby=%3\nblad=%4\n")
                .arg(chwila(s.pierwsza), chwila(s.nastepna))
                .arg(s.proby)
                .arg(blad)
                .toUtf8());
    f.commit();
}

void odloz(const QString& folder, const QString& plik, const QString& powod) {
    const QString nieudane = FolderNieudanych(folder);
    QDir().mkpath(nieudane);
    const QString cel = nieudane + QLatin1Char('/') + QFileInfo(plik).fileName();
    QFile::remove(cel);
    if (!QFile::rename(plik, cel)) QFile::remove(plik);  // never sent again and again
    usunStan(folder, QFileInfo(plik).fileName());
    log(QStringLiteral("%1 odłożony: %2").arg(QFileInfo(plik).fileName(), powod));
}

// State files whose task is gone (sent or moved by hand) go too.
void usunOsierocone(const QString& folder, const QStringList& zadania) {
    const QSet<QString> sa(zadania.begin(), zadania.end());
    for (const QString& n : QDir(folderStanow(folder)).entryList(QDir::Files))
        if (!sa.contains(n) && !QFile::exists(folder + QLatin1Char('/') + n)) usunStan(folder, n);
}
}  // namespace

QString FolderNieudanych(const QString& folder) { return folder + QStringLiteral("/nieudane"); }

std::optional<StanPonowien> CzytajStanPonowien(const QString& folder, const QString& nazwa) {
    QFile f(folderStanow(folder) + QLatin1Char('/') + nazwa);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    StanPonowien s;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const int i = l.indexOf(QLatin1Char('='));
        if (i < 0) continue;
        const QString k = l.left(i), w = l.mid(i + 1);
        if (k == QLatin1String("pierwsza")) s.pierwsza = QDateTime::fromString(w, Qt::ISODateWithMs).toLocalTime();
        else if (k == QLatin1String("nastepna")) s.nastepna = QDateTime::fromString(w, Qt::ISODateWithMs).toLocalTime();
        else if (k == QLatin1String("proby")) s.proby = w.toInt();
        else if (k == QLatin1String("blad")) s.blad = w;
    }
    // A state that cannot be read whole counts as none: the file is tried now and its day starts anew.
    if (!s.pierwsza.isValid() || !s.nastepna.isValid() || s.proby < 1) return std::nullopt;
    return s;
}

UstawieniaNadawcy CzytajUstawieniaNadawcy() {
    UstawieniaNadawcy u;
    PlikIni ini(QStringLiteral("ustawienia.ini"));
    u.plikCA = ini.czytajTekst(QStringLiteral("Parametry"), QStringLiteral("PlikCAPoczty"), QString()).trimmed();
    if (!u.plikCA.isEmpty()) u.plikCA = FolderProgramu::plik(u.plikCA);
    return u;
}

WynikNadawcy WyslijZadania(const QString& folder, const UstawieniaNadawcy& u) {
    WynikNadawcy w;
    const QStringList pliki = QDir(folder).entryList({QStringLiteral("*.emt")}, QDir::Files, QDir::Name);
    for (const QString& nazwa : pliki) {
        // A stop signal ends the pass after the message being sent; the rest wait for the next start.
        if (StrazProgramu::zatrzymany()) break;
        const QString sciezka = folder + QLatin1Char('/') + nazwa;
        const std::optional<StanPonowien> stan = CzytajStanPonowien(folder, nazwa);
        const QDateTime teraz = Zegar::teraz();
        // Not due yet, unless the due time lies further ahead than any pause (a clock set back).
        if (stan && !u.wszystkieTeraz && teraz < stan->nastepna &&
            teraz.msecsTo(stan->nastepna) <= PauzaPonowieniaMaksMs()) {
            ++w.czekajace;
            continue;
        }
        QFile f(sciezka);
        if (!f.open(QIODevice::ReadOnly)) continue;  // gone meanwhile
        const QByteArray bajty = f.readAll();
        f.close();
        QString blad;
        const std::optional<ZadanieEmail> z = CzytajZadanieEmail(bajty, &blad);
        if (!z) {
            ++w.nieudane;
            odloz(folder, sciezka, blad);
            continue;
        }
        KontoSMTP konto;
        konto.host = z->host;
        konto.port = z->port;
        konto.uzytkownik = z->username;
        // A task written by an earlier version may carry the maker's password for another server.
        konto.haslo = HasloDlaSerwera(z->host, z->username, z->password);
        konto.nadawca = z->usermail;
        konto.tlsOdPoczatku = z->ssl;
        konto.plikCA = u.plikCA;
        konto.limitCzasuS = u.limitCzasuS;
        // One try per pass: the pauses between passes replace the file's own "repeatcount".
        bool ostateczna = false;
        if (WyslijSMTP(konto, {z->to, z->subject, z->body, z->zalacznik, QString()}, &blad, &ostateczna)) {
            ++w.wyslane;
            QFile::remove(sciezka);
            usunStan(folder, nazwa);
            log(stan ? QStringLiteral("%1 wysłany do %2 po %3 nieudanych próbach").arg(nazwa, z->to).arg(stan->proby)
                     : QStringLiteral("%1 wysłany do %2").arg(nazwa, z->to));
            continue;
        }
        const QDateTime poTej = Zegar::teraz();
        StanPonowien s;
        s.pierwsza = stan ? stan->pierwsza : poTej;
        s.proby = stan ? stan->proby + 1 : 1;
        s.blad = blad;
        if (ostateczna) {
            ++w.nieudane;
            odloz(folder, sciezka, QStringLiteral("do %1 odrzucony przez serwer: %2").arg(z->to, blad));
        } else if (s.pierwsza.msecsTo(poTej) >= CzasPonawianiaMs()) {
            ++w.nieudane;
            odloz(folder, sciezka,
                  QStringLiteral("do %1 nie wysłany przez dobę, %2 prób: %3").arg(z->to).arg(s.proby).arg(blad));
        } else {
            ++w.czekajace;
            s.nastepna = poTej.addMSecs(PauzaPonowieniaMs(s.proby));
            zapiszStan(folder, nazwa, s);
            // The first failure of a file is logged; its later tries only when they end.
            if (!stan) log(QStringLiteral("%1 do %2 czeka na ponowienie: %3").arg(nazwa, z->to, blad));
        }
    }
    usunOsierocone(folder, pliki);
    return w;
}
