#include "nadawcazadan.h"

#include "folderprogramu.h"
#include "plikini.h"
#include "pauzaponowienia.h"
#include "smtp.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zadanieemail.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cstdio>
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

std::optional<StanPonowien> czytajStan(const QString& plik) {
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    StanPonowien s;
    bool proby = false;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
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
    // Sent by an earlier start whose states could not be written: never sent again.
    listaWyslanych_ = WyslaneNieusuniete(folder_);
    for (const QString& n : listaWyslanych_) {
        StanPonowien s;
        s.pierwsza = s.nastepna = Zegar::teraz();
        s.wyslany = true;
        stany_[n] = s;
    }
}

std::optional<StanPonowien> NadawcaZadan::stan(const QString& nazwa) {
    if (const auto it = stany_.find(nazwa); it != stany_.end()) return it->second;
    const std::optional<StanPonowien> s = CzytajStanPonowien(folder_, nazwa);
    if (s) stany_[nazwa] = *s;
    return s;
}

std::optional<StanPonowien> NadawcaZadan::stanPrzekaznika(const QString& klucz) {
    if (const auto it = przekazniki_.find(klucz); it != przekazniki_.end()) return it->second;
    const std::optional<StanPonowien> s = czytajStan(folderPrzekaznikow(folder_) + QLatin1Char('/') + klucz);
    if (s) przekazniki_[klucz] = *s;
    return s;
}

// The list beside the task folder follows the tasks sent whose files stay; it goes with the last.
void NadawcaZadan::zapiszWyslane() {
    QStringList nazwy;
    for (const auto& [n, s] : stany_)
        if (s.wyslany) nazwy << n;
    if (nazwy == listaWyslanych_) return;
    const QString plik = PlikWyslanychNieusunietych(folder_);
    bool ok = false;
    if (nazwy.isEmpty())
        ok = QFile::remove(plik) || !QFile::exists(plik);
    else
        ok = ZapisCalegoPliku::zapisz(plik, (nazwy.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // Not written: tried again at the next change; the states in memory hold meanwhile.
    if (ok) listaWyslanych_ = nazwy;
}

// A task sent earlier whose file stayed: its removal tried again.
bool NadawcaZadan::usunWyslany(const QString& nazwa) {
    const QString sciezka = folder_ + QLatin1Char('/') + nazwa;
    if (!QFile::remove(sciezka) && QFile::exists(sciezka)) return false;
    usunStan(nazwa);
    log(QString::fromUtf8("%1 (wysłany wcześniej) usunięty").arg(nazwa));
    return true;
}

void NadawcaZadan::zapisz(const QString& plik, const StanPonowien& s) {
    QString powod;
    if (!QDir().mkpath(QFileInfo(plik).absolutePath()))
        powod = QStringLiteral("nie można utworzyć folderu %1").arg(QFileInfo(plik).absolutePath());
    else if (ZapisCalegoPliku::zapisz(plik, trescStanu(s), &powod))
        bladZapisu_ = false;
    if (powod.isEmpty() || bladZapisu_) return;
    // Said once: the state stays in memory, so the pauses and the day go on as written.
    bladZapisu_ = true;
    log(QStringLiteral("nie zapisano stanu ponowień %1: %2; stan zachowany w pamięci").arg(plik, powod));
}

void NadawcaZadan::zapiszStan(const QString& nazwa, const StanPonowien& s) {
    stany_[nazwa] = s;
    zapisz(folderStanow(folder_) + QLatin1Char('/') + nazwa, s);
}

void NadawcaZadan::zapiszStanPrzekaznika(const QString& klucz, const StanPonowien& s) {
    przekazniki_[klucz] = s;
    zapisz(folderPrzekaznikow(folder_) + QLatin1Char('/') + klucz, s);
}

void NadawcaZadan::usunStan(const QString& nazwa) {
    const auto it = stany_.find(nazwa);
    const bool wyslany = it != stany_.end() && it->second.wyslany;
    if (it != stany_.end()) stany_.erase(it);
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
                const QString wyslany = s && s->proby > 0 ? QStringLiteral("%1 wysłany do %2 po %3 nieudanych próbach")
                                                                 .arg(t.nazwa, t.z.to)
                                                                 .arg(s->proby)
                                                           : QStringLiteral("%1 wysłany do %2").arg(t.nazwa, t.z.to);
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
                log(QString::fromUtf8("%1; nie można usunąć pliku: %2; zadanie nie zostanie wysłane ponownie, "
                                      "usunięcie ponawiane")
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
    if (!zatrzymano) usunOsierocone(pliki, przekazniki);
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

QStringList WyslaneNieusuniete(const QString& folder) {
    QStringList w;
    QFile f(PlikWyslanychNieusunietych(folder));
    if (!f.open(QIODevice::ReadOnly)) return w;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString n = l.trimmed();
        // A name only, never a path: nothing outside the folder is touched through it.
        if (n.endsWith(QLatin1String(".emt")) && !n.contains(QLatin1Char('/')) && !w.contains(n)) w << n;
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
