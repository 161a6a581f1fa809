#include "naprawabazy.h"

#include "dmbazy.h"
#include "folderprogramu.h"
#include "konserwacja.h"
#include "narzedziafirebird.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "procesypotomne.h"
#include "strazprogramu.h"
#include "strazwywolan.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString plikNaprawy = QStringLiteral("naprawa.ini");
const QString opcje = QStringLiteral("Opcje");

int dzis() { return Konserwacja::NumerDnia(Zegar::teraz()); }

QString cytowana(const QString& nazwa) {
    return QLatin1Char('"') + QString(nazwa).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList nazwy(PolaczenieBazy& baza, const QString& sql) {
    QStringList wynik;
    TransakcjaBazy odczyt(baza, TransakcjaBazy::Rodzaj::Przegladanie);
    ZapytanieBazy q(odczyt, sql);
    for (q.otworz(); !q.eof(); q.nastepny()) wynik << q.pole(0).toString().trimmed();
    q.zamknij();
    odczyt.commit();
    return wynik;
}

// The database's real file: a symbolic link (the program folder's name for a file kept elsewhere) is
// resolved, since the work files, the hard link and the rename of the swap must lie beside the file
// itself, on its file system, and the link must stay a link. A name that leads nowhere stays as it is.
QString plikBazy(const QString& polaczenie) {
    const QString sciezka = NarzedziaFirebird::SciezkaPliku(polaczenie);
    const QString prawdziwa = QFileInfo(sciezka).canonicalFilePath();
    return prawdziwa.isEmpty() ? sciezka : prawdziwa;
}

// The database is shut down (any mode), or cannot be attached to at all.
bool wylaczona(const QString& polaczenie) {
    try {
        PolaczenieBazy b;
        b.otworz(polaczenie);
        ZapytanieBazy q(b.przegladanie(), QStringLiteral("select mon$shutdown_mode from mon$database"));
        q.otworz();
        const bool tryb = q.pole(0).toInt() != 0;
        q.zamknij();
        b.przegladanie().commit();
        b.zamknij();
        return tryb;
    } catch (const BladBazy&) {
        // A full shutdown admits nobody; a single-user one only the first taker.
        return true;
    }
}

// The monitoring program's single-instance mark.
QString plikZnacznikaProgramu() { return StrazProgramu::plikWFolderzeTymczasowym(QStringLiteral("PavonaMutexQW")); }

qint64 suma(const QMap<QString, qint64>& liczby) {
    qint64 s = 0;
    for (qint64 n : liczby) s += n;
    return s;
}

// The process registry beside the database: the close request to the network clients and their
// answers. Every failure is logged and taken as "no client to wait for".
class RejestrProcesow {
public:
    explicit RejestrProcesow(const QString& polaczenieBazy) {
        try {
            baza_.otworz(TDMbazy::NazwaBazyProcesow(polaczenieBazy));
        } catch (const BladBazy& b) {
            LogujSystem(QStringLiteral("Rejestr procesów niedostępny: ") + b.komunikat());
        }
    }

    void popros() { zapisz(QStringLiteral("update procesy set zamykanie = 1, postep = 0 where coalesce(zamykanie, 0) = 0")); }
    void postep(int procent) {
        zapisz(QStringLiteral("update procesy set postep = :p where coalesce(zamykanie, 0) <> 0"), procent);
    }
    void zwolnij() {
        zapisz(QStringLiteral("update procesy set zamykanie = 0, postep = 0 where coalesce(zamykanie, 0) <> 0"));
    }

    // Clients with a recent heartbeat that have not answered "disconnected" (2) yet.
    int nieodlaczeni() {
        if (!baza_.otwarte()) return 0;
        try {
            TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
            ZapytanieBazy q(odczyt, QStringLiteral("select count(*) from procesy where coalesce(zamykanie, 0) <> 2 "
                                                   "and datawpisu >= :zywy"));
            q.ustawParametr(QStringLiteral("zywy"), Zegar::teraz().addMSecs(-OptymalizacjaBazy::WiekZywegoKlientaMs));
            q.otworz();
            const int n = q.pole(0).toInt();
            q.zamknij();
            odczyt.commit();
            return n;
        } catch (const BladBazy& b) {
            LogujSystem(QStringLiteral("Rejestr procesów: ") + b.komunikat());
            return 0;
        }
    }

private:
    void zapisz(const QString& sql, int parametr = -1) {
        if (!baza_.otwarte()) return;
        try {
            ZapytanieBazy q(baza_.edycja(), sql);
            if (parametr >= 0) q.ustawParametr(QStringLiteral("p"), parametr);
            q.wykonaj();
            baza_.edycja().commit();
        } catch (const BladBazy& b) {
            baza_.edycja().wycofajPoBledzie();
            LogujSystem(QStringLiteral("Rejestr procesów: ") + b.komunikat());
        }
    }

    PolaczenieBazy baza_;
};
}  // namespace

