/*
 * Decides from whole day numbers which maintenance job is due, and runs the wait of a client that
 * was asked to disconnect. ObslugaKopiiIArchiwum reads the last days from naprawa.ini, then goes
 * in order through the folder clean-up, the archive, the night optimisation, the backup and the
 * prompt; a started archive or a due optimisation ends the check early. OczekiwanieOptymalizacji
 * is a separate sequence: Start once, then Sprawdz again and again until it returns true, both
 * using the database name taken in Start.
 */
#include "konserwacja.h"

#include "archiwumautomatyczne.h"
#include "dmbazy.h"
#include "folderprogramu.h"
#include "plikini.h"
#include "plikiniznacznikdnia.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
const QString naprawa = QStringLiteral("naprawa.ini");
const QString opcjeNaprawy = QStringLiteral("Opcje");

}  // namespace

QString NazwaBazyTrybuBezposredniego() {
    const PlikIni ust(QStringLiteral("ustawienia.ini"));
    const QString p = QStringLiteral("Parametry");
    QString prefiks = ust.czytajTekst(p, QStringLiteral("Prefix"), QString());
    // A prefix of spaces counts as missing too, so the path C:/x.gdb then gives
    // localhost:C:/x.gdb.
    if (prefiks.trimmed().isEmpty()) prefiks = QStringLiteral("localhost:");
    QString sciezka = ust.czytajTekst(p, QStringLiteral("SciezkaDoPlikuBazy"), QString());
    if (sciezka.isEmpty()) sciezka = FolderProgramu::sciezka() + QStringLiteral("/DATAnew.gdb");
    return prefiks + sciezka;
}

// Floor and not a plain cast: -0.25 becomes day -1, where a cast would give 0 and merge two days.
int Konserwacja::NumerDnia(const QDateTime& chwila) { return static_cast<int>(std::floor(CzasDni::naDni(chwila))); }

bool Konserwacja::dzialaOd45Minut() const {
    // A start time that was never set counts as long past, so the backup and the archive are not
    // held back by it.
    return !startOkna.isValid() || startOkna.msecsTo(Zegar::teraz()) >= 45LL * 60 * 1000;
}

bool Konserwacja::uruchom(const QString& nazwa, const QStringList& argumenty) {
    if (!ProgramyPomocnicze::Uruchom(nazwa, argumenty)) return false;
    uruchomione << (QStringList{nazwa} + argumenty).join(QLatin1Char(' '));
    return true;
}

int Konserwacja::DzienOptymalizacjiZArgumentow(const QStringList& argumenty, int dzis) {
    // The bound keeps a trailing O without a number from reading past the end. A pair that fails
    // the checks is passed over and the search goes on: with dzis 45000, the arguments O 45001 O
    // 44999 give 44999.
    for (qsizetype i = 0; i + 1 < argumenty.size(); ++i) {
        if (argumenty[i].trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) != 0) continue;
        bool liczba = false;
        const int dzien = argumenty[i + 1].trimmed().toInt(&liczba);
        if (liczba && dzien > 0 && dzien <= dzis) return dzien;
    }
    return 0;
}

void Konserwacja::zglosOdczyt(const PlikIni& ini) {
    const PlikIni::Stan stan = ini.stan();
    const bool nieczytelny = stan == PlikIni::Stan::Nieczytelny;
    // Only a change of state goes further. The flag starts as false, so a file that reads well
    // from the start reports nothing.
    if (nieczytelny == nieczytelny_) return;
    nieczytelny_ = nieczytelny;
    const QString powod = ini.bladOdczytu();
    if (nieczytelny && !zgloszono_) {
        zgloszono_ = true;
        LogujSystem(QStringLiteral("Konserwacja: nie można odczytać pliku %1 (%2); dni ostatniej kopii i "
                                   "optymalizacji bazy pamiętane do końca pracy programu, każda najwyżej raz dziennie")
                        .arg(QDir::toNativeSeparators(ini.sciezka()), powod));
    }
    if (nieczytelnyPlikNaprawy) nieczytelnyPlikNaprawy(nieczytelny, ini.sciezka(), powod);
}

