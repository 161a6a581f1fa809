#include "kolejkasms.h"

#include "czaslokalny.h"
#include "odczytpliku.h"
#include "plikiodlozone.h"
#include "przerwabazy.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace {
// An alarm's start as its stored wall-clock fields: binding them back gives the very same fields.
QString poleCzasu(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")); }
QDateTime zPolaCzasu(const QString& s) {
    const QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    return t.isValid() ? CzasLokalnyZPol(t.date(), t.time()) : QDateTime();
}

QJsonObject naJson(const RozkazSMS& r) {
    QJsonObject o;
    o[QStringLiteral("numer")] = r.numer;
    o[QStringLiteral("rozkaz")] = r.rozkaz;
    o[QStringLiteral("telefon")] = r.telefon;
    o[QStringLiteral("tresc")] = r.tresc;
    o[QStringLiteral("temat")] = r.temat;
    const std::pair<const char*, int> kody[] = {{"a1", r.a1},     {"a2", r.a2},     {"drz", r.drz}, {"tr", r.tr},
                                                {"pre1", r.pre1}, {"pre2", r.pre2}, {"a3", r.a3},   {"a4", r.a4},
                                                {"nr_czuj", r.nr_czuj}, {"etap", r.etap}, {"odrzucenia", r.odrzucenia}};
    for (const auto& [n, w] : kody) o[QLatin1String(n)] = w;
    QJsonObject s;
    for (const auto& [kod, t] : r.starty) s[QString::number(kod)] = poleCzasu(t);
    o[QStringLiteral("starty")] = s;
    o[QStringLiteral("powiadamia")] = r.powiadamia.tekst();
    o[QStringLiteral("dodano")] = r.dodano.toUTC().toString(Qt::ISODateWithMs);
    o[QStringLiteral("inneWyslane")] = r.inneWyslane;
    o[QStringLiteral("zgloszony")] = r.zgloszony;
    if (!r.powod.isEmpty()) o[QStringLiteral("powod")] = r.powod;
    return o;
}

RozkazSMS zJson(const QJsonObject& o) {
    RozkazSMS r;
    r.numer = o[QStringLiteral("numer")].toInt();
    r.rozkaz = o[QStringLiteral("rozkaz")].toString(QStringLiteral("1"));
    r.telefon = o[QStringLiteral("telefon")].toString();
    r.tresc = o[QStringLiteral("tresc")].toString();
    r.temat = o[QStringLiteral("temat")].toString();
    const std::pair<const char*, int*> kody[] = {{"a1", &r.a1},     {"a2", &r.a2},     {"drz", &r.drz}, {"tr", &r.tr},
                                                 {"pre1", &r.pre1}, {"pre2", &r.pre2}, {"a3", &r.a3},   {"a4", &r.a4},
                                                 {"nr_czuj", &r.nr_czuj}, {"etap", &r.etap},
                                                 {"odrzucenia", &r.odrzucenia}};
    for (const auto& [n, w] : kody) *w = o[QLatin1String(n)].toInt();
    const QJsonObject s = o[QStringLiteral("starty")].toObject();
    for (auto it = s.begin(); it != s.end(); ++it) r.starty[it.key().toInt()] = zPolaCzasu(it.value().toString());
    // An order queued before its recipients were kept: one of a level told that level (a level-0
    // address's cannot be told from the general lists' and marks nothing).
    if (o.contains(QStringLiteral("powiadamia")))
        r.powiadamia = Powiadomione::zTekstu(o[QStringLiteral("powiadamia")].toString());
    else if (r.etap > 0 && r.nr_czuj != 0)
        r.powiadamia.dodajPoziom(r.etap);
    r.dodano = QDateTime::fromString(o[QStringLiteral("dodano")].toString(), Qt::ISODateWithMs).toLocalTime();
    r.inneWyslane = o[QStringLiteral("inneWyslane")].toBool();
    r.zgloszony = o[QStringLiteral("zgloszony")].toBool();
    r.powod = o[QStringLiteral("powod")].toString();
    return r;
}

// The queue a file holds; false with why when it is no queue.
bool czytajKolejke(const QByteArray& bajty, std::deque<RozkazSMS>& rozkazy, std::vector<RozkazSMS>& porzucone,
                   QString* powod, bool* calosc = nullptr) {
    QJsonParseError blad{};
    const QJsonDocument d = QJsonDocument::fromJson(bajty, &blad);
    if (!d.isObject()) {
        *powod = blad.error != QJsonParseError::NoError ? blad.errorString()
                                                        : QStringLiteral("to nie jest kolejka SMS");
        return false;
    }
    if (calosc) *calosc = d.object()[QStringLiteral("calosc")].toBool();
    for (const QJsonValue& v : d.object()[QStringLiteral("rozkazy")].toArray()) rozkazy.push_back(zJson(v.toObject()));
    for (const QJsonValue& v : d.object()[QStringLiteral("porzucone")].toArray())
        porzucone.push_back(zJson(v.toObject()));
    return true;
}

template <typename Lista>
int najwiekszyNumer(const Lista& l) {
    int n = 0;
    for (const RozkazSMS& r : l) n = std::max(n, r.numer);
    return n;
}

// The very same order, whatever its number: the queue's file and memory compared.
bool toSamo(const RozkazSMS& a, const RozkazSMS& b) {
    return a.telefon == b.telefon && a.temat == b.temat && a.tresc == b.tresc && a.dodano == b.dodano;
}

QString opisRozkazu(const RozkazSMS& r) {
    return QStringLiteral("SMS do %1 (czujnik %2, poziom %3) z %4")
        .arg(r.telefon)
        .arg(r.nr_czuj)
        .arg(r.etap)
        .arg(r.dodano.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

QJsonArray naJson(const std::vector<RozkazSMS>& rozkazy) {
    QJsonArray a;
    for (const RozkazSMS& o : rozkazy) a.append(naJson(o));
    return a;
}

QJsonObject naJson(const std::deque<RozkazSMS>& rozkazy, const std::vector<RozkazSMS>& porzucone) {
    QJsonArray r;
    for (const RozkazSMS& o : rozkazy) r.append(naJson(o));
    QJsonObject d;
    d[QStringLiteral("rozkazy")] = r;
    d[QStringLiteral("porzucone")] = naJson(porzucone);
    return d;
}

// The order of the same alarm (or any, without starts) to the same number, as the queue stores it.
auto tenSamRozkaz(const QString& temat, const QString& telefon, const std::map<int, QDateTime>& starty) {
    return [temat = temat.left(200), telefon = telefon.left(30), &starty](const RozkazSMS& r) {
        return r.temat == temat && r.telefon == telefon && (starty.empty() || TeSameAlarmy(r.starty, starty));
    };
}
}  // namespace

bool KolejkaSMS::powiazZPlikiem(const QString& sciezka) {
    plik_ = sciezka_ = sciezka;
    rozkazy_.clear();
    porzucone_.clear();
    wPliku_.clear();
    nieczytelny_.clear();
    wyslaneOdTegoCzasu_.clear();
    const bool wynik = czytajPlik();
    dolaczZamkniecie();
    return wynik;
}

bool KolejkaSMS::czytajPlik() {
    const QString& sciezka = sciezka_;
    const OdczytPliku o = OdczytPliku::czytaj(sciezka);
    if (o.stan == OdczytPliku::Stan::Brak) return true;
    if (o.stan == OdczytPliku::Stan::Nieczytelny) {
        // Left as it is: its orders join the queue once it can be read.
        nieczytelny_ = o.powod;
        nieczytelnyOd_ = Zegar::teraz();
        LogujSystem(QStringLiteral("Kolejka SMS: plik %1 nie daje się odczytać (%2): pozostawiony bez zmian, mogą w nim "
                                   "czekać SMS; nowe SMS są wysyłane, a plik nie będzie zapisywany, dopóki nie da się "
                                   "go odczytać")
                        .arg(QDir::toNativeSeparators(sciezka), o.powod));
        pokazNieczytelny();
        return false;
    }
    QString powod;
    if (!czytajKolejke(o.bajty, rozkazy_, porzucone_, &powod)) {
        // Never overwritten: what it holds is for the user to recover. Set aside, it makes room for
        // a queue that keeps the orders of this run over a restart.
        rozkazy_.clear();
        porzucone_.clear();
        if (PlikiOdlozone::odloz(sciezka, QStringLiteral("kolejka SMS: ") + powod).isEmpty()) plik_.clear();
        return false;
    }
    zapisanoPlik();
    return true;
}

void KolejkaSMS::dolaczZamkniecie() {
    const QString sciezka = plikZamkniecia(sciezka_);
    const QString nazwa = QDir::toNativeSeparators(sciezka);
    const OdczytPliku o = OdczytPliku::czytaj(sciezka);
    if (o.stan == OdczytPliku::Stan::Brak) return;
    if (o.stan == OdczytPliku::Stan::Nieczytelny) {
        LogujSystem(QStringLiteral("Kolejka SMS: plik %1 z SMS zapisanymi przy zamknięciu programu nie daje się "
                                   "odczytać (%2): pozostawiony bez zmian")
                        .arg(nazwa, o.powod));
        return;
    }
    std::deque<RozkazSMS> zamkniecie;
    std::vector<RozkazSMS> porzuconeZamkniecia;
    QString powod;
    bool calosc = false;
    if (!czytajKolejke(o.bajty, zamkniecie, porzuconeZamkniecia, &powod, &calosc)) {
        PlikiOdlozone::odloz(sciezka, QStringLiteral("kolejka SMS z zamknięcia programu: ") + powod);
        return;
    }
    std::vector<RozkazSMS> wyslane;
    for (const QJsonValue& v : QJsonDocument::fromJson(o.bajty).object()[QStringLiteral("wyslane")].toArray())
        wyslane.push_back(zJson(v.toObject()));
    // Taken once: a file that stayed would bring its orders again at the next start, sent or not.
    if (QFile f(sciezka); !f.remove()) {
        LogujSystem(QStringLiteral("Kolejka SMS: pliku %1 z SMS zapisanymi przy zamknięciu programu nie da się usunąć "
                                   "(%2): jego SMS nie są brane, by żaden nie poszedł dwa razy")
                        .arg(nazwa, f.errorString()));
        return;
    }
    // The queue as the close left it, newer than the file: in its place when it held the file's orders
    // too, else the file's orders join it as a file read late does, without the same SMS twice.
    std::deque<RozkazSMS> zPliku = std::exchange(rozkazy_, std::move(zamkniecie));
    std::vector<RozkazSMS> porzuconeZPliku = std::exchange(porzucone_, std::move(porzuconeZamkniecia));
    if (plikNieczytelny())
        wyslaneOdTegoCzasu_ = std::move(wyslane);
    else if (!calosc)
        dolacz(std::move(zPliku), std::move(porzuconeZPliku), wyslane);
    LogujSystem(QStringLiteral("Kolejka SMS: wzięto plik %1 zapisany przy zamknięciu programu: %2 czekających SMS")
                    .arg(nazwa)
                    .arg(rozkazy_.size()));
    zachowaj();
}

void KolejkaSMS::ustawPanel(SygnalizacjaAlarmow* panel) {
    panel_ = panel;
    awaria_.ustawPanel(panel);
    if (plikNieczytelny()) pokazNieczytelny();
}

void KolejkaSMS::pokazNieczytelny() {
    // The entry of the queue's file: a write cannot fail meanwhile, nothing is written.
    if (panel_)
        panel_->UstawWpisOgolny(WpisyAwarii::ZapisKolejkiSMS,
                                QStringLiteral("Nieczytelny plik %1").arg(QFileInfo(plik_).fileName()),
                                QStringLiteral("%1; mogą w nim czekać SMS do wysłania").arg(nieczytelny_), false);
}

bool KolejkaSMS::dolaczNieczytelny() {
    const OdczytPliku o = OdczytPliku::czytaj(plik_);
    if (o.stan == OdczytPliku::Stan::Nieczytelny) return false;
    const QString sciezka = QDir::toNativeSeparators(plik_);
    const QString trwalo = DlugoscPrzerwy(std::max<qint64>(0, nieczytelnyOd_.secsTo(Zegar::teraz())));
    nieczytelny_.clear();
    const std::vector<RozkazSMS> wyslane = std::exchange(wyslaneOdTegoCzasu_, {});
    if (panel_) panel_->UsunWpisOgolny(WpisyAwarii::ZapisKolejkiSMS);
    if (o.stan == OdczytPliku::Stan::Brak) {
        LogujSystem(QStringLiteral("Kolejka SMS: pliku %1 nie ma już po %2: zapisywana jest bieżąca kolejka")
                        .arg(sciezka, trwalo));
        return true;
    }
    std::deque<RozkazSMS> zPliku;
    std::vector<RozkazSMS> porzuconeZPliku;
    QString powod;
    if (!czytajKolejke(o.bajty, zPliku, porzuconeZPliku, &powod)) {
        if (PlikiOdlozone::odloz(plik_, QStringLiteral("kolejka SMS: ") + powod).isEmpty()) plik_.clear();
        if (panel_) WpisyAwarii::PokazOdlozone(*panel_);
        return !plik_.isEmpty();
    }
    const auto [dolaczone, pominiete] = dolacz(std::move(zPliku), std::move(porzuconeZPliku), wyslane);
    LogujSystem(QStringLiteral("Kolejka SMS: plik %1 znów daje się odczytać, po %2: dołączono %3 czekających SMS, "
                               "pominięto %4 wysłanych lub czekających już w tym czasie")
                    .arg(sciezka, trwalo)
                    .arg(dolaczone)
                    .arg(pominiete));
    return true;
}

std::pair<int, int> KolejkaSMS::dolacz(std::deque<RozkazSMS> zPliku, std::vector<RozkazSMS> porzuconeZPliku,
                                       const std::vector<RozkazSMS>& wyslane) {
    // Its orders are older than any in memory: they go first, with numbers of their own after every
    // number in use (the driver finds the order it is sending by its number, which stays).
    int numer = std::max(najwiekszyNumer(rozkazy_), najwiekszyNumer(porzucone_)) + 1;
    std::deque<RozkazSMS> przed;
    int pominiete = 0;
    for (RozkazSMS& f : zPliku) {
        const auto ten = tenSamRozkaz(f.temat, f.telefon, f.starty);
        if (const auto q = std::find_if(rozkazy_.begin(), rozkazy_.end(), ten); q != rozkazy_.end()) {
            // The same SMS waits: it tells this one's recipients too.
            q->powiadamia.dodaj(f.powiadamia);
            q->etap = std::max(q->etap, f.etap);
            ++pominiete;
            continue;
        }
        if (std::any_of(wyslane.begin(), wyslane.end(), ten)) {
            ++pominiete;
            if (juzWyslany) juzWyslany(f);
            continue;
        }
        f.numer = numer++;
        przed.push_back(f);
    }
    for (RozkazSMS& r : porzuconeZPliku) r.numer = numer++;
    rozkazy_.insert(rozkazy_.begin(), przed.begin(), przed.end());
    porzucone_.insert(porzucone_.begin(), porzuconeZPliku.begin(), porzuconeZPliku.end());
    return {int(przed.size()), pominiete};
}

int KolejkaSMS::nowyNumer() const { return najwiekszyNumer(rozkazy_) + 1; }

void KolejkaSMS::ponow() {
    if (plikNieczytelny()) {
        if (dolaczNieczytelny()) zachowaj();
        return;
    }
    if (awaria_.trwa()) zachowaj();
}

void KolejkaSMS::zachowaj() {
    // Nothing goes over a file whose orders are not read yet.
    if (plik_.isEmpty() || plikNieczytelny()) return;
    // A failure is said once per outage: the queue goes on in memory.
    QString powod;
    const bool ok = ZapisCalegoPliku::zapisz(plik_, QJsonDocument(naJson(rozkazy_, porzucone_)).toJson(), &powod);
    if (ok) zapisanoPlik();
    awaria_.wynik(ok, plik_, powod);
    if (!ok) powodZapisu_ = powod;
}

void KolejkaSMS::zamknij() {
    if (sciezka_.isEmpty()) return;
    if (awaria_.trwa()) zachowaj();
    if (!plik_.isEmpty() && !zaleglyZapis()) return;
    const bool czytelny = !plikNieczytelny() && !plik_.isEmpty();
    const auto wPliku = [this, czytelny](const RozkazSMS& r) {
        return czytelny && std::any_of(wPliku_.begin(), wPliku_.end(), [&](const RozkazSMS& f) { return toSamo(f, r); });
    };
    // Gone from the queue since the file's last write: the file still holds them.
    std::vector<RozkazSMS> wyslane = wyslaneOdTegoCzasu_;
    if (czytelny)
        for (const RozkazSMS& f : wPliku_)
            if (std::none_of(rozkazy_.begin(), rozkazy_.end(), [&](const RozkazSMS& r) { return toSamo(f, r); }))
                wyslane.push_back(f);
    if (rozkazy_.empty() && porzucone_.empty() && wyslane.empty()) return;

    // What memory holds of the file's orders: all when it was read (or set aside), none while it could
    // not be read.
    QJsonObject d = naJson(rozkazy_, porzucone_);
    d[QStringLiteral("calosc")] = !plikNieczytelny();
    d[QStringLiteral("wyslane")] = naJson(wyslane);
    const QString zamkniecie = plikZamkniecia(sciezka_);
    QString powod;
    if (ZapisCalegoPliku::zapisz(zamkniecie, QJsonDocument(d).toJson(), &powod)) {
        LogujSystem(QStringLiteral("Kolejka SMS: zamknięcie programu, kolejki nie zapisano w pliku %1 (%2): %3 "
                                   "czekających SMS zapisano w pliku %4, następny start je wyśle")
                        .arg(QDir::toNativeSeparators(sciezka_), plikNieczytelny() ? nieczytelny_ : powodZapisu_)
                        .arg(rozkazy_.size())
                        .arg(QDir::toNativeSeparators(zamkniecie)));
        return;
    }
    for (const RozkazSMS& r : rozkazy_)
        if (!wPliku(r))
            LogujSystem(QStringLiteral("Kolejka SMS: zamknięcie programu, utracony niezapisany %1 (%2)%3")
                            .arg(opisRozkazu(r), powod,
                                 ponowiPoStarcie && ponowiPoStarcie(r)
                                     ? QStringLiteral("; zostanie wysłany ponownie po starcie programu")
                                     : QString()));
    if (czytelny)
        for (const RozkazSMS& f : wyslane)
            LogujSystem(QStringLiteral("Kolejka SMS: zamknięcie programu, plik %1 zawiera jeszcze %2, wysłany lub "
                                       "porzucony w tym czasie: po starcie programu zostanie wysłany ponownie (%3)")
                            .arg(QDir::toNativeSeparators(sciezka_), opisRozkazu(f), powod));
}

int KolejkaSMS::dopisz(RozkazSMS r) {
    r.numer = nowyNumer();
    r.rozkaz = QStringLiteral("1");
    r.telefon = r.telefon.left(30);
    r.tresc.remove(QChar(0x1A)).remove(QChar(0x1B));
    r.tresc = r.tresc.left(ZnakowSMS);
    r.temat = r.temat.left(200);
    if (!r.dodano.isValid()) r.dodano = Zegar::teraz();
    rozkazy_.push_back(r);
    zachowaj();
    return r.numer;
}

bool TeSameAlarmy(const std::map<int, QDateTime>& a, const std::map<int, QDateTime>& b) {
    // By the stored fields: in the hour the clock repeats, one start read back from the file is the
    // same row as the moment the engine wrote.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.date() == y.second.date() && x.second.time() == y.second.time();
    });
}