QMap<QString, qint64> LiczbyWierszy(PolaczenieBazy& baza) {
    QMap<QString, qint64> wynik;
    const QStringList tabele = nazwy(baza, QStringLiteral("select rdb$relation_name from rdb$relations where "
                                                          "coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"));
    TransakcjaBazy odczyt(baza, TransakcjaBazy::Rodzaj::Przegladanie);
    for (const QString& t : tabele) {
        ZapytanieBazy q(odczyt, QStringLiteral("select count(*) from ") + cytowana(t));
        q.otworz();
        wynik.insert(t, q.pole(0).toLongLong());
        q.zamknij();
    }
    odczyt.commit();
    return wynik;
}

// ---- daily backup ----

QString KopiaDzienna::Folder() { return FolderProgramu::plik(QStringLiteral("kopie")); }

int KopiaDzienna::IloscKopii() { return std::max(1, PlikIni(plikNaprawy).czytajInt(opcje, QStringLiteral("CopiesToKeep"), 7)); }

KopiaDzienna::Wynik KopiaDzienna::Wykonaj() {
    plik_.clear();
    PlikIni ini(plikNaprawy);
    const int dzien = dzis();
    if (ini.czytajInt(opcje, QStringLiteral("LastCopy"), 0) >= dzien) {
        LogujSystem(QStringLiteral("Kopia bazy: dzisiejsza kopia już jest"));
        return JuzJest;
    }
    const QString polaczenie = NazwaBazyTrybuBezposredniego();
    const QString nazwa = QFileInfo(NarzedziaFirebird::SciezkaPliku(polaczenie)).completeBaseName();
    const QString folder = Folder();
    const QString docelowy =
        folder + QLatin1Char('/') + nazwa + QLatin1Char('_') + Zegar::teraz().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".fbk");
    const QString tymczasowy = docelowy + QStringLiteral(".tmp");
    LogujSystem(QStringLiteral("Kopia bazy START: ") + polaczenie);
    if (!QDir().mkpath(folder)) {
        LogujSystem(QStringLiteral("Kopia bazy nieudana: nie można utworzyć folderu ") + folder);
        return Nieudana;
    }
    // The backup holds every row of the database, the users' password hashes too: for the owner only.
    QString powod = wykonaj(polaczenie, tymczasowy);
    if (powod.isEmpty() && !QFile::setPermissions(tymczasowy, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        powod = QStringLiteral("nie można ustawić praw pliku ") + tymczasowy;
    if (powod.isEmpty() && !QFile::rename(tymczasowy, docelowy))
        powod = QStringLiteral("nie można nadać kopii nazwy ") + docelowy;
    if (!powod.isEmpty()) {
        QFile::remove(tymczasowy);
        LogujSystem(QStringLiteral("Kopia bazy nieudana: ") + powod + QStringLiteral("; poprzednie kopie zostają"));
        return Nieudana;
    }
    plik_ = docelowy;
    // Only now, with a verified backup in place, the oldest ones beyond the number to keep go.
    const QRegularExpression wzor(QStringLiteral("^") + QRegularExpression::escape(nazwa) + QStringLiteral("_\\d{8}_\\d{6}\\.fbk$"));
    QStringList kopie;
    for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (wzor.match(f).hasMatch()) kopie << f;
    // A settings file that cannot be read does not say how many to keep: none is deleted then.
    const PlikIni ustawienia(plikNaprawy);
    const QString nieczytelny = ustawienia.stan() == PlikIni::Stan::Nieczytelny ? ustawienia.bladOdczytu() : QString();
    const int zostaw = nieczytelny.isEmpty() ? IloscKopii() : static_cast<int>(kopie.size());
    if (!nieczytelny.isEmpty())
        LogujSystem(QStringLiteral("Kopia bazy: nie można odczytać pliku %1 (%2); starsze kopie zostają")
                        .arg(QDir::toNativeSeparators(ini.sciezka()), nieczytelny));
    for (qsizetype i = 0; i + zostaw < kopie.size(); ++i) {
        if (QFile::remove(folder + QLatin1Char('/') + kopie[i]))
            LogujSystem(QStringLiteral("Kopia bazy: usunięto starą kopię ") + kopie[i]);
    }
    // The monitoring program starts this backup again at its next check while the day is not marked.
    if (!ini.zapiszInt(opcje, QStringLiteral("LastCopy"), dzien))
        LogujSystem(QStringLiteral("Kopia bazy: nie zapisano LastCopy w pliku %1: %2").arg(ini.sciezka(), ini.bladZapisu()));
    LogujSystem(QStringLiteral("Kopia bazy KONIEC: ") + docelowy);
    return Zrobiona;
}

QString KopiaDzienna::wykonaj(const QString& polaczenie, const QString& tymczasowy) {
    NarzedziaFirebird::Przerwanie p;
    p.stop = stop_;
    QFile::remove(tymczasowy);
    // On a server gbak waits outside the guard of the layer's calls: the growth of its file shows that
    // it works, and a silent server ends it after the bound of the server's calls.
    NarzedziaFirebird::Przerwanie kopia = p;
    kopia.plikPostepu = tymczasowy;
    kopia.bezPostepu = StrazWywolan::limitZUstawien();
    NarzedziaFirebird::Wynik w = NarzedziaFirebird::Kopia(polaczenie, tymczasowy, kopia);
    if (!w.ok) return w.komunikat;
    // The check: the backup restores into a new database (beside the backups, on the same disk) whose
    // every table can be read.
    QTemporaryDir sprawdzenie(Folder() + QStringLiteral("/.sprawdzenie-XXXXXX"));
    if (!sprawdzenie.isValid()) return QStringLiteral("brak miejsca na sprawdzenie kopii");
    const QString baza = sprawdzenie.filePath(QStringLiteral("sprawdzenie.gdb"));
    w = NarzedziaFirebird::Odtworz(tymczasowy, baza, p);
    if (!w.ok) return QStringLiteral("sprawdzenie nieudane: ") + w.komunikat;
    try {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + baza);
        const QMap<QString, qint64> liczby = LiczbyWierszy(b);
        b.zamknij();
        LogujSystem(QStringLiteral("Kopia bazy sprawdzona: tabel %1, wierszy %2").arg(liczby.size()).arg(suma(liczby)));
    } catch (const BladBazy& b) {
        return QStringLiteral("sprawdzenie nieudane: ") + b.komunikat();
    }
    return QString();
}

