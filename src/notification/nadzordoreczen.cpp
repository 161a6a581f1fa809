#include "nadzordoreczen.h"

#include "folderprogramu.h"
#include "kolejkasms.h"
#include "kolejkazadanemail.h"
#include "nadawcazadan.h"
#include "pauzaponowienia.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zadanieemail.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
void logNadzoru(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst));
    } catch (const std::exception&) {
    }
}

QString folderZadanNadzoru() { return FolderProgramu::plik(QStringLiteral("EMAIL_SENDER")); }
QString plikPotwierdzonych() { return FolderNieudanych(folderZadanNadzoru()) + QStringLiteral("/.potwierdzone"); }

// The recipient a task file names, for the log.
QString adresatZadania(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const std::optional<ZadanieEmail> z = CzytajZadanieEmail(f.readAll());
    return z ? z->to : QString();
}

QStringList zadaniaWFolderze(const QString& folder) { return QDir(folder).entryList({QStringLiteral("*.emt")}, QDir::Files, QDir::Name); }

// A recipient as counted: one address or number however it is written (case, blanks); a task whose
// recipient cannot be read counts as one of its own.
QString odbiorca(const QString& adres, const QString& zastepczy) {
    QString a = adres.simplified().remove(QLatin1Char(' ')).toLower();
    return a.isEmpty() ? QStringLiteral("?") + zastepczy : a;
}

qint64 progZgloszeniaMs() { return qint64(MinutyDoZgloszeniaNiedoreczenia()) * 60 * 1000; }
}  // namespace

NadzorDoreczen::NadzorDoreczen(KolejkaSMS& kolejka, SygnalizacjaAlarmow& panel) : kolejka_(kolejka), panel_(panel) {
    awariaPotwierdzen_.ustawPanel(&panel_);
}

QString NadzorDoreczen::opis(int odbiorcow, Stan stan) {
    return (odbiorcow == 1 ? QStringLiteral("do 1 odbiorcy") : QString::fromUtf8("do %1 odbiorców").arg(odbiorcow)) +
           (stan == Stan::Zaniechane    ? QStringLiteral(" - zaniechane")
            : stan == Stan::Niewysylane ? QString::fromUtf8(" - niewysyłane")
            : stan == Stan::Wyslane     ? QString::fromUtf8(" - wysłane")
                                        : QStringLiteral(" - ponawiane"));
}

void NadzorDoreczen::ustawWpis(int typ, const QString& kanal, int odbiorcow) {
    if (odbiorcow <= 0) {
        panel_.UsunWpisOgolny(typ);
        return;
    }
    const bool porzucone = typ == TypMailPorzucony || typ == TypSMSPorzucony;
    const Stan stan = porzucone                                                   ? Stan::Zaniechane
                      : typ == TypMailCzeka && nadawcaNieDziala && nadawcaNieDziala() ? Stan::Niewysylane
                                                                                    : Stan::Ponawiane;
    panel_.UstawWpisOgolny(typ, QString::fromUtf8("Nie wysłano powiadomienia ") + kanal, opis(odbiorcow, stan), porzucone);
}

std::set<QString> NadzorDoreczen::potwierdzoneMaile() const {
    std::set<QString> w;
    QFile f(plikPotwierdzonych());
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) w.insert(QString::fromUtf8(l.trimmed()));
    return w;
}

