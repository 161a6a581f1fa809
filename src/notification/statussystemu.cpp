/*
 * Runs the clock tick that in direct mode refreshes the stored server time and then tries both
 * status channels, and on a client only derives the time to show. Each channel passes the same
 * steps: its switches, the due test against its last booked day and hour, the booking, the
 * recipient list, then one hand-over per line. The two channels book separately but share the
 * settings file and its failure report. Database errors are caught inside the tick, so the senders
 * and the returned time do not depend on them.
 */
#include "statussystemu.h"

#include "dmbazy.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "silnikpowiadomien.h"
#include "tekstypowiadomien.h"
#include "wspolne.h"
#include "wywolaniewtoku.h"
#include "zegar.h"

#include <QThread>

namespace {
QString tekstBledu(const std::exception& e) {
    if (const auto* b = dynamic_cast<const BladBazy*>(&e)) return b->komunikat();
    return QString::fromUtf8(e.what());
}

// Handed to the e-mail queue as its log callback; a log that cannot be written is ignored, so it
// cannot disturb the sending.
void logMailaStatusu(const QString& tekst, const QString& separator) {
    try {
        LogEmail(FormatPowiadomien::dataCzas(Zegar::teraz()) + separator + tekst);
    } catch (const std::exception&) {
    }
}

QString godzinaMinuta(const QDateTime& t) {
    return QStringLiteral("%1:%2").arg(t.time().hour(), 2, 10, QLatin1Char('0')).arg(t.time().minute(), 2, 10, QLatin1Char('0'));
}
}  // namespace

// With odKtorej 8, coIle 4 and a message booked at 8 today, 11 is not due (3 < 4) and 12 is. After
// midnight the day differs, yet nothing is due before 8.
bool StatusNalezny(const QDateTime& teraz, int odKtorej, int coIle, int ostatniDzien, int ostatniaGodzina) {
    const int godzina = teraz.time().hour();
    if (godzina < odKtorej) return false;
    return teraz.date().day() != ostatniDzien || godzina - ostatniaGodzina >= coIle;
}

StatusSystemu::StatusSystemu(TDMbazy& dm, KolejkaSMS& kolejka, KolejkaZadanEmail& maile)
    : dm_(dm), kolejka_(kolejka), maile_(maile), przerwa_(QStringLiteral("Czas serwera")) {}

QString StatusSystemu::TekstStatusu(const QDateTime& teraz) {
    return UsunPolskieZnaki(QStringLiteral("PAVONA-SOFT status: ") + FormatPowiadomien::dataCzas(teraz));
}

void StatusSystemu::czekaj() {
    // As the engine's senders: painting and timers go on, a click waits until the sending has ended.
    const WywolanieWToku wToku;
    PrzetworzZdarzenia();
    if (pauzaMs > 0) QThread::msleep(static_cast<unsigned long>(pauzaMs));
    PrzetworzZdarzenia();
}

// A missing row gives an invalid time, not an empty optional; the direct branch treats that as
// outdated.
std::optional<QDateTime> StatusSystemu::czytajCzasSerwera() {
    TransakcjaBazy& t = dm_.IBTransactionBrowse();
    // The value as stored now; a list window still reading keeps its snapshot.
    if (!t.maOtwarteZapytania()) t.commit();
    ZapytanieBazy q(t, QStringLiteral("select * from konfiguracja"));
    q.otworz();
    if (q.eof()) return QDateTime();
    return q.pole(QStringLiteral("CZAS_SERWERA")).toDateTime();
}

QString StatusSystemu::TimerCzasTimer(int trybPracy) {
    const QDateTime teraz = Zegar::teraz();
    if (trybPracy == 1) {
        try {
            const std::optional<QDateTime> serwer = czytajCzasSerwera();
            // A difference of up to a minute either way is left alone, so the row is written about
            // once a minute instead of at every tick.
            if (serwer && (!serwer->isValid() || qAbs(serwer->msecsTo(teraz)) > 60000)) {
                ZapytanieBazy u(dm_.IBTransactionEdit(), QStringLiteral("update konfiguracja set czas_serwera= :czas"));
                u.ustawParametr(QStringLiteral("czas"), teraz);
                dm_.WykonajZapis(u);
            }
            przerwa_.odpowiedz();
        } catch (const std::exception& e) {
            przerwa_.odmowa(tekstBledu(e));
        }
        WysylajMaileStatus();
        WysylajGSMStatus();
        return godzinaMinuta(teraz);
    }
    try {
        const std::optional<QDateTime> serwer = czytajCzasSerwera();
        if (serwer && *serwer != ostatnioOdczytanyCzas_) {
            ostatnioOdczytanyCzas_ = *serwer;
            chwilaZmiany_ = teraz;
            // Between two changes of the stored time the shown one advances a second per tick, for
            // less than 60 s of local time since the last change.
            pokazanyCzas_ = *serwer;
        } else if (chwilaZmiany_.isValid() && chwilaZmiany_.msecsTo(teraz) < 60000 && pokazanyCzas_.isValid()) {
            pokazanyCzas_ = pokazanyCzas_.addSecs(1);
        }
        przerwa_.odpowiedz();
    } catch (const std::exception& e) {
        przerwa_.odmowa(tekstBledu(e));
    }
    // After a failed read the last shown time stays; "00:00" appears only until a first valid time
    // was read.
    return pokazanyCzas_.isValid() ? godzinaMinuta(pokazanyCzas_) : QStringLiteral("00:00");
}