// ---- night optimisation ----

OptymalizacjaBazy::OptymalizacjaBazy(const QString& programMonitorujacy, const std::atomic<bool>* stop)
    : program_(programMonitorujacy), stop_(stop) {}

QString OptymalizacjaBazy::PlikKopiiRoboczej(const QString& sciezkaBazy) { return sciezkaBazy + QStringLiteral(".opt.fbk"); }
QString OptymalizacjaBazy::PlikNowejBazy(const QString& sciezkaBazy) { return sciezkaBazy + QStringLiteral(".opt.nowa"); }
QString OptymalizacjaBazy::PlikStarejBazy(const QString& sciezkaBazy) { return sciezkaBazy + QStringLiteral(".opt.stara"); }

bool OptymalizacjaBazy::przerwano() const { return termin_.hasExpired() || (stop_ && stop_->load()); }

std::unique_ptr<JedynaInstancja> OptymalizacjaBazy::czekajNaProgram() {
    // The monitoring program holds its single-copy lock until its process ends, however it ends; taken
    // here, it also keeps a second start of the program out until the restart.
    const QString plik = plikZnacznikaProgramu();
    for (;;) {
        auto blokada = std::make_unique<JedynaInstancja>(plik);
        if (!blokada->zajeta()) return blokada;
        if (przerwano()) return nullptr;
        QThread::msleep(200);
    }
}

