#include "zmianyodczytow.h"

#include "polaczeniebazy.h"
#include "wspolne.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

namespace ZmianyOdczytow {

namespace {
// How far below the sequence a reader still counts numbers it has not accounted for when it reads
// everything again, and how far the trimming stays below a reader's mark.
constexpr qint64 Zapas = 1000;
// Numbers a reader keeps waiting for; past them it reads everything.
constexpr qsizetype NajwiecejOczekujacych = 20000;

// An object made by `polecenie` when the select `jest` finds no row (or, with `gdyJest`, dropped
// when it finds one).
QString Jesli(const QString& jest, const QString& polecenie, bool gdyJest = false) {
    return QStringLiteral("execute block as begin if (%1exists(%2)) then execute statement '%3'; end")
        .arg(gdyJest ? QString() : QStringLiteral("not "), jest, polecenie);
}

// Wall-clock milliseconds since 1970-01-01 00:00 of a stored time, as the reader's datediff gives them.
constexpr qint64 Dzien1970 = 2440588;  // the Julian day of 1970-01-01
qint64 Sciana(const QDateTime& c) { return (c.date().toJulianDay() - Dzien1970) * 86400000LL + c.time().msecsSinceStartOfDay(); }
// The time to bind for those milliseconds: its date and time of day are the wall fields themselves.
QDateTime DoZapisu(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

const qint64 NajwczesniejszyCzas = Sciana(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
const qint64 NajpozniejszyCzas = Sciana(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));

std::atomic<int>& CommityOdPrzyciecia() {
    static std::atomic<int> n{0};
    return n;
}
// One line in the system log per run of failures: set by the first, cleared by the next success.
std::atomic<bool>& BladZgloszony() {
    static std::atomic<bool> b{false};
    return b;
}

struct Przedzial {
    qint64 od, do_;
    void dodaj(qint64 a, qint64 b) {
        od = std::min(od, a);
        do_ = std::max(do_, b);
    }
};

// The notes of one transaction: spans per sensor, and one for every sensor.
class Notatka final : public PrzedZatwierdzeniem {
public:
    void dodaj(int nr, qint64 od, qint64 do_) {
        if (nr == ostatniNr_ && ostatni_) return ostatni_->dodaj(od, do_);
        auto it = czujniki_.find(nr);
        if (it == czujniki_.end()) {
            if (czujniki_.size() >= CzujnikiTransakcji) return dodajWszystkie(od, do_);
            it = czujniki_.insert(nr, {od, do_});
        } else {
            it->dodaj(od, do_);
        }
        ostatniNr_ = nr;
        ostatni_ = &*it;
    }
    void dodajWszystkie(qint64 od, qint64 do_) {
        if (wszystkie_)
            wszystkie_->dodaj(od, do_);
        else
            wszystkie_ = Przedzial{od, do_};
    }

    void zatwierdzanie(TransakcjaBazy& t) noexcept override {
        zapisano_ = false;
        if (czujniki_.isEmpty() && !wszystkie_) return;
        if (!ZapisNotatek().load()) return wyczysc();
        // Outside any helper that rolls back on an error: a refused row is logged, the commit goes on.
        try {
            if (!q_ || &q_->transakcja() != &t)
                q_ = std::make_unique<ZapytanieBazy>(
                    t, QStringLiteral("insert into ZMIANY_ODCZYTOW (ID, NR_CZUJNIKA, CZAS_OD, CZAS_DO) "
                                      "values (gen_id(GEN_ZMIANY_ODCZYTOW, 1), :nr, :od, :do_)"));
            auto wstaw = [&](const QVariant& nr, const Przedzial& p) {
                q_->ustawParametr(QStringLiteral("nr"), nr);
                q_->ustawParametr(QStringLiteral("od"), DoZapisu(p.od));
                q_->ustawParametr(QStringLiteral("do_"), DoZapisu(p.do_));
                q_->wykonaj();
            };
            for (auto it = czujniki_.cbegin(); it != czujniki_.cend(); ++it) wstaw(it.key(), it.value());
            if (wszystkie_) wstaw(QVariant(), *wszystkie_);
            zapisano_ = true;
            BladZgloszony().store(false);
        } catch (const BladBazy& e) {
            if (!BladZgloszony().exchange(true))
                LogujSystem(QStringLiteral("Dziennik zmian odczytów: nie zapisano zmian (odczyty zapisane): ") +
                            e.komunikat().simplified());
        } catch (const std::exception&) {
        }
        wyczysc();
    }
    void zatwierdzono(TransakcjaBazy& t) noexcept override {
        if (!zapisano_) return;
        zapisano_ = false;
        if (CommityOdPrzyciecia().fetch_add(1) + 1 < CommityNaPrzyciecie) return;
        CommityOdPrzyciecia().store(0);
        Przytnij(t.polaczenie());
    }
    void wycofano() noexcept override {
        zapisano_ = false;
        wyczysc();
    }

private:
    void wyczysc() {
        czujniki_.clear();
        wszystkie_.reset();
        ostatni_ = nullptr;
        ostatniNr_ = 0;
    }
    QHash<int, Przedzial> czujniki_;
    std::optional<Przedzial> wszystkie_;
    // The sensor noted last: a store notes one sensor's readings one after another.
    int ostatniNr_ = 0;
    Przedzial* ostatni_ = nullptr;
    bool zapisano_ = false;
    std::unique_ptr<ZapytanieBazy> q_;
};

// The transaction's notes; null while the notes are off (nothing gathered, nothing written).
Notatka* NotatkaTransakcji(TransakcjaBazy& t) {
    if (!ZapisNotatek().load(std::memory_order_relaxed)) return nullptr;
    if (auto* n = dynamic_cast<Notatka*>(t.dodatek())) return n;
    auto n = std::make_unique<Notatka>();
    Notatka* wynik = n.get();
    t.ustawDodatek(std::move(n));
    return wynik;
}
}  // namespace

std::atomic<bool>& ZapisNotatek() {
    static std::atomic<bool> wlaczony{true};
    return wlaczony;
}

void Zanotuj(TransakcjaBazy& t, int nr, const QDateTime& czas) {
    if (Notatka* n = NotatkaTransakcji(t)) {
        const qint64 c = Sciana(czas);
        n->dodaj(nr, c, c);
    }
}

void Zanotuj(TransakcjaBazy& t, int nr, const QDateTime& od, const QDateTime& do_) {
    if (Notatka* n = NotatkaTransakcji(t)) {
        const qint64 a = Sciana(od), b = Sciana(do_);
        n->dodaj(nr, std::min(a, b), std::max(a, b));
    }
}

void ZanotujOd(TransakcjaBazy& t, int nr, const QDateTime& od) {
    if (Notatka* n = NotatkaTransakcji(t)) n->dodaj(nr, Sciana(od), NajpozniejszyCzas);
}

void ZanotujCalosc(TransakcjaBazy& t, int nr) {
    if (Notatka* n = NotatkaTransakcji(t)) n->dodaj(nr, NajwczesniejszyCzas, NajpozniejszyCzas);
}

void ZanotujWszystkie(TransakcjaBazy& t, const QDateTime& od, const QDateTime& do_) {
    if (Notatka* n = NotatkaTransakcji(t)) {
        const qint64 a = Sciana(od), b = Sciana(do_);
        n->dodajWszystkie(std::min(a, b), std::max(a, b));
    }
}

bool Przytnij(PolaczenieBazy& baza) {
    try {
        TransakcjaBazy t(baza, TransakcjaBazy::Rodzaj::ZapisBezCzekania);
        try {
            ZapytanieBazy q(t, QStringLiteral("delete from ZMIANY_ODCZYTOW where ID <= gen_id(GEN_ZMIANY_ODCZYTOW, 0) - :zachowane"));
            q.ustawParametr(QStringLiteral("zachowane"), ZachowaneZmiany);
            q.wykonaj();
            t.commit();
            return true;
        } catch (const BladBazy&) {
            t.wycofajPoBledzie();
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

void UtworzDziennik(PolaczenieBazy& baza) {
    baza.wykonajBezposrednio(Jesli(QStringLiteral("select 1 from rdb$generators where rdb$generator_name = 'GEN_ZMIANY_ODCZYTOW'"),
                                   QStringLiteral("create sequence GEN_ZMIANY_ODCZYTOW")));
    baza.wykonajBezposrednio(Jesli(QStringLiteral("select 1 from rdb$relations where rdb$relation_name = 'ZMIANY_ODCZYTOW'"),
                                   QStringLiteral("create table ZMIANY_ODCZYTOW (ID BIGINT NOT NULL, NR_CZUJNIKA INTEGER, "
                                                  "CZAS_OD TIMESTAMP NOT NULL, CZAS_DO TIMESTAMP NOT NULL, "
                                                  "CONSTRAINT PK_ZMIANY_ODCZYTOW PRIMARY KEY (ID))")));
    // A reader asks for its sensor's rows (and those for every sensor) above a number.
    baza.wykonajBezposrednio(Jesli(QStringLiteral("select 1 from rdb$indices where rdb$index_name = 'ZMIANY_ODCZYTOW_CZUJNIK'"),
                                   QStringLiteral("create index ZMIANY_ODCZYTOW_CZUJNIK on ZMIANY_ODCZYTOW (NR_CZUJNIKA, ID)")));
}

void UsunWyzwalacze(PolaczenieBazy& baza) {
    for (const char* nazwa : {"ZMIANY_ODCZYTOW_ZAPIS", "ODCZYTY_ZMIANY_NOWE", "ODCZYTY_ZMIANY_DAWNE"})
        baza.wykonajBezposrednio(Jesli(QStringLiteral("select 1 from rdb$triggers where rdb$trigger_name = '%1'").arg(QLatin1String(nazwa)),
                                       QStringLiteral("drop trigger %1").arg(QLatin1String(nazwa)), true));
}

Obserwator::Obserwator(int nrCzujnika) : nr_(nrCzujnika) {}

Obserwator::~Obserwator() = default;

Obserwator::Wynik Obserwator::sprawdz(TransakcjaBazy& transakcja) {
    Wynik w;
    try {
        if (!licznik_ || &licznik_->transakcja() != &transakcja) {
            licznik_ = std::make_unique<ZapytanieBazy>(transakcja, QStringLiteral("select gen_id(GEN_ZMIANY_ODCZYTOW, 0) from rdb$database"));
            wiersze_ = std::make_unique<ZapytanieBazy>(
                transakcja, QStringLiteral("select ID, NR_CZUJNIKA, "
                                           "datediff(millisecond from timestamp '1970-01-01 00:00' to CZAS_OD), "
                                           "datediff(millisecond from timestamp '1970-01-01 00:00' to CZAS_DO) "
                                           "from ZMIANY_ODCZYTOW where ID > :od and ID <= :do_"));
        }
        licznik_->zamknij();
        licznik_->otworz();
        const qint64 teraz = licznik_->pole(0).toLongLong();
        licznik_->zamknij();
        if (pierwszy_) {
            znacznik_ = teraz;
            pierwszy_ = false;
            return w;
        }
        // The numbers this look accounts for: above `dol`, up to the sequence.
        qint64 dol = znacznik_;
        if (teraz < znacznik_) {
            // Restarted or wrapped: nothing below says what changed.
            w.wszystko = true;
            oczekujace_.clear();
            dol = teraz;
        } else if (teraz - znacznik_ > ZachowaneZmiany - Zapas) {
            // The trimming may have cut rows this reader has not seen.
            w.wszystko = true;
            oczekujace_.clear();
            dol = teraz - Zapas;
        }
        // Spans of the rows filled in `wiersze`: the new numbers' and the awaited ones'.
        auto czytaj = [&](ZapytanieBazy& q, qint64 od, qint64 do_, std::vector<bool>* obecne) {
            q.zamknij();
            q.ustawParametr(QStringLiteral("od"), od);
            q.ustawParametr(QStringLiteral("do_"), do_);
            for (q.otworz(); !q.eof(); q.nastepny()) {
                const qint64 id = q.pole(0).toLongLong();
                bool nowy = false;
                if (obecne && id > dol) {
                    (*obecne)[size_t(id - dol - 1)] = true;
                    nowy = true;
                } else {
                    nowy = oczekujace_.remove(id);
                }
                if (!nowy) continue;
                const QVariant nr = q.pole(1);
                if (nr.isNull() || nr.toInt() == nr_) w.zmiany.append({q.pole(2).toLongLong(), q.pole(3).toLongLong()});
            }
            q.zamknij();
        };
        std::vector<bool> obecne(size_t(teraz - dol), false);
        qint64 od = dol;
        for (qint64 id : std::as_const(oczekujace_)) od = std::min(od, id - 1);
        if (teraz > od) czytaj(*wiersze_, od, teraz, &obecne);
        for (qint64 id = dol + 1; id <= teraz; ++id)
            if (!obecne[size_t(id - dol - 1)]) oczekujace_.insert(id);
        znacznik_ = teraz;
        if (oczekujace_.size() > NajwiecejOczekujacych) {
            w.wszystko = true;
            oczekujace_.removeIf([&](qint64 id) { return id <= teraz - Zapas; });
        }
        if (!oczekujace_.isEmpty()) {
            // Numbers taken before the sequence was read and not filled. A writer takes its numbers
            // as the last statements before its commit; once every transaction that may have taken
            // one has ended, what is still not filled never will be, and its changes may be unknown.
            TransakcjaBazy nowa(transakcja.polaczenie(), TransakcjaBazy::Rodzaj::Przegladanie);
            nowa.start();
            ZapytanieBazy aktywne(nowa, QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$READ_ONLY = 0 and "
                                                       "MON$TRANSACTION_ID < CURRENT_TRANSACTION"));
            aktywne.otworz();
            const bool koniec = aktywne.pole(0).toLongLong() == 0;
            aktywne.zamknij();
            if (koniec) {
                qint64 min = teraz, max = 0;
                for (qint64 id : std::as_const(oczekujace_)) {
                    min = std::min(min, id);
                    max = std::max(max, id);
                }
                ZapytanieBazy ponownie(nowa, wiersze_->sql());
                czytaj(ponownie, min - 1, max, nullptr);
                if (!oczekujace_.isEmpty()) w.wszystko = true;
                oczekujace_.clear();
            }
            nowa.commit();
        }
    } catch (const BladBazy&) {
        w.wszystko = true;
    }
    if (w.wszystko) w.zmiany.clear();
    return w;
}

}  // namespace ZmianyOdczytow