bool Konserwacja::ObslugaKopiiIArchiwum() {
    const PlikIni ini(naprawa);
    // A file that cannot be read gives no day: the days of this run stand for it.
    zglosOdczyt(ini);
    const int ostatniaKopia = std::max(ini.czytajInt(opcjeNaprawy, QStringLiteral("LastCopy"), 0), dzienKopii);
    const int ostatniaOptymalizacja =
        std::max(ini.czytajInt(opcjeNaprawy, QStringLiteral("LastRestore"), 0), dzienOptymalizacji);
    const int ostatnieCzyszczenie = ZnacznikDnia::czytaj(naprawa, opcjeNaprawy, QStringLiteral("LastZip"));
    if (PierwszyStartPoinstalacji != 0) return false;
    const QDateTime teraz = Zegar::teraz();
    const int dzis = NumerDnia(teraz);

    // The day is marked before the work and set back to 0 if the work throws, so the next check
    // tries again. With a mark of 45000 the clean-up is due from day 45031.
    if (dzis > ostatnieCzyszczenie + 30) {
        ZnacznikDnia::zapisz(naprawa, opcjeNaprawy, QStringLiteral("LastZip"), dzis, QStringLiteral("Konserwacja"));
        try {
            CzyscKatalogDanych();
        } catch (const std::exception&) {
            ZnacznikDnia::zapisz(naprawa, opcjeNaprawy, QStringLiteral("LastZip"), 0, QStringLiteral("Konserwacja"));
        }
    }

    // The archive is tried before SkipAutomaticRepair is looked at, so that flag holds back the
    // optimisation, the backup and the prompt but not the archive.
    if (UruchomAutomatyczneArchiwum() || SkipAutomaticRepair) return false;

    const int godzina = teraz.time().hour();
    // Hours 0 to 4, that is from 00:00 to 04:59.
    if (ostatniaOptymalizacja < dzis && godzina <= 4) {
        // Closing is only worth it when the repair program is there to optimise and restart.
        if (ProgramyPomocnicze::Sciezka(QStringLiteral("Mendwell.exe")).isEmpty()) {
            LogujSystem(QStringLiteral("Brak programu Mendwell: optymalizacja bazy pominięta"));
            return false;
        }
        // Set before the callback, so a later check on the same day does not ask for the close
        // again.
        dzienOptymalizacji = dzis;
        if (zamknijDlaOptymalizacji) zamknijDlaOptymalizacji();
        return true;
    }
    // The day is noted only when the program was started; after a failed start the next check
    // tries again.
    if (ostatniaKopia < dzis && dzialaOd45Minut() && uruchom(QStringLiteral("Mendwell.exe"), {QStringLiteral("A")}))
        dzienKopii = dzis;
    // ostatniaKopia was read before the backup above, so the prompt waits for a check after the
    // one that started it. With the last optimisation on day 45000 the prompt comes from day
    // 45008.
    if (ostatniaKopia >= dzis && ostatniaOptymalizacja + 7 < dzis && pokazPytanieOptymalizacji)
        pokazPytanieOptymalizacji(1, true);
    return false;
}

bool Konserwacja::UruchomAutomatyczneArchiwum() {
    if (!dzialaOd45Minut()) return false;
    if (!ArchiwumAutomatyczne::Nalezne(ArchiwumAutomatyczne::Ustawienia::czytaj(), Zegar::teraz())) return false;
    if (ProgramyPomocnicze::Sciezka(QStringLiteral("Hoardkit.exe")).isEmpty()) return false;
    return uruchom(QStringLiteral("Hoardkit.exe"));
}