int OptymalizacjaBazy::Wykonaj() {
    PlikIni ini(plikNaprawy);
    // The restart mark's moment (written by the close that started this run) bounds the whole run.
    QDateTime zamkniecie = QDateTime::fromString(ini.czytajTekst(opcje, QStringLiteral("backParamCzas"), QString()), Qt::ISODateWithMs);
    const QDateTime start = Zegar::teraz();
    if (!zamkniecie.isValid() || zamkniecie > start) zamkniecie = start;
    termin_ = QDeadlineTimer(std::max<qint64>(0, WaznoscZnacznikaRestartuMs - ZapasNaRestartMs - zamkniecie.msecsTo(start)));
    LogujSystem(QStringLiteral("Optymalizacja bazy START"));

    bool ok = false;
    std::unique_ptr<JedynaInstancja> program = czekajNaProgram();
    if (!program) {
        LogujSystem(QStringLiteral("Optymalizacja bazy pominięta: program monitorujący nadal działa"));
    } else {
        // The monitoring program has closed: whatever fails from here on, it is started again below.
        try {
            ok = optymalizuj();
        } catch (const BladBazy& b) {
            LogujSystem(QStringLiteral("Optymalizacja bazy: ") + b.komunikat());
        } catch (const std::exception& e) {
            LogujSystem(QStringLiteral("Optymalizacja bazy: ") + QString::fromLocal8Bit(e.what()));
        }
    }
    // Also after a failure: today's night check of the restarted program would otherwise close it again.
    // The restart names the day too, for a program that cannot read it from the file.
    dzien_ = dzis();
    if (!ini.zapiszInt(opcje, QStringLiteral("LastRestore"), dzien_))
        LogujSystem(QStringLiteral("Optymalizacja bazy: nie zapisano LastRestore w ") + plikNaprawy);
    if (ok)
        LogujSystem(QStringLiteral("Optymalizacja bazy KONIEC"));
    else
        LogujSystem(QStringLiteral("Optymalizacja bazy nieudana; baza pozostaje bez zmian"));
    if (program) {
        program.reset();
        if (!(stop_ && stop_->load())) restartuj();
    }
    return ok ? 0 : 1;
}