bool KolejkaSMS::jest(const QString& temat, const QString& telefon, const std::map<int, QDateTime>& starty) const {
    return std::any_of(rozkazy_.begin(), rozkazy_.end(), tenSamRozkaz(temat, telefon, starty));
}

RozkazSMS* KolejkaSMS::oczekujacy(const QString& temat, const QString& telefon, const std::map<int, QDateTime>& starty) {
    const auto it = std::find_if(rozkazy_.begin(), rozkazy_.end(), tenSamRozkaz(temat, telefon, starty));
    return it == rozkazy_.end() ? nullptr : &*it;
}

bool KolejkaSMS::jestTelefon(const QString& telefon) const {
    return std::any_of(rozkazy_.begin(), rozkazy_.end(), [&](const RozkazSMS& r) { return r.telefon == telefon.left(30); });
}

std::optional<RozkazSMS> KolejkaSMS::pierwszy() const {
    if (rozkazy_.empty()) return std::nullopt;
    return rozkazy_.front();
}

void KolejkaSMS::usun(int numer) {
    // Sent while the file cannot be read: the file's order of the same SMS is not sent again.
    if (plikNieczytelny())
        for (const RozkazSMS& r : rozkazy_)
            if (r.numer == numer) wyslaneOdTegoCzasu_.push_back(r);
    rozkazy_.erase(std::remove_if(rozkazy_.begin(), rozkazy_.end(), [numer](const RozkazSMS& r) { return r.numer == numer; }),
                   rozkazy_.end());
    zachowaj();
}

int KolejkaSMS::naKoniec(int numer) {
    auto it = std::find_if(rozkazy_.begin(), rozkazy_.end(), [numer](const RozkazSMS& r) { return r.numer == numer; });
    if (it == rozkazy_.end()) return 0;
    RozkazSMS r = *it;
    rozkazy_.erase(it);
    r.numer = nowyNumer();
    rozkazy_.push_back(r);
    zachowaj();
    return r.numer;
}

void KolejkaSMS::wyczysc() {
    rozkazy_.clear();
    zachowaj();
}

RozkazSMS* KolejkaSMS::znajdz(int numer) {
    for (RozkazSMS& r : rozkazy_)
        if (r.numer == numer) return &r;
    return nullptr;
}

void KolejkaSMS::porzuc(int numer, const QString& powod) {
    auto it = std::find_if(rozkazy_.begin(), rozkazy_.end(), [numer](const RozkazSMS& r) { return r.numer == numer; });
    if (it == rozkazy_.end()) return;
    RozkazSMS r = *it;
    r.powod = powod;
    rozkazy_.erase(it);
    porzucone_.push_back(r);
    zachowaj();
}

void KolejkaSMS::potwierdzPorzucone() {
    porzucone_.clear();
    zachowaj();
}