void NadzorDoreczen::sprawdz() {
    const QDateTime teraz = Zegar::teraz();
    const QString folder = folderZadanNadzoru();

    // Tasks written from memory since the last look: waiting since they were handed over, and said
    // already when they were said while kept.
    if (maile_)
        for (const auto& [n, z] : maile_->odbierzZapisane()) {
            const auto it = widziane_.find(n);
            if (it == widziane_.end() || z.przekazano < it->second) widziane_[n] = z.przekazano;
            if (zgloszone_.erase(QStringLiteral("p:%1").arg(z.id))) zgloszone_.insert(QStringLiteral("m:") + n);
        }

    // E-mail tasks still waiting for the sender; one it gave up but could not move aside is given up,
    // one it sent but could not remove is sent. The retry states listed once: only a task that has
    // waited or stayed has one to read.
    const QStringList stany = ZadaniaZeStanemPonowien(folder);
    const QSet<QString> zeStanem(stany.begin(), stany.end());
    const QStringList wyslane = WyslaneNieusuniete(folder);
    std::map<QString, QDateTime> widziane;
    std::set<QString> poznych, nieusunietych;
    QStringList porzuconeWMiejscu;
    for (const QString& n : zadaniaWFolderze(folder)) {
        const std::optional<StanPonowien> s = zeStanem.contains(n) ? CzytajStanPonowien(folder, n) : std::nullopt;
        if ((s && s->wyslany) || wyslane.contains(n)) {
            nieusunietych.insert(odbiorca(adresatZadania(folder + QLatin1Char('/') + n), n));
            continue;
        }
        if (s && s->porzucony) {
            porzuconeWMiejscu << n;
            continue;
        }
        const auto it = widziane_.find(n);
        const QDateTime od = it == widziane_.end() ? teraz : it->second;
        widziane[n] = od;
        if (od.msecsTo(teraz) < progZgloszeniaMs()) continue;
        const QString adresat = adresatZadania(folder + QLatin1Char('/') + n);
        poznych.insert(odbiorca(adresat, n));
        if (zgloszone_.insert(QStringLiteral("m:") + n).second)
            logNadzoru(QString::fromUtf8("Nie wysłano powiadomienia e-mail do %1 w ciągu %2 minut (%3), wysyłka ponawiana")
                          .arg(adresat)
                          .arg(MinutyDoZgloszeniaNiedoreczenia())
                          .arg(n));
    }
    for (const auto& [n, od] : widziane_)
        if (!widziane.count(n)) zgloszone_.erase(QStringLiteral("m:") + n);
    widziane_ = std::move(widziane);
    // Tasks kept in memory, their files not written yet.
    if (maile_)
        for (const KolejkaZadanEmail::Zadanie& z : maile_->wstrzymane()) {
            if (z.przekazano.msecsTo(teraz) < progZgloszeniaMs()) continue;
            poznych.insert(odbiorca(z.adresat, QStringLiteral("p%1").arg(z.id)));
            if (zgloszone_.insert(QStringLiteral("p:%1").arg(z.id)).second)
                logNadzoru(QString::fromUtf8("Nie wysłano powiadomienia e-mail do %1 w ciągu %2 minut (plik zadania "
                                             "niezapisany, czeka w pamięci), wysyłka ponawiana")
                               .arg(z.adresat)
                               .arg(MinutyDoZgloszeniaNiedoreczenia()));
        }
    ustawWpis(TypMailCzeka, QStringLiteral("e-mail"), int(poznych.size()));
    if (nieusunietych.empty())
        panel_.UsunWpisOgolny(TypMailNieusuniety);
    else
        panel_.UstawWpisOgolny(TypMailNieusuniety, QString::fromUtf8("Nie można usunąć pliku powiadomienia e-mail"),
                               opis(int(nieusunietych.size()), Stan::Wyslane), false);

    // E-mail tasks the sender gave up, until acknowledged.
    const std::set<QString> potwierdzone = potwierdzoneMaile();
    const QString nieudane = FolderNieudanych(folder);
    std::set<QString> porzuconych;
    QStringList zaniechane;
    for (const QString& n : zadaniaWFolderze(nieudane)) zaniechane << nieudane + QLatin1Char('/') + n;
    for (const QString& n : porzuconeWMiejscu) zaniechane << folder + QLatin1Char('/') + n;
    for (const QString& sciezka : zaniechane) {
        const QString n = QFileInfo(sciezka).fileName();
        if (potwierdzone.count(n) || potwierdzoneWMiejscu_.count(n)) continue;
        const QString adresat = adresatZadania(sciezka);
        porzuconych.insert(odbiorca(adresat, n));
        if (zgloszone_.insert(QStringLiteral("n:") + n).second)
            logNadzoru(QString::fromUtf8("Nie wysłano powiadomienia e-mail do %1 (%2), wysyłka zaniechana").arg(adresat, n));
    }
    ustawWpis(TypMailPorzucony, QStringLiteral("e-mail"), int(porzuconych.size()));

    // SMS orders still queued; the report of each is kept with it, so a restart does not repeat it.
    std::set<QString> czekajacych;
    bool zmiana = false;
    for (const RozkazSMS& r : kolejka_.rozkazy()) {
        if (!r.dodano.isValid() || r.dodano.msecsTo(teraz) < progZgloszeniaMs()) continue;
        czekajacych.insert(odbiorca(r.telefon, QString::number(r.numer)));
        if (r.zgloszony) continue;
        logNadzoru(QString::fromUtf8("Nie wysłano powiadomienia SMS do %1 w ciągu %2 minut, wysyłka ponawiana")
                      .arg(r.telefon)
                      .arg(MinutyDoZgloszeniaNiedoreczenia()));
        kolejka_.znajdz(r.numer)->zgloszony = true;
        zmiana = true;
    }
    if (zmiana) kolejka_.zachowaj();
    ustawWpis(TypSMSCzeka, QStringLiteral("SMS"), int(czekajacych.size()));
    // Orders given up: the driver logged each when it gave it up.
    std::set<QString> porzuconeSMS;
    for (const RozkazSMS& r : kolejka_.porzucone()) porzuconeSMS.insert(odbiorca(r.telefon, QString::number(r.numer)));
    ustawWpis(TypSMSPorzucony, QStringLiteral("SMS"), int(porzuconeSMS.size()));
}

void NadzorDoreczen::potwierdz(int typ) {
    if (typ == TypSMSPorzucony) {
        kolejka_.potwierdzPorzucone();
    } else if (typ == TypMailPorzucony) {
        // Given up where they lay (their folder cannot be made): acknowledged for this run.
        const QString folder = folderZadanNadzoru();
        for (const QString& n : zadaniaWFolderze(folder))
            if (const std::optional<StanPonowien> s = CzytajStanPonowien(folder, n); s && s->porzucony)
                potwierdzoneWMiejscu_.insert(n);
        // Every given-up file there now; names of files no longer there are dropped.
        QByteArray tresc;
        for (const QString& n : zadaniaWFolderze(FolderNieudanych(folder))) tresc += n.toUtf8() + '\n';
        // Not written: the entry stays and a later acknowledgement tries again. No list where there is
        // no folder to keep it and nothing to keep.
        if (!tresc.isEmpty() || QFileInfo(FolderNieudanych(folder)).isDir()) {
            QString powod;
            const bool ok = ZapisCalegoPliku::zapisz(plikPotwierdzonych(), tresc, &powod);
            awariaPotwierdzen_.wynik(ok, plikPotwierdzonych(), powod);
        }
    }
    sprawdz();
}