bool OptymalizacjaBazy::optymalizuj() {
    const QString polaczenie = NazwaBazyTrybuBezposredniego();
    // A run stopped in its swap left the database shut down: online first, the clients need it.
    DokonczPrzerwana(polaczenie);
    RejestrProcesow rejestr(polaczenie);
    rejestr.popros();
    const QDeadlineTimer klienci(MaksCzekanieNaKlientowMs);
    while (rejestr.nieodlaczeni() > 0 && !klienci.hasExpired() && !przerwano()) QThread::msleep(500);
    if (rejestr.nieodlaczeni() > 0) LogujSystem(QStringLiteral("Optymalizacja bazy: nie wszyscy klienci sieciowi odpowiedzieli"));
    rejestr.postep(10);
    bool ok = false;
    if (termin_.hasExpired())
        LogujSystem(QStringLiteral("Optymalizacja bazy: brak czasu przed ponownym uruchomieniem programu"));
    else if (!przerwano())
        ok = NarzedziaFirebird::Wbudowana(polaczenie) ? przebuduj(plikBazy(polaczenie))
                                                      : porzadkuj(polaczenie);
    rejestr.zwolnij();
    return ok;
}

bool OptymalizacjaBazy::przebuduj(const QString& sciezka) {
    NarzedziaFirebird::Przerwanie p{.termin = termin_, .stop = stop_};
    const QString kopia = PlikKopiiRoboczej(sciezka);
    const QString nowa = PlikNowejBazy(sciezka);
    const QString stara = PlikStarejBazy(sciezka);
    const QByteArray s8 = QFile::encodeName(sciezka), stara8 = QFile::encodeName(stara), nowa8 = QFile::encodeName(nowa);
    const auto sprzatnij = [&] {
        QFile::remove(kopia);
        QFile::remove(nowa);
    };
    const auto porzuc = [&](const QString& powod) {
        LogujSystem(QStringLiteral("Optymalizacja bazy: ") + powod);
        sprzatnij();
        return false;
    };
    // Left by an earlier run that was stopped.
    sprzatnij();
    NarzedziaFirebird::Wynik w = NarzedziaFirebird::Kopia(QStringLiteral("embedded:") + sciezka, kopia, p);
    if (!w.ok) return porzuc(w.komunikat);
    w = NarzedziaFirebird::Odtworz(kopia, nowa, p);
    if (!w.ok) return porzuc(w.komunikat);
    QMap<QString, qint64> noweLiczby;
    try {
        PolaczenieBazy n;
        n.otworz(QStringLiteral("embedded:") + nowa);
        noweLiczby = LiczbyWierszy(n);
        n.zamknij();
    } catch (const BladBazy& b) {
        return porzuc(b.komunikat());
    }
    if (przerwano()) return porzuc(QStringLiteral("przerwano przed zamianą plików"));

    // The old file's second name comes before the shutdown: from the shutdown until the swap is done
    // it tells the next start of either program that this run left the database shut down.
    QFile::remove(stara);
    if (::link(s8.constData(), stara8.constData()) != 0) return porzuc(QStringLiteral("nie można zachować starego pliku"));
    const auto bezDrugiejNazwy = [&](const QString& powod) {
        ::unlink(stara8.constData());
        return porzuc(powod);
    };
    // The swap: the old file is shut down (refused while anything is attached), then this process
    // holds its only admitted attachment while it counts the rows again and puts the new file in its
    // place, so nothing can write to the old file in between.
    w = NarzedziaFirebird::ZamknijWylacznie(sciezka, p);
    const NarzedziaFirebird::Przerwanie bezTerminu;
    const auto przywroc = [&](const QString& powod) {
        const NarzedziaFirebird::Wynik o = NarzedziaFirebird::PrzywrocDoPracy(sciezka, bezTerminu);
        if (!o.ok) {
            // The second name stays: the next start tries again.
            LogujSystem(QStringLiteral("Optymalizacja bazy: ") + o.komunikat);
            return porzuc(powod);
        }
        return bezDrugiejNazwy(powod);
    };
    if (!w.ok) {
        // Refused while attached, as a rule; a tool stopped halfway may still have shut it down.
        const QString powod = QStringLiteral("baza jest w użyciu: ") + w.komunikat;
        return wylaczona(QStringLiteral("embedded:") + sciezka) ? przywroc(powod) : bezDrugiejNazwy(powod);
    }
    {
        PolaczenieBazy s;
        try {
            s.otworz(QStringLiteral("embedded:") + sciezka);
            const QMap<QString, qint64> stareLiczby = LiczbyWierszy(s);
            if (stareLiczby != noweLiczby) {
                s.zamknij();
                return przywroc(QStringLiteral("odtworzona baza ma inną liczbę wierszy"));
            }
            LogujSystem(QStringLiteral("Optymalizacja bazy: odtworzona baza sprawdzona, tabel %1, wierszy %2")
                      .arg(noweLiczby.size())
                      .arg(suma(noweLiczby)));
        } catch (const BladBazy& b) {
            if (s.otwarte()) s.zamknij();
            return przywroc(b.komunikat());
        }
        QFile::setPermissions(nowa, QFile::permissions(sciezka));
        if (::rename(nowa8.constData(), s8.constData()) != 0) {
            s.zamknij();
            return przywroc(QStringLiteral("nie można zamienić plików"));
        }
        s.zamknij();
    }
    try {
        PolaczenieBazy n;
        n.otworz(QStringLiteral("embedded:") + sciezka);
        n.zamknij();
    } catch (const BladBazy& b) {
        // The old file goes back in place, online again (with its second name until then, so that
        // the next start finishes this when it cannot be done now).
        const QString powod = QStringLiteral("nowa baza nie otwiera się: ") + b.komunikat();
        if (::rename(stara8.constData(), s8.constData()) != 0 || ::link(s8.constData(), stara8.constData()) != 0)
            return porzuc(powod);
        return przywroc(powod);
    }
    QFile::remove(stara);
    QFile::remove(kopia);
    return true;
}

