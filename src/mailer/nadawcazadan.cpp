#include "nadawcazadan.h"

#include "folderprogramu.h"
#include "plikini.h"
#include "smtp.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zadanieemail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace {
void log(const QString& tekst) {
    try {
        LogEmail(LiniaLogu(QStringLiteral("sendrix: ") + tekst));
    } catch (const std::exception&) {
    }
}

void odloz(const QString& folder, const QString& plik, const QString& powod) {
    QDir(folder).mkpath(QStringLiteral("nieudane"));
    const QString cel = folder + QStringLiteral("/nieudane/") + QFileInfo(plik).fileName();
    QFile::remove(cel);
    if (!QFile::rename(plik, cel)) QFile::remove(plik);  // never sent again and again
    log(QStringLiteral("%1 odłożony: %2").arg(QFileInfo(plik).fileName(), powod));
}
}  // namespace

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
        WiadomoscSMTP m{z->to, z->subject, z->body, z->zalacznik, QString()};
        bool wyslano = false;
        for (int proba = 1; proba <= z->repeatcount && !wyslano; ++proba) {
            if (proba > 1) std::this_thread::sleep_for(std::chrono::milliseconds(u.pauzaMiedzyProbamiMs));
            wyslano = WyslijSMTP(konto, m, &blad);
        }
        if (wyslano) {
            ++w.wyslane;
            QFile::remove(sciezka);
            log(QStringLiteral("%1 wysłany do %2").arg(nazwa, z->to));
        } else {
            ++w.nieudane;
            odloz(folder, sciezka, QStringLiteral("do %1 po %2 próbach: %3").arg(z->to).arg(z->repeatcount).arg(blad));
        }
    }
    return w;
}
