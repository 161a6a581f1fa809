#include "archiwumautomatyczne.h"

#include "archiwum.h"
#include "konserwacja.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "wspolne.h"
#include "zegar.h"

namespace ArchiwumAutomatyczne {
namespace {
const QString plik = QStringLiteral("hoardkit.ini");
const QString opcje = QStringLiteral("opcje");

QDate pierwszyDzien(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// A mark that cannot be written leaves the file as it was (the settings kept) and is logged with the
// file and the reason.
void zapiszZnacznik(const QString& klucz, int dzien) {
    PlikIni ini(plik);
    if (!ini.zapiszInt(opcje, klucz, dzien))
        LogujSystem(QStringLiteral("Archiwum automatyczne: nie zapisano %1 w pliku %2: %3")
                        .arg(klucz, ini.sciezka(), ini.bladZapisu()));
}
}  // namespace

Ustawienia Ustawienia::czytaj() {
    const PlikIni ini(plik);
    Ustawienia u;
    u.aktywne = ini.czytajInt(opcje, QStringLiteral("AutomaticArchiveActive"), 0) != 0;
    u.ostatnie = ini.czytajInt(opcje, QStringLiteral("LastArchive"), 0);
    u.miesiace = ini.czytajInt(opcje, QStringLiteral("monthArchive"), 1);
    u.dzien = ini.czytajInt(opcje, QStringLiteral("ArchiveDay"), 15);
    u.nieudane = ini.czytajInt(opcje, QStringLiteral("LastFailedArchive"), 0);
    return u;
}

bool Ustawienia::zapisz() const {
    return PlikIni(plik).zapiszKlucze(opcje, {{QStringLiteral("AutomaticArchiveActive"), QString::number(aktywne ? 1 : 0)},
                                              {QStringLiteral("LastArchive"), QString::number(ostatnie)},
                                              {QStringLiteral("monthArchive"), QString::number(miesiace)},
                                              {QStringLiteral("ArchiveDay"), QString::number(dzien)}});
}

bool Nalezne(const Ustawienia& u, const QDateTime& teraz) {
    if (!u.aktywne) return false;
    const QDate termin = pierwszyDzien(CzasDni::zDni(u.ostatnie).date()).addMonths(u.miesiace);
    if (teraz.date() < termin || Konserwacja::NumerDnia(teraz) <= u.nieudane) return false;
    // A run of this period failed already: tried again the next day, whatever day of the month that is.
    const bool ponowna = u.nieudane > 0 && CzasDni::zDni(u.nieudane).date() >= termin;
    return ponowna || teraz.date().day() >= u.dzien;
}

QDateTime KoniecOkresu(const QDateTime& teraz, int miesiace) {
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
    if (!ok && stop && stop->load()) {
        LogujSystem(QStringLiteral("Archiwum automatyczne przerwane"));
        return Przerwane;
    }
    if (!ok) {
        OdnotujNieudane(blad);
        return Nieudane;
    }
    zapiszZnacznik(QStringLiteral("LastArchive"), Konserwacja::NumerDnia(teraz));
    return Zrobione;
}

void OdnotujNieudane(const QString& powod) {
    LogujSystem(QStringLiteral("Archiwum automatyczne nieudane: ") + powod);
    zapiszZnacznik(QStringLiteral("LastFailedArchive"), Konserwacja::NumerDnia(Zegar::teraz()));
}

}  // namespace ArchiwumAutomatyczne