namespace {
// A single-user shutdown admits one attachment, and Firebird's tool needs it to bring the database
// online: anyone attaching for a moment (a client retrying, an administrator's query) refuses the
// tool. It is tried again for a while, the first refusal logged, so that a passing attachment does
// not leave monitoring down until the next start.
bool przywrocMimoChwilowychPolaczen(const QString& sciezka, const QString& polaczenie, const QString& naglowek) {
    constexpr int czasPonawianiaMs = 60000, przerwaMs = 500;
    const QDeadlineTimer termin(czasPonawianiaMs);
    for (int proba = 1;; ++proba) {
        const NarzedziaFirebird::Wynik w = NarzedziaFirebird::PrzywrocDoPracy(sciezka, {});
        if (w.ok) return true;
        // Brought online by someone else meanwhile.
        if (!wylaczona(polaczenie)) return true;
        if (termin.hasExpired()) {
            LogujSystem(naglowek + QStringLiteral("baza pozostaje wyłączona (prób: %1): ").arg(proba) + w.komunikat);
            return false;
        }
        if (proba == 1)
            LogujSystem(naglowek + QStringLiteral("baza w użyciu, przywrócenie do pracy ponawiane: ") + w.komunikat);
        QThread::msleep(przerwaMs);
    }
}
}  // namespace