bool StatusSystemu::nalezny(Ksiegowanie& k, const QDateTime& teraz, int odKtorej, int coIle) {
    if (k.niezapisane) {
        // The file lags behind: the message booked in memory decides, and the file is tried again
        // once a minute (not at every tick of a full disk).
        if (!k.proba.isValid() || k.proba.secsTo(teraz) >= 60) zapiszKsiegowanie(k, teraz);
        // Memory decides even if the retry just succeeded: the file then holds the same two
        // values.
        return StatusNalezny(teraz, odKtorej, coIle, k.dzien, k.godzina);
    }
    PlikIni ini(plikUstawien);
    const QString P = QStringLiteral("Parametry");
    // Missing keys read as 0, which is no day of a month, so the first message is due as soon as
    // odKtorej is reached.
    return StatusNalezny(teraz, odKtorej, coIle, ini.czytajInt(P, k.kluczDnia, 0), ini.czytajInt(P, k.kluczGodziny, 0));
}

// Memory is set before the write, so a failed write still leaves the values the due test needs.
void StatusSystemu::zaksieguj(Ksiegowanie& k, const QDateTime& teraz) {
    k.dzien = teraz.date().day();
    k.godzina = teraz.time().hour();
    zapiszKsiegowanie(k, teraz);
}

void StatusSystemu::zapiszKsiegowanie(Ksiegowanie& k, const QDateTime& teraz) {
    // Both keys in one rewrite of the file.
    PlikIni ini(plikUstawien);
    const bool ok = ini.zapiszKlucze(QStringLiteral("Parametry"), {{k.kluczDnia, QString::number(k.dzien)},
                                                                   {k.kluczGodziny, QString::number(k.godzina)}});
    k.niezapisane = !ok;
    k.proba = teraz;
    awaria_.wynik(ok, ini.sciezka(), ini.bladZapisu());
}

void StatusSystemu::WysylajMaileStatus() {
    const UstawieniaStatusu& u = ustawienia;
    if (!u.WysylacPocztaAlarmy || !u.PingujDzialanie) return;
    const QDateTime teraz = Zegar::teraz();
    if (!nalezny(ksiegowanieMaila_, teraz, u.PingujOdKtorej, u.PingujCoIle)) return;
    // Booked before sending: a failing send must not repeat every second.
    zaksieguj(ksiegowanieMaila_, teraz);
    const ListaOdbiorcow lista = CzytajListeOdbiorcow(ListyOdbiorcow::Email);
    // The turn is already booked, so an unreadable list is not tried again until the next due
    // hour.
    if (!lista.odczytana()) return;
    const QString temat = QStringLiteral("PAVONA-SOFT");
    const QStringList tresc{TekstStatusu(teraz)};
    for (const QString& adres : lista.linie) {
        // Tested before each address, because events run in czekaj() may change the setting; the
        // remaining addresses are then skipped for this turn.
        if (ustawienia.JestModem) break;
        maile_.przekaz(u.konto, adres, temat, &tresc, logMailaStatusu);
        czekaj();
    }
}

void StatusSystemu::WysylajGSMStatus() {
    const UstawieniaStatusu& u = ustawienia;
    if (!u.WysylacGSM || !u.GSMPingujDzialanie) return;
    const QDateTime teraz = Zegar::teraz();
    if (!nalezny(ksiegowanieGSM_, teraz, u.GSMPingujOdKtorej, u.GSMPingujCoIle)) return;
    zaksieguj(ksiegowanieGSM_, teraz);
    const ListaOdbiorcow lista = CzytajListeOdbiorcow(ListyOdbiorcow::SMS);
    if (!lista.odczytana()) return;
    const QString tekst = TekstStatusu(teraz);
    for (const QString& linia : lista.linie) {
        if (linia.trimmed().isEmpty()) continue;
        // A number listed twice gets one order while the first, with the same text, is still
        // waiting.
        if (!kolejka_.jest(tekst, linia)) {
            RozkazSMS r;
            r.telefon = linia;
            r.tresc = tekst;
            r.temat = tekst;
            kolejka_.dopisz(r);
        }
        const WywolanieWToku wToku;
        PrzetworzZdarzenia();
    }
}
