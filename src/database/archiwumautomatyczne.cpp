/*
 * Decides from day marks in the settings file whether an archive is due, works out its period and
 * has Tdmarchiwum copy and remove the rows. Wykonaj is the path through it all: settings, Nalezne,
 * KoniecOkresu, TworzArchiwum, then a mark for success or failure that the next call of Nalezne
 * reads.
 */
#include "archiwumautomatyczne.h"

#include "archiwum.h"
#include "konserwacja.h"
#include "plikini.h"
#include "plikiniznacznikdnia.h"
#include "polaczeniebazy.h"
#include "wspolne.h"
#include "zegar.h"

namespace ArchiwumAutomatyczne {
namespace {
const QString plik = QStringLiteral("hoardkit.ini");
const QString opcje = QStringLiteral("opcje");

QDate pierwszyDzien(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// A mark that cannot be written leaves the file as it was (the settings kept): the day is kept for the
// rest of the run, and logged once with the file and the reason.
void zapiszZnacznik(const QString& klucz, int dzien) {
    ZnacznikDnia::zapisz(plik, opcje, klucz, dzien, QStringLiteral("Archiwum automatyczne"));
}
}  // namespace

QString Ustawienia::sciezka() { return PlikIni(plik).sciezka(); }

Ustawienia Ustawienia::czytaj() {
    const PlikIni ini(plik);
    Ustawienia u;
    if (ini.stan() == PlikIni::Stan::Nieczytelny) {
        u.nieczytelny = ini.bladOdczytu();
        return u;
    }
    u.aktywne = ini.czytajInt(opcje, QStringLiteral("AutomaticArchiveActive"), 0) != 0;
    u.ostatnie = ZnacznikDnia::czytaj(plik, opcje, QStringLiteral("LastArchive"));
    u.miesiace = ini.czytajInt(opcje, QStringLiteral("monthArchive"), 1);
    u.dzien = ini.czytajInt(opcje, QStringLiteral("ArchiveDay"), 15);
    u.nieudane = ZnacznikDnia::czytaj(plik, opcje, QStringLiteral("LastFailedArchive"));
    return u;
}

bool Ustawienia::zapisz(QString* powod) const {
    PlikIni ini(plik);
    const bool ok = ini.zapiszKlucze(opcje, {{QStringLiteral("AutomaticArchiveActive"), QString::number(aktywne ? 1 : 0)},
                                             {QStringLiteral("LastArchive"), QString::number(ostatnie)},
                                             {QStringLiteral("monthArchive"), QString::number(miesiace)},
                                             {QStringLiteral("ArchiveDay"), QString::number(dzien)}});
    if (!ok && powod) *powod = ini.bladZapisu();
    return ok;
}

bool Nalezne(const Ustawienia& u, const QDateTime& teraz) {
    if (!u.aktywne) return false;
    // With the last run on 20 March and miesiace 1 the term is 1 April; with dzien 15 the archive
    // falls due on 15 April.
    const QDate termin = pierwszyDzien(CzasDni::zDni(u.ostatnie).date()).addMonths(u.miesiace);
    if (teraz.date() < termin || Konserwacja::NumerDnia(teraz) <= u.nieudane) return false;
    // A run of this period failed already: tried again the next day, whatever day of the month that is.
    const bool ponowna = u.nieudane > 0 && CzasDni::zDni(u.nieudane).date() >= termin;
    return ponowna || teraz.date().day() >= u.dzien;
}

QDateTime KoniecOkresu(const QDateTime& teraz, int miesiace) {
    // On 15 May with miesiace 1 the border is 1 April, so the period ends on 31 March at
    // 23:59:59.999. The millisecond is taken off because the archive includes both ends. A
    // negative count is treated as 0.
    const QDate granica = pierwszyDzien(teraz.date()).addMonths(-std::max(0, miesiace));
    return QDateTime(granica, QTime(0, 0)).addMSecs(-1);
}

Wynik Wykonaj(PolaczenieBazy& baza, const std::atomic<bool>* stop) {
    const Ustawienia u = Ustawienia::czytaj();
    const QDateTime teraz = Zegar::teraz();
    if (!Nalezne(u, teraz)) return NieNalezne;
    Tdmarchiwum archiwum(baza);
    const QDateTime koniec = KoniecOkresu(teraz, u.miesiace);
    bool ok = false;
    QString blad;
    try {
        const QDateTime poczatek = archiwum.KoniecOstatniegoArchiwum();
        // Having nothing to archive counts as success: LastArchive is still written, and the
        // question rests until the next term.
        if (koniec <= poczatek || archiwum.JestJuzArchiwum(poczatek, koniec)) {
            LogujSystem(QStringLiteral("Archiwum automatyczne: nic do archiwizacji"));
            ok = true;
        } else {
            LogujSystem(QStringLiteral("Archiwum automatyczne START: ") + poczatek.toString(Qt::ISODate) + QStringLiteral(" - ") +
                  koniec.toString(Qt::ISODate));
            ok = archiwum.TworzArchiwum(poczatek, koniec, true, &blad);
            if (ok) LogujSystem(QStringLiteral("Archiwum automatyczne KONIEC: archiwum %1").arg(archiwum.ostatniNumer()));
        }
    } catch (const BladBazy& b) {
        blad = b.komunikat();
    }
    // The stop flag is looked at only after a failure, so an archive finished despite the stop is
    // recorded as done.
    if (!ok && stop && stop->load()) {
        LogujSystem(QStringLiteral("Archiwum automatyczne przerwane"));
        return Przerwane;
    }
    if (!ok) {
        OdnotujNieudane(blad);
        return Nieudane;
    }
    // Uses the time taken at the start: a run that passes midnight is marked with the day it
    // began.
    zapiszZnacznik(QStringLiteral("LastArchive"), Konserwacja::NumerDnia(teraz));
    return Zrobione;
}

void OdnotujNieudane(const QString& powod) {
    LogujSystem(QStringLiteral("Archiwum automatyczne nieudane: ") + powod);
    zapiszZnacznik(QStringLiteral("LastFailedArchive"), Konserwacja::NumerDnia(Zegar::teraz()));
}

}  // namespace ArchiwumAutomatyczne
