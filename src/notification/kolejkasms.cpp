#include "kolejkasms.h"

#include "czaslokalny.h"
#include "plikiodlozone.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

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
}  // namespace

bool KolejkaSMS::powiazZPlikiem(const QString& sciezka) {
    plik_ = sciezka;
    rozkazy_.clear();
    porzucone_.clear();
    QFile f(sciezka);
    if (!f.exists()) return true;
    QJsonParseError blad{};
    const bool otwarty = f.open(QIODevice::ReadOnly);
    const QJsonDocument d = otwarty ? QJsonDocument::fromJson(f.readAll(), &blad) : QJsonDocument();
    f.close();
    if (!d.isObject()) {
        // Never overwritten: what it holds is for the user to recover. Set aside, it makes room for
        // a queue that keeps the orders of this run over a restart.
        const QString powod = !otwarty          ? f.errorString()
                              : blad.error != QJsonParseError::NoError ? blad.errorString()
                                                                         : QStringLiteral("to nie jest kolejka SMS");
        if (PlikiOdlozone::odloz(sciezka, QStringLiteral("kolejka SMS: ") + powod).isEmpty()) plik_.clear();
        return false;
    }
    for (const QJsonValue& v : d.object()[QStringLiteral("rozkazy")].toArray()) rozkazy_.push_back(zJson(v.toObject()));
    for (const QJsonValue& v : d.object()[QStringLiteral("porzucone")].toArray())
        porzucone_.push_back(zJson(v.toObject()));
    return true;
}

void KolejkaSMS::zachowaj() {
    if (plik_.isEmpty()) return;
    QJsonArray r, p;
    for (const RozkazSMS& o : rozkazy_) r.append(naJson(o));
    for (const RozkazSMS& o : porzucone_) p.append(naJson(o));
    QJsonObject d;
    d[QStringLiteral("rozkazy")] = r;
    d[QStringLiteral("porzucone")] = p;
    // A failure is said once per outage: the queue goes on in memory.
    QString powod;
    const bool ok = ZapisCalegoPliku::zapisz(plik_, QJsonDocument(d).toJson(), &powod);
    awaria_.wynik(ok, plik_, powod);
}

int KolejkaSMS::dopisz(RozkazSMS r) {
    r.numer = rozkazy_.empty() ? 1 : rozkazy_.back().numer + 1;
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

namespace {
// The order of the same alarm (or any, without starts) to the same number, as the queue stores it.
auto tenSamRozkaz(const QString& temat, const QString& telefon, const std::map<int, QDateTime>& starty) {
    return [temat = temat.left(200), telefon = telefon.left(30), &starty](const RozkazSMS& r) {
        return r.temat == temat && r.telefon == telefon && (starty.empty() || TeSameAlarmy(r.starty, starty));
    };
}
}  // namespace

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
    rozkazy_.erase(std::remove_if(rozkazy_.begin(), rozkazy_.end(), [numer](const RozkazSMS& r) { return r.numer == numer; }),
                   rozkazy_.end());
    zachowaj();
}

int KolejkaSMS::naKoniec(int numer) {
    auto it = std::find_if(rozkazy_.begin(), rozkazy_.end(), [numer](const RozkazSMS& r) { return r.numer == numer; });
    if (it == rozkazy_.end()) return 0;
    RozkazSMS r = *it;
    rozkazy_.erase(it);
    r.numer = rozkazy_.empty() ? 1 : rozkazy_.back().numer + 1;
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
