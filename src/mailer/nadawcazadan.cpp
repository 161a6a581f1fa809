#include "nadawcazadan.h"

#include "folderprogramu.h"
#include "odczytpliku.h"
#include "plikini.h"
#include "pauzaponowienia.h"
#include "smtp.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zadanieemail.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {
// A line the log cannot take goes to standard error, so that it is said somewhere.
void log(const QString& tekst) {
    const QString linia = LiniaLogu(QStringLiteral("sendrix: ") + tekst);
    try {
        LogEmail(linia);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s\n", linia.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

QString folderStanow(const QString& folder) { return folder + QStringLiteral("/.ponowienia"); }
QString folderPrzekaznikow(const QString& folder) { return folderStanow(folder) + QStringLiteral("/przekazniki"); }

// A relay as a file name: the host without case (percent-encoded, so no name can leave the folder)
// and the port.
QString kluczPrzekaznika(const QString& host, int port) {
    return QString::fromLatin1(QUrl::toPercentEncoding(host.trimmed().toLower())) + QLatin1Char('_') + QString::number(port);
}

QString chwila(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

QByteArray trescStanu(const StanPonowien& s) {
    QString blad = s.blad;
    blad.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString t = QStringLiteral("pierwsza=%1\nnastepna=%2\nproby=%3\nblad=%4\n")
                    .arg(chwila(s.pierwsza), chwila(s.nastepna))
                    .arg(s.proby)
                    .arg(blad);
    if (s.wlasna) t += QStringLiteral("wlasna=1\nwlasnaod=%1\n").arg(chwila(s.wlasnaOd.isValid() ? s.wlasnaOd : s.pierwsza));
    if (s.wlasna && s.ostatnia.isValid()) t += QStringLiteral("ostatnia=%1\n").arg(chwila(s.ostatnia));
    if (s.porzucony) t += QStringLiteral("porzucony=1\n");
    if (s.wyslany) t += QStringLiteral("wyslany=1\n");
    return t.toUtf8();
}

// A state that is there but cannot be read is none, with the reason in `nieczytelny`.
std::optional<StanPonowien> czytajStan(const QString& plik, QString* nieczytelny = nullptr) {
    const OdczytPliku o = OdczytPliku::czytaj(plik);
    if (o.stan == OdczytPliku::Stan::Nieczytelny && nieczytelny) *nieczytelny = o.powod;
    if (o.stan != OdczytPliku::Stan::Odczytany) return std::nullopt;
    StanPonowien s;
    bool proby = false;
    for (const QString& l : QString::fromUtf8(o.bajty).split(QLatin1Char('\n'))) {
        const int i = l.indexOf(QLatin1Char('='));
        if (i < 0) continue;
        const QString k = l.left(i), w = l.mid(i + 1);
        if (k == QLatin1String("pierwsza")) s.pierwsza = QDateTime::fromString(w, Qt::ISODateWithMs).toLocalTime();
        else if (k == QLatin1String("nastepna")) s.nastepna = QDateTime::fromString(w, Qt::ISODateWithMs).toLocalTime();
        else if (k == QLatin1String("proby")) s.proby = w.toInt(&proby);
        else if (k == QLatin1String("blad")) s.blad = w;
        else if (k == QLatin1String("wlasna")) s.wlasna = w == QLatin1String("1");
        else if (k == QLatin1String("wlasnaod")) s.wlasnaOd = QDateTime::fromString(w, Qt::ISODateWithMs).toLocalTime();
        else if (k == QLatin1String("ostatnia")) s.ostatnia = QDateTime::fromString(w, Qt::ISODateWithMs).toLocalTime();
        else if (k == QLatin1String("porzucony")) s.porzucony = w == QLatin1String("1");
        else if (k == QLatin1String("wyslany")) s.wyslany = w == QLatin1String("1");
    }
    // Written before the own refusal's start was kept: its first failure stands for it.
    if (s.wlasna && !s.wlasnaOd.isValid()) s.wlasnaOd = s.pierwsza;
    // Written before the last try was kept: its pause was set from it.
    if (s.wlasna && !s.ostatnia.isValid() && s.nastepna.isValid()) s.ostatnia = s.nastepna.addMSecs(-PauzaPonowieniaMs(s.proby));
    // A state that cannot be read whole counts as none: the file is tried now and its day starts anew.
    if (!s.pierwsza.isValid() || !s.nastepna.isValid() || !proby || s.proby < 0) return std::nullopt;
    return s;
}

// Due at `teraz`: its time has come, or it lies further ahead than any pause (a clock set back).
bool wypada(const StanPonowien& s, const QDateTime& teraz) {
    return teraz >= s.nastepna || teraz.msecsTo(s.nastepna) > PauzaPonowieniaMaksMs();
}

bool minelaDoba(const StanPonowien& s, const QDateTime& teraz) { return s.pierwsza.msecsTo(teraz) >= CzasPonawianiaMs(); }

// A task refused for now holds its recipient's later tasks behind it for at most the longest pause
// since its first own refusal (a clock set back by more than that frees them too).
bool wstrzymuje(const StanPonowien& s, const QDateTime& teraz) {
    if (!s.wlasna || !s.wlasnaOd.isValid()) return false;
    const qint64 od = s.wlasnaOd.msecsTo(teraz);
    return od < PauzaPonowieniaMaksMs() && od > -PauzaPonowieniaMaksMs();
}

// The hold of a task refused for now has lapsed since its last try: it is tried now, before the later
// tasks it held, whatever its own pause.
bool wstrzymanieMinelo(const StanPonowien& s, const QDateTime& teraz) {
    if (!s.wlasna || !s.wlasnaOd.isValid()) return false;
    const QDateTime koniec = s.wlasnaOd.addMSecs(PauzaPonowieniaMaksMs());
    return teraz >= koniec && (!s.ostatnia.isValid() || s.ostatnia < koniec);
}

// The names of a list of tasks sent whose files stay, one a line, in order.
QStringList nazwyListy(const QByteArray& bajty) {
    QStringList w;
    for (const QString& l : QString::fromUtf8(bajty).split(QLatin1Char('\n'))) {
        const QString n = l.trimmed();
        // A name only, never a path: nothing outside the folder is touched through it.
        if (n.endsWith(QLatin1String(".emt")) && !n.contains(QLatin1Char('/')) && !w.contains(n)) w << n;
    }
    w.sort();
    return w;
}

// The folder and the missing ones above it, each made for this user alone.
bool utworzFolderPrywatny(const QString& folder, QString* powod) {
    QStringList brakujace;
    for (QString f = QDir::cleanPath(folder); !QFileInfo(f).exists();) {
        brakujace.prepend(f);
        const QString wyzej = QFileInfo(f).path();
        if (wyzej == f) break;
        f = wyzej;
    }
    for (const QString& f : brakujace)
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST) {
            *powod = QStringLiteral("nie można utworzyć folderu %1: %2").arg(f, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    return true;
}

// A recipient as the relay's tasks are held by it: one address however its case is written.
QString adresatKolejki(const QString& adres) { return adres.trimmed().toLower(); }

// The numbers of a task's name in order ("13_3_7_120_4711.emt": 13, 3, 7, 120, 4711); a part that is
// no number compares as text after the numbers.
bool nazwaPrzed(const QString& a, const QString& b) {
    const QStringList pa = QFileInfo(a).completeBaseName().split(QLatin1Char('_'));
    const QStringList pb = QFileInfo(b).completeBaseName().split(QLatin1Char('_'));
    for (qsizetype i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        bool la = false, lb = false;
        const qulonglong na = pa[i].toULongLong(&la), nb = pb[i].toULongLong(&lb);
        if (la && lb) {
            if (na != nb) return na < nb;
        } else if (la != lb) {
            return la;
        } else if (pa[i] != pb[i]) {
            return pa[i] < pb[i];
        }
    }
    if (pa.size() != pb.size()) return pa.size() < pb.size();
    return a < b;
}
}  // namespace

struct NadawcaZadan::Zadanie {
    QString nazwa;
    qint64 zmiana = 0;  // modification time, ns since the epoch
    ZadanieEmail z;
    QString przekaznik;
};

NadawcaZadan::NadawcaZadan(const QString& folder) : folder_(folder) {
    // Sent by an earlier start, their files left: never sent again. A list that cannot be read is
    // said, and the other one is read.
    listaNieczytelna_ = !czytajListe(PlikWyslanychNieusunietych(folder_), listaWyslanych_);
    pozaNieczytelna_ = !czytajListe(PlikWyslanychPozaFolderem(folder_), listaPoza_);
}

bool NadawcaZadan::czytajListe(const QString& plik, QStringList& lista) {
    const OdczytPliku o = OdczytPliku::czytaj(plik);
    if (o.stan == OdczytPliku::Stan::Nieczytelny) {
        nieczytelne_[plik] = o.powod;
        return false;
    }
    lista = o.stan == OdczytPliku::Stan::Odczytany ? nazwyListy(o.bajty) : QStringList();
    for (const QString& n : lista) zListy_.insert(n);
    return true;
}

std::optional<StanPonowien> NadawcaZadan::stan(const QString& nazwa) {
    if (const auto it = stany_.find(nazwa); it != stany_.end()) return it->second;
    const QString plik = folderStanow(folder_) + QLatin1Char('/') + nazwa;
    QString nieczytelny;
    std::optional<StanPonowien> s = czytajStan(plik, &nieczytelny);
    if (!nieczytelny.isEmpty()) {
        nieczytelne_[plik] = nieczytelny;
        stanNieczytelny_.insert(nazwa);
    }
    if (s && s->wyslany) stanWyslany_.insert(nazwa);
    // Named by a list: sent, whatever its own state says or could not say.
    if (zListy_.contains(nazwa) && !(s && s->wyslany)) {
        StanPonowien w;
        w.pierwsza = s ? s->pierwsza : Zegar::teraz();
        w.nastepna = Zegar::teraz();
        w.proby = s ? s->proby : 0;
        w.wyslany = true;
        s = w;
    }
    if (s) stany_[nazwa] = *s;
    return s;
}

std::optional<StanPonowien> NadawcaZadan::stanPrzekaznika(const QString& klucz) {
    if (const auto it = przekazniki_.find(klucz); it != przekazniki_.end()) return it->second;
    const std::optional<StanPonowien> s = czytajStan(folderPrzekaznikow(folder_) + QLatin1Char('/') + klucz);
    if (s) przekazniki_[klucz] = *s;
    return s;
}

// The lists follow the tasks sent whose files stay. Beside the folder: all of them; in the user's
// state folder: those that neither their state nor the list beside the folder hold on disk. Each list
// goes with its last name. One that could not be read is read again first, and left as it is while
// it still cannot be.
void NadawcaZadan::zapiszWyslane() {
    QStringList nazwy;
    for (const auto& [n, s] : stany_)
        if (s.wyslany) nazwy << n;
    for (const QString& n : zListy_)
        if (!nazwy.contains(n)) nazwy << n;
    nazwy.sort();
    zapiszListe(PlikWyslanychNieusunietych(folder_), nazwy, listaWyslanych_, listaNieczytelna_, bladListy_);
    QStringList poza;
    for (const QString& n : nazwy)
        if (!listaWyslanych_.contains(n) && !stanWyslany_.contains(n)) poza << n;
    zapiszListe(PlikWyslanychPozaFolderem(folder_), poza, listaPoza_, pozaNieczytelna_, bladPoza_);
}

void NadawcaZadan::zapiszListe(const QString& plik, const QStringList& nazwy, QStringList& lista, bool& nieczytelna,
                               bool& blad) {
    if (nieczytelna) {
        nieczytelna = !czytajListe(plik, lista);
        if (nieczytelna) return;
    }
    if (nazwy == lista) return;
    QString powod;
    bool ok = false;
    if (nazwy.isEmpty()) {
        QFile f(plik);
        ok = f.remove() || !f.exists();
        if (!ok) powod = f.errorString();
    } else {
        // The user's state folder is this user's alone.
        const bool poza = plik != PlikWyslanychNieusunietych(folder_);
        ok = (!poza || utworzFolderPrywatny(QFileInfo(plik).path(), &powod)) &&
             ZapisCalegoPliku::zapisz(plik, (nazwy.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &powod,
                                      poza ? std::optional<unsigned>(0600) : std::nullopt);
    }
    if (ok) {
        lista = nazwy;
        blad = false;
        return;
    }
    // Tried again at the next pass; said once while it fails.
    if (blad) return;
    blad = true;
    log(QString::fromUtf8("nie zapisano listy wysłanych zadań %1: %2").arg(plik, powod));
}

bool NadawcaZadan::zapisanyGdzies(const QString& nazwa) const {
    return stanWyslany_.contains(nazwa) || listaWyslanych_.contains(nazwa) || listaPoza_.contains(nazwa);
}

QStringList NadawcaZadan::nieczytelneZapisy(const QString& nazwa) const {
    QStringList w;
    if (stanNieczytelny_.contains(nazwa)) w << folderStanow(folder_) + QLatin1Char('/') + nazwa;
    // A list that cannot be read may name only what was in the folder when this sender started.
    if (zastane_.contains(nazwa)) {
        if (listaNieczytelna_) w << PlikWyslanychNieusunietych(folder_);
        if (pozaNieczytelna_) w << PlikWyslanychPozaFolderem(folder_);
    }
    return w;
}

// Each record found unreadable is said once, all found in a pass on one line.
void NadawcaZadan::zglosNieczytelne() {
    QStringList nowe;
    for (const auto& [plik, powod] : nieczytelne_)
        if (!powiedziane_.contains(plik)) {
            powiedziane_.insert(plik);
            nowe << QStringLiteral("%1 (%2)").arg(plik, powod);
        }
    if (!nowe.isEmpty())
        log(QString::fromUtf8("nie można odczytać zapisu stanu zadań: %1; pozostałe zapisy odczytane").arg(nowe.join(QStringLiteral("; "))));
}

// A task sent earlier whose file stayed: its removal tried again.
bool NadawcaZadan::usunWyslany(const QString& nazwa) {
    const QString sciezka = folder_ + QLatin1Char('/') + nazwa;
    if (!QFile::remove(sciezka) && QFile::exists(sciezka)) return false;
    usunStan(nazwa);
    log(QString::fromUtf8("%1 (wysłany wcześniej) usunięty").arg(nazwa));
    return true;
}

bool NadawcaZadan::zapisz(const QString& plik, const StanPonowien& s) {
    QString powod;
    if (!QDir().mkpath(QFileInfo(plik).absolutePath()))
        powod = QStringLiteral("nie można utworzyć folderu %1").arg(QFileInfo(plik).absolutePath());
    else if (ZapisCalegoPliku::zapisz(plik, trescStanu(s), &powod))
        bladZapisu_ = false;
    if (powod.isEmpty()) return true;
    if (bladZapisu_) return false;
    // Said once: the state stays in memory, so the pauses and the day go on as written.
    bladZapisu_ = true;
    log(QStringLiteral("nie zapisano stanu ponowień %1: %2; stan zachowany w pamięci").arg(plik, powod));
    return false;
}

void NadawcaZadan::zapiszStan(const QString& nazwa, const StanPonowien& s) {
    stany_[nazwa] = s;
    if (!zapisz(folderStanow(folder_) + QLatin1Char('/') + nazwa, s)) return;
    stanNieczytelny_.remove(nazwa);
    if (s.wyslany)
        stanWyslany_.insert(nazwa);
    else
        stanWyslany_.remove(nazwa);
}

void NadawcaZadan::zapiszStanPrzekaznika(const QString& klucz, const StanPonowien& s) {
    przekazniki_[klucz] = s;
    zapisz(folderPrzekaznikow(folder_) + QLatin1Char('/') + klucz, s);
}

void NadawcaZadan::usunStan(const QString& nazwa) {
    const auto it = stany_.find(nazwa);
    const bool wyslany = (it != stany_.end() && it->second.wyslany) || zListy_.contains(nazwa);
    if (it != stany_.end()) stany_.erase(it);
    zListy_.remove(nazwa);
    stanWyslany_.remove(nazwa);
    stanNieczytelny_.remove(nazwa);
    QFile::remove(folderStanow(folder_) + QLatin1Char('/') + nazwa);
    if (wyslany) zapiszWyslane();
}

void NadawcaZadan::usunStanPrzekaznika(const QString& klucz) {
    przekazniki_.erase(klucz);
    QFile::remove(folderPrzekaznikow(folder_) + QLatin1Char('/') + klucz);
}

bool NadawcaZadan::przenies(const QString& nazwa, QString* blad) {
    const QString nieudane = FolderNieudanych(folder_);
    if (!QDir().mkpath(nieudane)) {
        *blad = QStringLiteral("nie można utworzyć folderu %1").arg(nieudane);
        return false;
    }
    const QString cel = nieudane + QLatin1Char('/') + nazwa;
    QFile::remove(cel);
    QFile plik(folder_ + QLatin1Char('/') + nazwa);
    if (plik.rename(cel)) return true;
    *blad = QStringLiteral("nie można przenieść do %1: %2").arg(nieudane, plik.errorString());
    return false;
}

void NadawcaZadan::odloz(const QString& nazwa, const QString& powod) {
    QString blad;
    if (przenies(nazwa, &blad)) {
        usunStan(nazwa);
        log(QStringLiteral("%1 odłożony: %2").arg(nazwa, powod));
        return;
    }
    // Never deleted and never sent again: it stays, given up, and is moved once the folder can be made.
    const QDateTime teraz = Zegar::teraz();
    StanPonowien s = stan(nazwa).value_or(StanPonowien{});
    if (!s.pierwsza.isValid()) s.pierwsza = teraz;
    s.nastepna = teraz;
    s.blad = powod;
    s.wlasna = false;
    s.porzucony = true;
    zapiszStan(nazwa, s);
    log(QStringLiteral("%1 odłożony: %2; %3, zostaje w folderze jako zaniechany").arg(nazwa, powod, blad));
}

// States whose task or relay no longer waits (sent, or moved by hand) go too.
void NadawcaZadan::usunOsierocone(const QStringList& zadania, const std::map<QString, int>& przekazniki) {
    const QSet<QString> sa(zadania.begin(), zadania.end());
    QStringList nazwy = QDir(folderStanow(folder_)).entryList(QDir::Files);
    for (const auto& [n, s] : stany_) nazwy << n;
    for (const QString& n : zListy_) nazwy << n;
    for (const QString& n : nazwy)
        if (!sa.contains(n) && !QFile::exists(folder_ + QLatin1Char('/') + n)) usunStan(n);
    QStringList klucze = QDir(folderPrzekaznikow(folder_)).entryList(QDir::Files);
    for (const auto& [k, s] : przekazniki_) klucze << k;
    for (const QString& k : klucze)
        if (!przekazniki.count(k)) usunStanPrzekaznika(k);
}

WynikNadawcy NadawcaZadan::przebieg(const UstawieniaNadawcy& u) {
    WynikNadawcy w;
    const QStringList pliki = QDir(folder_).entryList({QStringLiteral("*.emt")}, QDir::Files, QDir::Name);
    if (pierwszy_) zastane_ = QSet<QString>(pliki.begin(), pliki.end());
    pierwszy_ = false;
    std::vector<Zadanie> zadania;
    for (const QString& nazwa : pliki) {
        // Sent, its file left: never read or sent again, removed once it can be.
        if (const std::optional<StanPonowien> s = stan(nazwa); s && s->wyslany) {
            if (!usunWyslany(nazwa)) ++w.nieusuniete;
            continue;
        }
        // Given up where it lay: never read or sent again, moved aside once the folder can be made.
        if (const std::optional<StanPonowien> s = stan(nazwa); s && s->porzucony) {
            QString blad;
            if (przenies(nazwa, &blad)) {
                usunStan(nazwa);
                log(QStringLiteral("%1 przeniesiony do %2").arg(nazwa, FolderNieudanych(folder_)));
            }
            continue;
        }
        QFile f(folder_ + QLatin1Char('/') + nazwa);
        if (!f.open(QIODevice::ReadOnly)) continue;  // gone meanwhile
        // At the file system's full precision: the writer stamps each task later than the one before.
        struct stat st {};
        const qint64 zmiana = ::fstat(f.handle(), &st) == 0
                                  ? qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                                  : f.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() * 1000000;
        const QByteArray bajty = f.readAll();
        f.close();
        QString blad;
        const std::optional<ZadanieEmail> z = CzytajZadanieEmail(bajty, &blad);
        if (!z) {
            ++w.nieudane;
            odloz(nazwa, blad);
            continue;
        }
        zadania.push_back({nazwa, zmiana, *z, kluczPrzekaznika(z->host, z->port)});
    }
    zglosNieczytelne();
    std::stable_sort(zadania.begin(), zadania.end(), [](const Zadanie& a, const Zadanie& b) {
        if (a.zmiana != b.zmiana) return a.zmiana < b.zmiana;
        return nazwaPrzed(a.nazwa, b.nazwa);
    });
    // The relays in the order of their oldest task, each with its tasks in writing order.
    std::vector<QString> kolejnosc;
    std::map<QString, int> przekazniki;
    for (const Zadanie& z : zadania)
        if (przekazniki.emplace(z.przekaznik, int(kolejnosc.size())).second) kolejnosc.push_back(z.przekaznik);

    bool zatrzymano = false;
    for (const QString& klucz : kolejnosc) {
        std::vector<const Zadanie*> kolej;
        for (const Zadanie& z : zadania)
            if (z.przekaznik == klucz) kolej.push_back(&z);
        const std::optional<StanPonowien> przekaznik = stanPrzekaznika(klucz);
        // The relay's pause is not over: every task of it waits, new ones too, so none overtakes an
        // older one.
        if (przekaznik && !u.wszystkieTeraz && !wypada(*przekaznik, Zegar::teraz())) {
            w.czekajace += int(kolej.size());
            continue;
        }
        // Recipients with an earlier task refused for now: their later tasks wait behind it.
        QSet<QString> wstrzymani;
        size_t i = 0;
        std::optional<StanPonowien> awaria;  // the relay could not take one: its turn ends
        for (; i < kolej.size() && !awaria; ++i) {
            // A stop signal ends the pass after the message being sent; the rest wait for the next start.
            if (StrazProgramu::zatrzymany()) {
                zatrzymano = true;
                break;
            }
            const Zadanie& t = *kolej[i];
            const QString adresat = adresatKolejki(t.z.to);
            if (wstrzymani.contains(adresat)) {
                ++w.czekajace;
                continue;
            }
            const std::optional<StanPonowien> s = stan(t.nazwa);
            // Its hold over the later tasks has just lapsed: it is tried before them.
            if (s && s->wlasna && !u.wszystkieTeraz && !wypada(*s, Zegar::teraz()) &&
                !wstrzymanieMinelo(*s, Zegar::teraz())) {
                ++w.czekajace;
                if (wstrzymuje(*s, Zegar::teraz())) wstrzymani.insert(adresat);
                continue;
            }
            KontoSMTP konto;
            konto.host = t.z.host;
            konto.port = t.z.port;
            konto.uzytkownik = t.z.username;
            // A task written by an earlier version may carry the maker's password for another server.
            konto.haslo = HasloDlaSerwera(t.z.host, t.z.username, t.z.password);
            konto.nadawca = t.z.usermail;
            konto.tlsOdPoczatku = t.z.ssl;
            konto.plikCA = u.plikCA;
            konto.limitCzasuS = u.limitCzasuS;
            // One try per turn: the pauses between turns replace the file's own "repeatcount".
            QString blad;
            bool ostateczna = false, tejWiadomosci = false;
            ++w.sprobowane;
            if (WyslijSMTP(konto, {t.z.to, t.z.subject, t.z.body, t.z.zalacznik, QString()}, &blad, &ostateczna,
                           &tejWiadomosci)) {
                ++w.wyslane;
                // The relay takes messages again: its pause is over for every task after this one.
                usunStanPrzekaznika(klucz);
                QString wyslany = s && s->proby > 0 ? QStringLiteral("%1 wysłany do %2 po %3 nieudanych próbach")
                                                           .arg(t.nazwa, t.z.to)
                                                           .arg(s->proby)
                                                     : QStringLiteral("%1 wysłany do %2").arg(t.nazwa, t.z.to);
                // Nothing readable said it went before, but a record that could say so could not be read.
                if (const QStringList nieczytelne = nieczytelneZapisy(t.nazwa); !nieczytelne.isEmpty())
                    wyslany += QString::fromUtf8(" (mógł już zostać wysłany wcześniej: nie można odczytać %1)")
                                   .arg(nieczytelne.join(QStringLiteral(", ")));
                QFile plik(folder_ + QLatin1Char('/') + t.nazwa);
                if (plik.remove() || !plik.exists()) {
                    usunStan(t.nazwa);
                    log(wyslany);
                    continue;
                }
                // The file stays (a read-only folder, no right to delete): kept as sent, so that it never
                // goes again, and removed at a later pass once it can be.
                StanPonowien ws;
                ws.pierwsza = s ? s->pierwsza : Zegar::teraz();
                ws.nastepna = Zegar::teraz();
                ws.proby = s ? s->proby : 0;
                ws.blad = plik.errorString();
                ws.wyslany = true;
                zapiszStan(t.nazwa, ws);
                zapiszWyslane();
                ++w.nieusuniete;
                if (zapisanyGdzies(t.nazwa))
                    log(QString::fromUtf8("%1; nie można usunąć pliku: %2; zadanie nie zostanie wysłane ponownie, "
                                          "usunięcie ponawiane")
                            .arg(wyslany, ws.blad));
                else
                    log(QString::fromUtf8("%1; nie można usunąć pliku: %2; nigdzie nie udało się zapisać, że zadanie "
                                          "wysłano: ponowne uruchomienie programu wyśle je ponownie; usunięcie ponawiane")
                            .arg(wyslany, ws.blad));
                continue;
            }
            const QDateTime poTej = Zegar::teraz();
            if (ostateczna) {
                // Refused for good: it concerns this task alone.
                ++w.nieudane;
                odloz(t.nazwa, QStringLiteral("do %1 odrzucony przez serwer: %2").arg(t.z.to, blad));
                continue;
            }
            StanPonowien nowy;
            nowy.pierwsza = s ? s->pierwsza : poTej;
            nowy.proby = (s ? s->proby : 0) + 1;
            nowy.blad = blad;
            if (tejWiadomosci) {
                // Refused for now: this task waits for a pause of its own, its recipient's later
                // tasks behind it.
                nowy.wlasna = true;
                nowy.wlasnaOd = s && s->wlasna ? s->wlasnaOd : poTej;
                nowy.ostatnia = poTej;
                nowy.nastepna = poTej.addMSecs(PauzaPonowieniaMs(nowy.proby));
            } else {
                StanPonowien p;
                p.pierwsza = przekaznik ? przekaznik->pierwsza : poTej;
                p.proby = (przekaznik ? przekaznik->proby : 0) + 1;
                p.blad = blad;
                p.nastepna = poTej.addMSecs(PauzaPonowieniaMs(p.proby));
                zapiszStanPrzekaznika(klucz, p);
                nowy.nastepna = p.nastepna;
                awaria = p;
            }
            if (minelaDoba(nowy, poTej)) {
                ++w.nieudane;
                odloz(t.nazwa,
                      QStringLiteral("do %1 nie wysłany przez dobę, %2 prób: %3").arg(t.z.to).arg(nowy.proby).arg(blad));
                continue;
            }
            ++w.czekajace;
            zapiszStan(t.nazwa, nowy);
            if (wstrzymuje(nowy, poTej)) wstrzymani.insert(adresat);
            // The first failure of a file is logged; its later tries only when they end.
            if (!s) log(QStringLiteral("%1 do %2 czeka na ponowienie: %3").arg(t.nazwa, t.z.to, blad));
        }
        if (zatrzymano) break;
        // The tasks after a relay's failure were not tried: they wait for the relay, and their day runs
        // from the first time it could not take them.
        for (; awaria && i < kolej.size(); ++i) {
            const Zadanie& t = *kolej[i];
            const std::optional<StanPonowien> s = stan(t.nazwa);
            StanPonowien nowy = s ? *s : StanPonowien{};
            if (!s) nowy.pierwsza = Zegar::teraz();
            if (!nowy.wlasna) {
                nowy.nastepna = awaria->nastepna;
                nowy.blad = awaria->blad;
            }
            if (minelaDoba(nowy, Zegar::teraz())) {
                ++w.nieudane;
                odloz(t.nazwa, QStringLiteral("do %1 nie wysłany przez dobę, serwer nie przyjmował: %2")
                                   .arg(t.z.to, awaria->blad));
                continue;
            }
            ++w.czekajace;
            zapiszStan(t.nazwa, nowy);
            if (!s) log(QStringLiteral("%1 do %2 czeka na ponowienie: %3").arg(t.nazwa, t.z.to, awaria->blad));
        }
    }
    if (!zatrzymano) {
        usunOsierocone(pliki, przekazniki);
        // A task sent that no record holds yet is tried again, so that a later start knows it.
        if (std::any_of(stany_.begin(), stany_.end(), [this](const auto& s) { return s.second.wyslany && !zapisanyGdzies(s.first); }))
            zapiszWyslane();
    }
    return w;
}

WynikNadawcy WyslijZadania(const QString& folder, const UstawieniaNadawcy& u) { return NadawcaZadan(folder).przebieg(u); }

QString FolderNieudanych(const QString& folder) { return folder + QStringLiteral("/nieudane"); }

QString PlikBlokadyNadawcy(const QString& folder) { return folder + QStringLiteral("/.sendrix.lock"); }

std::optional<StanPonowien> CzytajStanPonowien(const QString& folder, const QString& nazwa) {
    return czytajStan(folderStanow(folder) + QLatin1Char('/') + nazwa);
}

QStringList ZadaniaZeStanemPonowien(const QString& folder) {
    return QDir(folderStanow(folder)).entryList({QStringLiteral("*.emt")}, QDir::Files | QDir::Hidden);
}

QString PlikWyslanychNieusunietych(const QString& folder) { return QDir::cleanPath(folder) + QStringLiteral(".wyslane"); }

QString FolderStanuUzytkownika() {
    // Qt 6.4 has no state location: the variable is read by hand, and only an absolute path counts.
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QString PlikWyslanychPozaFolderem(const QString& folder) {
    // Keyed by the program folder (the task folder's parent) as the system names it, so that two
    // installations of one user keep apart.
    const QFileInfo program(QFileInfo(QDir::cleanPath(folder)).absolutePath());
    const QString sciezka = program.canonicalFilePath().isEmpty() ? program.absoluteFilePath() : program.canonicalFilePath();
    const QByteArray klucz = QCryptographicHash::hash(sciezka.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return FolderStanuUzytkownika() + QStringLiteral("/pavona/sendrix/") + QString::fromLatin1(klucz) +
           QStringLiteral(".wyslane");
}

QStringList WyslaneNieusuniete(const QString& folder) {
    QStringList w;
    for (const QString& plik : {PlikWyslanychNieusunietych(folder), PlikWyslanychPozaFolderem(folder)}) {
        const OdczytPliku o = OdczytPliku::czytaj(plik);
        if (o.stan != OdczytPliku::Stan::Odczytany) continue;
        for (const QString& n : nazwyListy(o.bajty))
            if (!w.contains(n)) w << n;
    }
    return w;
}

UstawieniaNadawcy CzytajUstawieniaNadawcy() {
    UstawieniaNadawcy u;
    PlikIni ini(QStringLiteral("ustawienia.ini"));
    u.plikCA = ini.czytajTekst(QStringLiteral("Parametry"), QStringLiteral("PlikCAPoczty"), QString()).trimmed();
    if (!u.plikCA.isEmpty()) u.plikCA = FolderProgramu::plik(u.plikCA);
    return u;
}