bool OptymalizacjaBazy::DokonczPrzerwana(const QString& polaczenie) {
    if (!NarzedziaFirebird::Wbudowana(polaczenie)) return false;
    const QString sciezka = plikBazy(polaczenie);
    const QString stara = PlikStarejBazy(sciezka);
    const QByteArray s8 = QFile::encodeName(sciezka), stara8 = QFile::encodeName(stara);
    struct stat drugaNazwa = {}, baza = {};
    if (::lstat(stara8.constData(), &drugaNazwa) != 0 || !S_ISREG(drugaNazwa.st_mode)) return false;
    const auto sprzatnij = [&] {
        QFile::remove(PlikKopiiRoboczej(sciezka));
        QFile::remove(PlikNowejBazy(sciezka));
    };
    const QString naglowek = QStringLiteral("Przerwana optymalizacja bazy: ");
    ::stat(s8.constData(), &baza);
    if (baza.st_ino != drugaNazwa.st_ino || baza.st_dev != drugaNazwa.st_dev) {
        // The swap was made: the new file holds every row, counted before it.
        try {
            PolaczenieBazy n;
            n.otworz(polaczenie);
            n.zamknij();
            QFile::remove(stara);
            sprzatnij();
            LogujSystem(naglowek + QStringLiteral("zamiana plików dokończona, baza działa"));
            return true;
        } catch (const BladBazy& b) {
            LogujSystem(naglowek + QStringLiteral("nowa baza nie otwiera się: ") + b.komunikat());
        }
        if (::rename(stara8.constData(), s8.constData()) != 0 || ::link(s8.constData(), stara8.constData()) != 0) {
            LogujSystem(naglowek + QStringLiteral("nie można przywrócić starego pliku ") + stara);
            return false;
        }
    }
    // The swap was not made: the file is the original, shut down when the run got that far.
    const bool wylaczonaBaza = wylaczona(polaczenie);
    if (wylaczonaBaza && !przywrocMimoChwilowychPolaczen(sciezka, polaczenie, naglowek)) return false;
    ::unlink(stara8.constData());
    sprzatnij();
    LogujSystem(naglowek + (wylaczonaBaza ? QStringLiteral("baza przywrócona do pracy") : QStringLiteral("usunięto pliki robocze")));
    return true;
}

bool OptymalizacjaBazy::DokonczPrzerwanaPrzedKopia() {
    const QString polaczenie = NazwaBazyTrybuBezposredniego();
    if (!NarzedziaFirebird::Wbudowana(polaczenie) ||
        !QFileInfo::exists(PlikStarejBazy(plikBazy(polaczenie))))
        return false;
    const JedynaInstancja program(plikZnacznikaProgramu());
    return !program.zajeta() && DokonczPrzerwana(polaczenie);
}

bool OptymalizacjaBazy::porzadkuj(const QString& polaczenie) {
    const NarzedziaFirebird::Przerwanie p{.termin = termin_, .stop = stop_};
    const NarzedziaFirebird::Wynik w = NarzedziaFirebird::Porzadkuj(polaczenie, p);
    if (!w.ok) {
        LogujSystem(QStringLiteral("Optymalizacja bazy: ") + w.komunikat);
        return false;
    }
    try {
        PolaczenieBazy b;
        b.otworz(polaczenie);
        const QStringList indeksy =
            nazwy(b, QStringLiteral("select rdb$index_name from rdb$indices where coalesce(rdb$system_flag, 0) = 0"));
        for (const QString& i : indeksy) {
            if (przerwano()) break;
            b.wykonajBezposrednio(QStringLiteral("set statistics index ") + cytowana(i));
        }
        b.zamknij();
        LogujSystem(QStringLiteral("Optymalizacja bazy: porządkowanie i statystyki %1 indeksów").arg(indeksy.size()));
    } catch (const BladBazy& b) {
        LogujSystem(QStringLiteral("Optymalizacja bazy: ") + b.komunikat());
        return false;
    }
    return !przerwano();
}

void OptymalizacjaBazy::restartuj() {
    const QFileInfo f(program_);
    if (!f.isFile() || !f.isExecutable()) {
        LogujSystem(QStringLiteral("Brak programu ") + program_);
        return;
    }
    const QString nr = QString::number(PlikIni(plikNaprawy).czytajInt(opcje, QStringLiteral("backParam"), 0));
    // Holding none of this run's descriptors (the embedded engine's files among them) for as long as
    // the program runs.
    const QStringList argumenty{QStringLiteral("U"), nr, QStringLiteral("O"), QString::number(dzien_)};
    zrestartowano_ = ProcesyPotomne::UruchomOdlaczony(f.absoluteFilePath(), argumenty, FolderProgramu::sciezka());
    LogujSystem((zrestartowano_ ? QStringLiteral("Uruchomiono program ") : QStringLiteral("Nie uruchomiono programu ")) + program_);
}