void Konserwacja::CzyscKatalogDanych() {
    QDir dane(FolderProgramu::plik(QStringLiteral("data")));
    if (!dane.exists()) return;
    const QDateTime granica = Zegar::teraz().addDays(-30);
    static const QStringList oszczedzane = {QStringLiteral("txt"), QStringLiteral("qva"), QStringLiteral("qvc"),
                                            QStringLiteral("qvw"), QStringLiteral("qvo"), QStringLiteral("qvb")};
    for (const QFileInfo& f : dane.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // Only the last suffix counts, in any case: A.TXT is spared, a.txt.bak is not.
        if (oszczedzane.contains(f.suffix().toLower())) continue;
        if (f.lastModified() < granica) QFile::remove(f.absoluteFilePath());
    }
}

OczekiwanieOptymalizacji::OczekiwanieOptymalizacji(TDMbazy& dm) : dm_(dm) {}

void OczekiwanieOptymalizacji::Start() {
    nazwaBazy_ = Wspolne::NazwaBazy;
    poczatek_ = Zegar::teraz();
    wychodzenie = false;
    // The main connection is closed before the 2 is written, so the registry does not announce a
    // disconnect that has not happened yet.
    dm_.ZamknijBaze();
    ustawStatus(2);
}

int OczekiwanieOptymalizacji::stanRejestru() {
    try {
        // A lost connection still counts as open, so it has to be closed before UstawBazeProces
        // can open it anew.
        if (!dm_.IBDatabaseprocesy.otwarte() || dm_.IBDatabaseprocesy.utracone()) {
            if (dm_.IBDatabaseprocesy.otwarte()) dm_.IBDatabaseprocesy.zamknij();
            if (dm_.UstawBazeProces(nazwaBazy_) != 0) return -1;
        }
        ZapytanieBazy q(dm_.IBTransactionProcesybrowse(),
                        QStringLiteral("select zamykanie from procesy where ipprocesu = :ip"));
        q.ustawParametr(QStringLiteral("ip"), Wspolne::AdresIP);
        q.otworz();
        // No row for this address, or a NULL, means that no close is asked. The 2 written by Start
        // is not 0, so it keeps the wait going until the value is cleared or the row is gone.
        const int z = q.eof() || q.pole(0).isNull() ? 0 : q.pole(0).toInt();
        q.zamknij();
        dm_.IBTransactionProcesybrowse().commit();
        return z != 0 ? 1 : 0;
    } catch (const std::exception&) {
        return -1;
    }
}

void OczekiwanieOptymalizacji::ustawStatus(int wartosc) {
    // A failed write is passed over: Start and KoniecCzekania carry on without the registry.
    try {
        if (!dm_.IBDatabaseprocesy.otwarte() && dm_.UstawBazeProces(nazwaBazy_) != 0) return;
        ZapytanieBazy q(dm_.IBTransactionprocesyedit(),
                        QStringLiteral("update procesy set zamykanie = :z where ipprocesu = :ip"));
        q.ustawParametr(QStringLiteral("z"), wartosc);
        q.ustawParametr(QStringLiteral("ip"), Wspolne::AdresIP);
        WykonajZapis(q);
    } catch (const std::exception&) {
    }
}

bool OczekiwanieOptymalizacji::Sprawdz() {
    // Once the wait has ended, further calls return at once and do not reconnect a second time.
    if (wychodzenie) return true;
    if (poczatek_.msecsTo(Zegar::teraz()) >= MaksCzekanieMs) {
        KoniecCzekania();
        return true;
    }
    // Still asked, or the registry cannot be reached (the server is busy with it): keep waiting.
    if (stanRejestru() != 0) return false;
    wychodzenie = true;
    dm_.UstawBaze(nazwaBazy_);
    return true;
}

void OczekiwanieOptymalizacji::KoniecCzekania() {
    dm_.UstawBaze(nazwaBazy_);
    wychodzenie = true;
    ustawStatus(0);
}
