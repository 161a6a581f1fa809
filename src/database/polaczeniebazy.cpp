#include "polaczeniebazy.h"

#include "czaslokalny.h"
#include "korzenfirebird.h"
#include "plikini.h"
#include "strazwywolan.h"
#include "wspolne.h"

#include <ibase.h>

#include <QAnyStringView>
#include <QDate>
#include <QMutex>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>

namespace {
constexpr unsigned short dialekt = SQL_DIALECT_V6;
constexpr short charsetUnicodeFss = 3;
constexpr short charsetOctets = 1;

using StrazWywolan::komunikatStatusu;

bool blad(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// The engine opens its shared files (the lock table, the monitoring area) with a retry that goes on
// while errno says EINTR, whether or not the retried call failed. Entered with errno still at EINTR
// from a call a signal interrupted (the event loop's wait, when a stop signal makes the program close
// from there), it never leaves: the last detach of a database then spins until the process is killed.
// errno is cleared before each call that may open such a file: attach, create, detach, and a
// statement's execution or fetch (the monitoring tables).
void przedOtwarciemPlikowSilnika() { errno = 0; }

// Codes by which the client or the engine says that the attachment itself is gone: the network
// broke, the server went away, or the database or this connection was shut down.
bool kodUtratyPolaczenia(ISC_STATUS kod) {
    switch (kod) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_net_server_shutdown:
    case isc_shutdown:
    case isc_shutinprog:
    case isc_att_shutdown:
    case isc_bad_db_handle:
    // An attach whose server did not complete the login within the connect time-out.
    case isc_connect_reject:
        return true;
    default:
        return false;
    }
}

// Looks through every error code of the status vector: the shutdown code may follow another one.
bool utrataPolaczenia(const ISC_STATUS* status) {
    if (!blad(status)) return false;
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS rodzaj = *p;
        if (rodzaj == isc_arg_gds && kodUtratyPolaczenia(p[1])) return true;
        p += rodzaj == isc_arg_cstring ? 3 : 2;
    }
    return false;
}
}  // namespace

namespace {
// The words of the last errors raised as a lost connection, for the outage lines that get only
// the words (tekstUtratyPolaczenia).
QMutex blokadaTekstowUtraty;
QStringList tekstyUtraty;

void zapamietajTekstUtraty(const QString& tekst) {
    QMutexLocker l(&blokadaTekstowUtraty);
    if (tekstyUtraty.contains(tekst)) return;
    tekstyUtraty.prepend(tekst);
    if (tekstyUtraty.size() > 32) tekstyUtraty.removeLast();
}
}  // namespace

bool PolaczenieBazy::tekstUtratyPolaczenia(const QString& tekst) {
    QMutexLocker l(&blokadaTekstowUtraty);
    return tekstyUtraty.contains(tekst.trimmed());
}

// Raises the error of a failed call and marks the connection lost when the status says so.
class StatusKlienta {
public:
    [[noreturn]] static void rzuc(const ISC_STATUS* status, PolaczenieBazy* polaczenie) {
        // A call the guard cancelled fails with "operation was cancelled" or a read error: its
        // server did not answer, so the connection is lost whatever the words.
        const bool utrata = utrataPolaczenia(status) || (polaczenie && polaczenie->stan_ && polaczenie->stan_->anulowane);
        const QString komunikat = komunikatStatusu(status);
        if (utrata && polaczenie) {
            if (!polaczenie->utracone_) polaczenie->tekstUtraty_ = komunikat;
            polaczenie->oznaczUtrate();
        }
        if (utrata) zapamietajTekstUtraty(komunikat.trimmed());
        throw BladBazy(komunikat, status[1], isc_sqlcode(status), utrata);
    }
    static void sprawdz(const ISC_STATUS* status, PolaczenieBazy* polaczenie) {
        if (blad(status)) rzuc(status, polaczenie);
    }
};

namespace {
[[noreturn]] void rzuc(const ISC_STATUS* status, PolaczenieBazy* polaczenie) { StatusKlienta::rzuc(status, polaczenie); }
void sprawdz(const ISC_STATUS* status, PolaczenieBazy* polaczenie) { StatusKlienta::sprawdz(status, polaczenie); }
PolaczenieBazy* polaczenieZ(TransakcjaBazy* t) { return t ? &t->polaczenie() : nullptr; }

// The mark of a statement's call on its connection (none for a statement without a transaction).
struct WywolanieZapytania {
    explicit WywolanieZapytania(TransakcjaBazy* t) {
        if (t) w.emplace(t->polaczenie());
    }
    std::optional<PolaczenieBazy::Wywolanie> w;
};

// Firebird counts dates from 17 November 1858 and times in 1/10000 s; values are local wall-clock
// times as stored, made local times by the one conversion of wall fields.
const QDate epokaFirebird(1858, 11, 17);
constexpr qint64 DzienEpokiUnix = 40587;  // 1970-01-01 counted from the Firebird epoch
constexpr qint64 MsDoby = 86400000;

QDateTime zeZnacznika(const ISC_TIMESTAMP& ts) {
    return CzasLokalnyZMsPol((static_cast<qint64>(ts.timestamp_date) - DzienEpokiUnix) * MsDoby + ts.timestamp_time / 10);
}

ISC_TIMESTAMP naZnacznik(const QDateTime& chwila) {
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(epokaFirebird.daysTo(chwila.date()));
    ts.timestamp_time = static_cast<ISC_TIME>(chwila.time().msecsSinceStartOfDay()) * 10;
    return ts;
}

// 10 to the power of a column's scale, as std::pow gives it (exact for these).
double potega10(int wykladnik) {
    static constexpr double potegi[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return wykladnik >= 0 && wykladnik < 19 ? potegi[wykladnik] : std::pow(10.0, wykladnik);
}

// Names of parameters and fields are kept in upper case and looked up without case. A name of ASCII
// characters (every name the program uses) is compared in place, with no text made for it; any
// other goes through toUpper, as it did when it was stored.
qsizetype indeksNazwy(QAnyStringView nazwa, const QStringList& wielkimi) {
    char bufor[64];
    const qsizetype n = nazwa.size();
    bool ascii = n <= qsizetype(sizeof bufor);
    if (ascii) {
        nazwa.visit([&](auto widok) {
            for (qsizetype i = 0; i < n && ascii; ++i) {
                char32_t z;
                if constexpr (std::is_same_v<decltype(widok), QStringView>)
                    z = widok[i].unicode();
                else
                    z = static_cast<unsigned char>(widok.data()[i]);
                if (z >= 0x80)
                    ascii = false;
                else
                    bufor[i] = static_cast<char>(z >= 'a' && z <= 'z' ? z - ('a' - 'A') : z);
            }
        });
    }
    if (!ascii) return wielkimi.indexOf(nazwa.toString().toUpper());
    const QLatin1String klucz(bufor, n);
    for (qsizetype i = 0; i < wielkimi.size(); ++i)
        if (wielkimi[i] == klucz) return i;
    return -1;
}

XSQLDA* nowyOpis(int n) {
    const int ile = std::max(n, 1);
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(ile)));
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(ile);
    return da;
}

// Splits the text into the server's form with "?" and the list of names, skipping quoted texts,
// quoted names and comments.
void przetworzNazwy(const QString& sql, QString& wynik, QStringList& nazwy) {
    wynik.clear();
    nazwy.clear();
    const int n = sql.size();
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            wynik += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            wynik += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            wynik += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$'))) ++j;
            nazwy << sql.mid(i + 1, j - i - 1).toUpper();
            wynik += QLatin1Char('?');
            i = j;
        } else {
            wynik += c;
            ++i;
        }
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------------------

BladBazy::BladBazy(const QString& komunikat, long kodGds, int kodSql, bool utrataPolaczenia)
    : std::runtime_error(komunikat.toStdString()),
      komunikat_(komunikat),
      kodGds_(kodGds),
      kodSql_(kodSql),
      utrataPolaczenia_(utrataPolaczenia) {}

// ---------------------------------------------------------------------------------------------------

TransakcjaBazy::TransakcjaBazy(PolaczenieBazy& polaczenie, Rodzaj rodzaj) : polaczenie_(polaczenie), rodzaj_(rodzaj) {}

TransakcjaBazy::~TransakcjaBazy() {
    wycofajPoBledzie();
    // Its statements are the transaction's own: they go while the transaction still stands.
    dodatek_.reset();
    for (ZapytanieBazy* q : zapytania_) q->transakcja_ = nullptr;
}

bool TransakcjaBazy::aktywna() const { return uchwyt_ != 0; }

void* TransakcjaBazy::uchwyt() { return &uchwyt_; }

void TransakcjaBazy::start() {
    if (aktywna()) return;
    if (!polaczenie_.otwarte()) throw BladBazy(QStringLiteral("Database is not open"));
    // Browse: read committed with record versions, no wait, read only. Edit: the server's default.
    static const char tpbPrzegladania[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version,
                                           isc_tpb_nowait, isc_tpb_read};
    static const char tpbBezCzekania[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version,
                                          isc_tpb_nowait, isc_tpb_write};
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    PolaczenieBazy::Wywolanie w(polaczenie_);
    if (rodzaj_ == Rodzaj::Przegladanie)
        isc_start_transaction(status, &tr, 1, &polaczenie_.uchwyt_, static_cast<short>(sizeof tpbPrzegladania),
                              tpbPrzegladania);
    else if (rodzaj_ == Rodzaj::ZapisBezCzekania)
        isc_start_transaction(status, &tr, 1, &polaczenie_.uchwyt_, static_cast<short>(sizeof tpbBezCzekania),
                              tpbBezCzekania);
    else {
        // The server's default (snapshot, wait, read-write), but a wait for a row another transaction
        // holds ends at the bound of a call: a program that froze holding it would hold this one too.
        const qint32 sekundy = polaczenie_.sekundyCzekaniaNaBlokade_;
        const char tpbEdycji[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_write, isc_tpb_wait,
                                  isc_tpb_lock_timeout, 4, static_cast<char>(sekundy & 0xFF),
                                  static_cast<char>((sekundy >> 8) & 0xFF), static_cast<char>((sekundy >> 16) & 0xFF),
                                  static_cast<char>((sekundy >> 24) & 0xFF)};
        isc_start_transaction(status, &tr, 1, &polaczenie_.uchwyt_, static_cast<short>(sizeof tpbEdycji), tpbEdycji);
    }
    sprawdz(status, &polaczenie_);
    uchwyt_ = tr;
}

bool TransakcjaBazy::maOtwarteZapytania() const {
    return std::any_of(zapytania_.begin(), zapytania_.end(), [](const ZapytanieBazy* q) { return q->otwarte(); });
}

void TransakcjaBazy::zakonczono() {
    for (ZapytanieBazy* q : zapytania_) q->transakcjaZakonczona();
}

void TransakcjaBazy::ustawDodatek(std::unique_ptr<PrzedZatwierdzeniem> d) { dodatek_ = std::move(d); }

void TransakcjaBazy::commit() {
    if (!aktywna()) return;
    if (dodatek_) dodatek_->zatwierdzanie(*this);
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = uchwyt_;
    {
        PolaczenieBazy::Wywolanie w(polaczenie_);
        isc_commit_transaction(status, &tr);
    }
    if (blad(status)) {
        // A transaction whose commit failed is still active; the caller rolls it back.
        rzuc(status, &polaczenie_);
    }
    uchwyt_ = 0;
    zakonczono();
    if (dodatek_) dodatek_->zatwierdzono(*this);
}

void TransakcjaBazy::rollback() {
    if (dodatek_) dodatek_->wycofano();
    if (!aktywna()) return;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = uchwyt_;
    {
        PolaczenieBazy::Wywolanie w(polaczenie_);
        isc_rollback_transaction(status, &tr);
    }
    // A rollback that fails (a broken connection) still ends the transaction for this side.
    uchwyt_ = 0;
    zakonczono();
    sprawdz(status, &polaczenie_);
}

void TransakcjaBazy::wycofajPoBledzie() {
    try {
        rollback();
    } catch (const BladBazy&) {
    }
}

// ---------------------------------------------------------------------------------------------------

PolaczenieBazy::PolaczenieBazy()
    : przegladanie_(std::make_unique<TransakcjaBazy>(*this, TransakcjaBazy::Rodzaj::Przegladanie)),
      edycja_(std::make_unique<TransakcjaBazy>(*this, TransakcjaBazy::Rodzaj::Edycja)) {}

PolaczenieBazy::~PolaczenieBazy() { zamknij(); }

QString PolaczenieBazy::sciezkaKlienta(const QString& polaczenie) {
    static const QString prefiks = QStringLiteral("embedded:");
    if (polaczenie.startsWith(prefiks, Qt::CaseInsensitive)) return polaczenie.mid(prefiks.size());
    return polaczenie;
}

QString PolaczenieBazy::hasloAdministratora() {
    const QString domyslne = QStringLiteral("plumbvine");
    PlikIni ini(QStringLiteral("ustawienia.ini"));
    if (!ini.maKlucz(QStringLiteral("Baza"), QStringLiteral("HasloSYSDBA"))) return domyslne;
    return OdkodujHaslo(ini.czytajTekst(QStringLiteral("Baza"), QStringLiteral("HasloSYSDBA"), QString()));
}

QByteArray PolaczenieBazy::parametryPolaczenia(bool nowaBaza, bool wbudowany, int czasLogowania) {
    QByteArray dpb;
    auto dodaj = [&dpb](char znacznik, const QByteArray& wartosc) {
        dpb.append(znacznik);
        dpb.append(static_cast<char>(std::min<qsizetype>(wartosc.size(), 255)));
        dpb.append(wartosc.left(255));
    };
    dpb.append(static_cast<char>(isc_dpb_version1));
    dodaj(isc_dpb_user_name, QByteArrayLiteral("SYSDBA"));
    dodaj(isc_dpb_password, hasloAdministratora().toUtf8());
    dodaj(isc_dpb_lc_ctype, QByteArrayLiteral("UNICODE_FSS"));
    if (wbudowany) {
        dpb.append(static_cast<char>(isc_dpb_num_buffers));
        dpb.append(static_cast<char>(4));
        const qint32 strony = StronyPamieciPodrecznej;
        dpb.append(reinterpret_cast<const char*>(&strony), 4);
    }
    if (czasLogowania > 0) {
        // The way to the server: a connection it does not take fails in this time. The wait for the
        // attach's answer is the guard's (StrazWywolan::dolacz).
        dpb.append(static_cast<char>(isc_dpb_connect_timeout));
        dpb.append(static_cast<char>(4));
        const qint32 sekundy = czasLogowania;
        dpb.append(reinterpret_cast<const char*>(&sekundy), 4);
    }
    if (nowaBaza) {
        dodaj(isc_dpb_set_db_charset, QByteArrayLiteral("UNICODE_FSS"));
        dpb.append(static_cast<char>(isc_dpb_sql_dialect));
        dpb.append(static_cast<char>(4));
        const qint32 d = 3;
        dpb.append(reinterpret_cast<const char*>(&d), 4);
        dpb.append(static_cast<char>(isc_dpb_page_size));
        dpb.append(static_cast<char>(4));
        const qint32 strona = 16384;
        dpb.append(reinterpret_cast<const char*>(&strona), 4);
    }
    return dpb;
}

namespace {
int odmowZamknieciaNaSygnal(const int powod, const int, void*) { return powod == fb_shutrsn_signal ? 1 : 0; }
}  // namespace

void PolaczenieBazy::bezZamykaniaNaSygnal() {
    KorzenFirebird::przygotuj();
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, odmowZamknieciaNaSygnal, fb_shut_confirmation, nullptr);
    sprawdz(status, nullptr);
}

void PolaczenieBazy::otworz(const QString& polaczenie) { dolacz(polaczenie, false); }

std::unique_ptr<StrazWywolan::SprawdzenieSerwera> PolaczenieBazy::sprawdzSerwer(const QString& polaczenie) {
    const QString klient = sciezkaKlienta(polaczenie);
    if (klient != polaczenie) return nullptr;
    KorzenFirebird::przygotuj();
    const int sekundy = StrazWywolan::czasLogowania(StrazWywolan::limitZUstawien());
    return std::make_unique<StrazWywolan::SprawdzenieSerwera>(klient.toUtf8(),
                                                              parametryPolaczenia(false, false, sekundy), sekundy);
}

PolaczenieBazy::Wywolanie::Wywolanie(PolaczenieBazy& polaczenie) : stan_(polaczenie.stan_.get()) {
    if (!stan_) return;
    // One bound per silence: once the guard found the server silent, no call of any thread waits on it
    // again until the guard sees it answer. The attachment is dropped on this side, so the call fails
    // at once as a lost connection, as it would after the bound.
    if (!polaczenie.porzucone_ && StrazWywolan::milczenie(stan_->sciezka)) {
        stan_->anulowane = true;
        // The outage began with the call the guard cut: this connection's last call, maybe long before,
        // is no start of it.
        polaczenie.oznaczUtrate(false);
    }
    stan_->numer.fetch_add(1);
    const qint64 t = std::max<qint64>(1, StrazWywolan::teraz());
    stan_->poczatekOstatniego.store(t);
    stan_->poczatek.store(t);
}

PolaczenieBazy::Wywolanie::~Wywolanie() {
    if (stan_) stan_->poczatek.store(0);
}

void PolaczenieBazy::sprawdzStatus(const void* status) { sprawdz(static_cast<const ISC_STATUS*>(status), this); }

void PolaczenieBazy::oznaczUtrate(bool zWywolania) {
    // The outage of its server began with the call that met the loss.
    if (zWywolania && !utracone_ && stan_) StrazWywolan::utrataSerwera(stan_->sciezka, stan_->poczatekOstatniego.load());
    utracone_ = true;
    if (!stan_ || porzucone_) return;
    // Dropped in the client: its commit, roll-back and detach then never wait for the server.
    porzucone_ = true;
    std::lock_guard<std::mutex> l(stan_->blokada);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = uchwyt_;
    fb_cancel_operation(status, &db, fb_cancel_abort);
}

void PolaczenieBazy::przerwij() {
    if (!otwarte()) return;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &uchwyt_, fb_cancel_raise);
}

void PolaczenieBazy::utworzBaze(const QString& polaczenie) { dolacz(polaczenie, true); }

void PolaczenieBazy::dolacz(const QString& polaczenie, bool nowaBaza) {
    KorzenFirebird::przygotuj();
    zamknij();
    const QString klient = sciezkaKlienta(polaczenie);
    const QByteArray sciezka = klient.toUtf8();
    const bool wbudowany = klient != polaczenie;
    const std::chrono::milliseconds limit = StrazWywolan::limitZUstawien();
    const int sekundyLogowania = wbudowany ? 0 : StrazWywolan::czasLogowania(limit);
    const QByteArray dpb = parametryPolaczenia(nowaBaza, wbudowany, sekundyLogowania);
    // A server known silent is not waited for again: its attach fails at once as the last one did.
    if (!wbudowany) {
        if (const auto milczenie = StrazWywolan::milczenie(sciezka)) {
            zapamietajTekstUtraty(milczenie->komunikat.trimmed());
            StrazWywolan::utrataSerwera(sciezka, StrazWywolan::teraz());
            throw BladBazy(milczenie->komunikat, milczenie->kodGds, milczenie->kodSql, true);
        }
    }
    // Copies of its own: a server's attach may end on its thread after this call was left.
    const auto dolaczenie = [sciezka, dpb, nowaBaza](ISC_STATUS* status) -> unsigned int {
        isc_db_handle db = 0;
        przedOtwarciemPlikowSilnika();
        if (nowaBaza)
            isc_create_database(status, static_cast<short>(sciezka.size()), sciezka.constData(), &db,
                                static_cast<short>(dpb.size()), dpb.constData(), 0);
        else
            isc_attach_database(status, static_cast<short>(sciezka.size()), sciezka.constData(), &db,
                                static_cast<short>(dpb.size()), dpb.constData());
        return db;
    };
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    const qint64 poczatek = StrazWywolan::teraz();
    std::shared_ptr<StanWywolan> stan;
    if (wbudowany) {
        db = dolaczenie(status);
    } else {
        // The connect time-out bounds only the way to the server; the wait for the attach's answer is
        // bounded by the guard, as every call is.
        stan = std::make_shared<StanWywolan>();
        stan->sciezka = sciezka;
        stan->sekundyLogowania = sekundyLogowania;
        stan->dpb = parametryPolaczenia(false, false, sekundyLogowania);
        stan->dpbPoSygnale = parametryPolaczenia(false, false, StrazWywolan::CzasLogowaniaPoSygnale);
        stan->limit = limit;
        const StrazWywolan::WynikDolaczenia wynik = StrazWywolan::dolacz(stan, dolaczenie);
        if (wynik.porzucone) {
            // No answer: an outage that began with this attach, as after a silent call.
            const StrazWywolan::MilczenieSerwera blad =
                StrazWywolan::milczenie(sciezka).value_or(StrazWywolan::bladMilczenia(sciezka));
            zapamietajTekstUtraty(blad.komunikat.trimmed());
            StrazWywolan::utrataSerwera(sciezka, poczatek);
            throw BladBazy(blad.komunikat, blad.kodGds, blad.kodSql, true);
        }
        db = wynik.uchwyt;
        std::copy(wynik.status.begin(), wynik.status.end(), std::begin(status));
    }
    if (!wbudowany && utrataPolaczenia(status)) {
        StrazWywolan::utrataSerwera(sciezka, poczatek);
        if (StrazWywolan::przekroczonyCzasLogowania(StrazWywolan::teraz() - poczatek, sekundyLogowania))
            StrazWywolan::oznaczMilczenie(sciezka, stan->dpb, sekundyLogowania, StrazWywolan::bladStatusu(status));
    }
    sprawdz(status, nullptr);
    if (!wbudowany) StrazWywolan::odpowiedzSerwera(sciezka);
    uchwyt_ = db;
    nazwa_ = polaczenie;
    sekundyCzekaniaNaBlokade_ = static_cast<int>(std::max<qint64>(1, (limit.count() + 999) / 1000));
    // Watched by the guard since its attach began.
    stan_ = std::move(stan);
}

void PolaczenieBazy::zamknij() {
    if (!otwarte()) return;
    for (TransakcjaBazy* t : {przegladanie_.get(), edycja_.get()}) {
        // A commit on a connection known lost cannot be asked of its server: rolled back instead.
        if (utracone_) {
            t->wycofajPoBledzie();
        } else {
            try {
                t->commit();
            } catch (const BladBazy&) {
                t->wycofajPoBledzie();
            }
        }
        for (ZapytanieBazy* q : t->zapytania_) q->zwolnij();
    }
    // On a lost attachment every call here fails; the client still forgets the handles it names, and
    // ours are dropped all the same, so nothing of the old attachment is used again.
    ISC_STATUS_ARRAY status;
    isc_db_handle db = uchwyt_;
    przedOtwarciemPlikowSilnika();
    {
        Wywolanie w(*this);
        isc_detach_database(status, &db);
    }
    if (stan_) {
        {
            std::lock_guard<std::mutex> l(stan_->blokada);
            stan_->uchwyt = 0;
        }
        StrazWywolan::zakoncz(stan_);
        stan_.reset();
    }
    uchwyt_ = 0;
    utracone_ = false;
    porzucone_ = false;
    tekstUtraty_.clear();
}

bool PolaczenieBazy::sprawdzPolaczenie() {
    if (!otwarte()) return false;
    if (utracone_) return false;
    static const char zapytanie[] = {isc_info_attachment_id, isc_info_end};
    char odp[32];
    ISC_STATUS_ARRAY status;
    {
        Wywolanie w(*this);
        isc_database_info(status, &uchwyt_, sizeof zapytanie, zapytanie, sizeof odp, odp);
    }
    if (utrataPolaczenia(status) || (stan_ && stan_->anulowane && blad(status))) {
        if (!utracone_) tekstUtraty_ = komunikatStatusu(status);
        oznaczUtrate();
    }
    return !utracone_;
}

void PolaczenieBazy::wykonajBezposrednio(const QString& sql) {
    if (!otwarte()) throw BladBazy(QStringLiteral("Database is not open"));
    const QByteArray tekst = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    Wywolanie w(*this);
    isc_start_transaction(status, &tr, 1, &uchwyt_, 0, nullptr);
    sprawdz(status, this);
    przedOtwarciemPlikowSilnika();
    isc_dsql_execute_immediate(status, &uchwyt_, &tr, 0, tekst.constData(), dialekt, nullptr);
    if (blad(status)) {
        ISC_STATUS_ARRAY s2;
        isc_rollback_transaction(s2, &tr);
        rzuc(status, this);
    }
    isc_commit_transaction(status, &tr);
    if (blad(status)) {
        ISC_STATUS_ARRAY s2;
        isc_rollback_transaction(s2, &tr);
        rzuc(status, this);
    }
}

// ---------------------------------------------------------------------------------------------------

struct ZapytanieBazy::Dane {
    isc_stmt_handle stmt = 0;
    int typ = 0;  // isc_info_sql_stmt_*
    XSQLDA* wyj = nullptr;
    XSQLDA* wej = nullptr;
    std::vector<std::vector<char>> buforyWyj;
    std::vector<short> wskaznikiWyj;
    // One buffer per parameter, kept from one execution to the next (a value as large as the last
    // one needs no new memory).
    std::vector<std::vector<char>> buforyWej;
    std::vector<short> wskaznikiWej;
    std::vector<XSQLVAR> opisWej;  // the described parameter types, before our values replace them
    QVector<QVariant> wartosci;     // parameter values by name position
    QStringList nazwyUnikalne;      // distinct names, upper case
    std::vector<qsizetype> wartoscParametru;  // per "?": its value in wartosci
    // The current row's columns, each converted when it is first read (a blob with the fetch).
    QVector<QVariant> wiersz;
    std::vector<char> przeliczone;
    QStringList nazwyPol;           // field aliases, upper case

    ~Dane() {
        std::free(wyj);
        std::free(wej);
    }
};

ZapytanieBazy::ZapytanieBazy(TransakcjaBazy& transakcja, const QString& sql) : transakcja_(&transakcja), d_(std::make_unique<Dane>()) {
    transakcja_->zapytania_.push_back(this);
    ustawSql(sql);
}

ZapytanieBazy::~ZapytanieBazy() {
    zwolnij();
    if (transakcja_) {
        auto& v = transakcja_->zapytania_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void ZapytanieBazy::ustawTransakcje(TransakcjaBazy& transakcja) {
    if (&transakcja == transakcja_) return;
    zamknij();
    if (transakcja_) {
        auto& v = transakcja_->zapytania_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    transakcja_ = &transakcja;
    transakcja_->zapytania_.push_back(this);
}

void ZapytanieBazy::ustawSql(const QString& sql) {
    zwolnij();
    sql_ = sql;
    przetworzNazwy(sql, sqlSerwera_, nazwyWKolejnosci_);
    d_->nazwyUnikalne.clear();
    for (const QString& n : nazwyWKolejnosci_)
        if (!d_->nazwyUnikalne.contains(n)) d_->nazwyUnikalne << n;
    d_->wartosci = QVector<QVariant>(d_->nazwyUnikalne.size());
    d_->wartoscParametru.clear();
    for (const QString& n : nazwyWKolejnosci_) d_->wartoscParametru.push_back(d_->nazwyUnikalne.indexOf(n));
}

QStringList ZapytanieBazy::parametry() const { return d_->nazwyUnikalne; }

void ZapytanieBazy::ustawParametr(QAnyStringView nazwa, const QVariant& wartosc) {
    const qsizetype i = indeksNazwy(nazwa, d_->nazwyUnikalne);
    if (i < 0) throw BladBazy(QStringLiteral("Unknown parameter ") + nazwa.toString());
    d_->wartosci[i] = wartosc;
}

void ZapytanieBazy::zwolnij() {
    otwarty_ = false;
    eof_ = true;
    if (d_ && d_->stmt) {
        ISC_STATUS_ARRAY status;
        const WywolanieZapytania w(transakcja_);
        isc_dsql_free_statement(status, &d_->stmt, DSQL_drop);
        d_->stmt = 0;
    }
    if (d_) {
        std::free(d_->wyj);
        std::free(d_->wej);
        d_->wyj = d_->wej = nullptr;
        d_->nazwyPol.clear();
        d_->wiersz.clear();
        d_->przeliczone.clear();
        d_->buforyWej.clear();
        d_->wskaznikiWej.clear();
    }
}

void ZapytanieBazy::transakcjaZakonczona() {
    // The server closed the cursor with the transaction.
    otwarty_ = false;
    eof_ = true;
}

bool ZapytanieBazy::przygotowane() const { return d_->stmt != 0; }

void ZapytanieBazy::przygotuj() {
    if (przygotowane()) return;
    if (!transakcja_) throw BladBazy(QStringLiteral("Statement without transaction"));
    PolaczenieBazy& pol = transakcja_->polaczenie();
    if (!pol.otwarte()) throw BladBazy(QStringLiteral("Database is not open"));
    transakcja_->start();
    ISC_STATUS_ARRAY status;
    isc_stmt_handle stmt = 0;
    const WywolanieZapytania w(transakcja_);
    isc_dsql_allocate_statement(status, &pol.uchwyt_, &stmt);
    sprawdz(status, polaczenieZ(transakcja_));
    Dane& d = *d_;
    d.stmt = stmt;
    d.wyj = nowyOpis(20);
    const QByteArray tekst = sqlSerwera_.toUtf8();
    isc_tr_handle tr = transakcja_->uchwyt_;
    isc_dsql_prepare(status, &tr, &d.stmt, 0, tekst.constData(), dialekt, d.wyj);
    if (blad(status)) {
        try {
            rzuc(status, &pol);
        } catch (const BladBazy&) {
            zwolnij();
            throw;
        }
    }
    // Statement type.
    static const char zapytanieTypu[] = {isc_info_sql_stmt_type};
    char odp[16];
    isc_dsql_sql_info(status, &d.stmt, sizeof zapytanieTypu, zapytanieTypu, sizeof odp, odp);
    sprawdz(status, polaczenieZ(transakcja_));
    d.typ = 0;
    if (odp[0] == isc_info_sql_stmt_type) {
        const short dl = static_cast<short>(isc_vax_integer(odp + 1, 2));
        d.typ = isc_vax_integer(odp + 3, dl);
    }
    // Output fields.
    if (d.wyj->sqld > d.wyj->sqln) {
        const int n = d.wyj->sqld;
        std::free(d.wyj);
        d.wyj = nowyOpis(n);
        isc_dsql_describe(status, &d.stmt, dialekt, d.wyj);
        sprawdz(status, polaczenieZ(transakcja_));
    }
    const int pola = d.wyj->sqld;
    d.buforyWyj.assign(pola, {});
    d.wskaznikiWyj.assign(pola, 0);
    d.nazwyPol.clear();
    for (int i = 0; i < pola; ++i) {
        XSQLVAR& v = d.wyj->sqlvar[i];
        const int typ = v.sqltype & ~1;
        int rozmiar = v.sqllen;
        if (typ == SQL_VARYING) rozmiar += 2;
        d.buforyWyj[i].assign(std::max(rozmiar, 8) + 8, 0);
        v.sqldata = d.buforyWyj[i].data();
        v.sqlind = &d.wskaznikiWyj[i];
        d.nazwyPol << QString::fromUtf8(v.aliasname, v.aliasname_length).toUpper();
    }
    // Parameters.
    d.wej = nowyOpis(std::max<int>(1, nazwyWKolejnosci_.size()));
    isc_dsql_describe_bind(status, &d.stmt, dialekt, d.wej);
    sprawdz(status, polaczenieZ(transakcja_));
    if (d.wej->sqld > d.wej->sqln) {
        const int n = d.wej->sqld;
        std::free(d.wej);
        d.wej = nowyOpis(n);
        isc_dsql_describe_bind(status, &d.stmt, dialekt, d.wej);
        sprawdz(status, polaczenieZ(transakcja_));
    }
    if (d.wej->sqld != nazwyWKolejnosci_.size()) {
        const int n = d.wej->sqld;
        zwolnij();
        throw BladBazy(QStringLiteral("Parameter count mismatch: %1 in the statement, %2 named")
                           .arg(n)
                           .arg(nazwyWKolejnosci_.size()));
    }
    d.opisWej.assign(d.wej->sqlvar, d.wej->sqlvar + d.wej->sqld);
    d.buforyWej.assign(d.wej->sqld, {});
    d.wskaznikiWej.assign(d.wej->sqld, 0);
}

void ZapytanieBazy::zbudujParametry() {
    Dane& d = *d_;
    const int n = d.wej->sqld;
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = d.wej->sqlvar[i];
        const XSQLVAR& opis = d.opisWej[i];
        v = opis;
        const QVariant& w = d.wartosci[d.wartoscParametru[i]];
        std::vector<char>& buf = d.buforyWej[i];
        d.wskaznikiWej[i] = 0;
        v.sqlind = &d.wskaznikiWej[i];
        const int typ = opis.sqltype & ~1;
        if (w.isNull() || !w.isValid()) {
            buf.assign(std::max<int>(opis.sqllen, 8) + 8, 0);
            v.sqldata = buf.data();
            v.sqltype = static_cast<ISC_SHORT>(opis.sqltype | 1);
            d.wskaznikiWej[i] = -1;
            continue;
        }
        auto ustawInt64 = [&](qint64 x, short skala) {
            buf.assign(8, 0);
            std::memcpy(buf.data(), &x, 8);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            v.sqlscale = skala;
            v.sqlsubtype = 0;
        };
        auto ustawTekst = [&](const QByteArray& b, short charset) {
            buf.assign(b.begin(), b.end());
            if (buf.empty()) buf.push_back(0);
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = static_cast<ISC_SHORT>(b.size());
            v.sqlscale = 0;
            v.sqlsubtype = charset;
        };
        const int metaTyp = w.metaType().id();
        if (typ == SQL_BLOB) {
            // Text memos and binary blobs: written as a new blob of this transaction.
            const QByteArray b = metaTyp == QMetaType::QByteArray ? w.toByteArray() : w.toString().toUtf8();
            ISC_STATUS_ARRAY status;
            isc_blob_handle blob = 0;
            ISC_QUAD id;
            isc_tr_handle tr = transakcja_->uchwyt_;
            const WywolanieZapytania w(transakcja_);
            isc_create_blob2(status, &transakcja_->polaczenie().uchwyt_, &tr, &blob, &id, 0, nullptr);
            sprawdz(status, polaczenieZ(transakcja_));
            for (qsizetype p = 0; p < b.size(); p += 32000) {
                const auto dl = static_cast<unsigned short>(std::min<qsizetype>(32000, b.size() - p));
                isc_put_segment(status, &blob, dl, b.constData() + p);
                if (blad(status)) {
                    ISC_STATUS_ARRAY s2;
                    isc_cancel_blob(s2, &blob);
                    rzuc(status, polaczenieZ(transakcja_));
                }
            }
            isc_close_blob(status, &blob);
            sprawdz(status, polaczenieZ(transakcja_));
            buf.assign(sizeof(ISC_QUAD), 0);
            std::memcpy(buf.data(), &id, sizeof id);
            v.sqltype = SQL_BLOB | 1;
        } else if (metaTyp == QMetaType::QDateTime || metaTyp == QMetaType::QDate) {
            const QDateTime chwila = metaTyp == QMetaType::QDate ? w.toDate().startOfDay() : w.toDateTime();
            const ISC_TIMESTAMP ts = naZnacznik(chwila);
            buf.assign(sizeof ts, 0);
            std::memcpy(buf.data(), &ts, sizeof ts);
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof ts;
            v.sqlscale = 0;
            v.sqlsubtype = 0;
        } else if (metaTyp == QMetaType::QTime) {
            const ISC_TIME t = static_cast<ISC_TIME>(w.toTime().msecsSinceStartOfDay()) * 10;
            buf.assign(sizeof t, 0);
            std::memcpy(buf.data(), &t, sizeof t);
            v.sqltype = SQL_TYPE_TIME | 1;
            v.sqllen = sizeof t;
            v.sqlscale = 0;
        } else if (metaTyp == QMetaType::Double || metaTyp == QMetaType::Float) {
            const double x = w.toDouble();
            if ((typ == SQL_SHORT || typ == SQL_LONG || typ == SQL_INT64)) {
                // Scaled numbers are rounded here, half away from zero, to the column's scale.
                ustawInt64(std::llround(x * potega10(-opis.sqlscale)), opis.sqlscale);
            } else {
                buf.assign(8, 0);
                std::memcpy(buf.data(), &x, 8);
                v.sqltype = SQL_DOUBLE | 1;
                v.sqllen = 8;
                v.sqlscale = 0;
            }
        } else if (metaTyp == QMetaType::Int || metaTyp == QMetaType::UInt || metaTyp == QMetaType::LongLong ||
                   metaTyp == QMetaType::ULongLong || metaTyp == QMetaType::Short || metaTyp == QMetaType::UShort ||
                   metaTyp == QMetaType::Char || metaTyp == QMetaType::UChar || metaTyp == QMetaType::SChar ||
                   metaTyp == QMetaType::Long || metaTyp == QMetaType::ULong) {
            const qint64 x = w.toLongLong();
            if ((typ == SQL_SHORT || typ == SQL_LONG || typ == SQL_INT64) && opis.sqlscale < 0) {
                qint64 m = 1;
                for (int k = 0; k < -opis.sqlscale; ++k) m *= 10;
                ustawInt64(x * m, opis.sqlscale);
            } else {
                ustawInt64(x, 0);
            }
        } else if (metaTyp == QMetaType::Bool) {
            if (typ == SQL_BOOLEAN) {
                buf.assign(1, w.toBool() ? 1 : 0);
                v.sqltype = SQL_BOOLEAN | 1;
                v.sqllen = 1;
            } else {
                ustawInt64(w.toBool() ? 1 : 0, 0);
            }
        } else if (metaTyp == QMetaType::QByteArray) {
            ustawTekst(w.toByteArray(), charsetOctets);
        } else if (metaTyp == QMetaType::QString) {
            // A text of ASCII characters is its own UTF-8: copied straight into the kept buffer.
            const QString& tekst = *static_cast<const QString*>(w.constData());
            const QChar* z = tekst.constData();
            const qsizetype dl = tekst.size();
            if (std::all_of(z, z + dl, [](QChar c) { return c.unicode() < 0x80; })) {
                buf.resize(std::max<qsizetype>(dl, 1));
                std::transform(z, z + dl, buf.begin(), [](QChar c) { return static_cast<char>(c.unicode()); });
                v.sqltype = SQL_TEXT | 1;
                v.sqllen = static_cast<ISC_SHORT>(dl);
                v.sqlscale = 0;
                v.sqlsubtype = charsetUnicodeFss;
            } else {
                ustawTekst(tekst.toUtf8(), charsetUnicodeFss);
            }
        } else {
            ustawTekst(w.toString().toUtf8(), charsetUnicodeFss);
        }
        v.sqldata = buf.data();
    }
}

void ZapytanieBazy::przedWykonaniem() {
    zamknij();
    przygotuj();
    transakcja_->start();
    zbudujParametry();
}

void ZapytanieBazy::wykonajPrzygotowane(bool zWyjsciem) {
    Dane& d = *d_;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = transakcja_->uchwyt_;
    przedOtwarciemPlikowSilnika();
    const WywolanieZapytania w(transakcja_);
    if (zWyjsciem)
        isc_dsql_execute2(status, &tr, &d.stmt, dialekt, d.wej->sqld ? d.wej : nullptr, d.wyj);
    else
        isc_dsql_execute(status, &tr, &d.stmt, dialekt, d.wej->sqld ? d.wej : nullptr);
    sprawdz(status, polaczenieZ(transakcja_));
}

void ZapytanieBazy::otworzKursor() {
    otwarty_ = true;
    eof_ = false;
    pobierz();
}

void ZapytanieBazy::otworz() {
    przedWykonaniem();
    wykonajPrzygotowane(false);
    if (d_->wyj->sqld == 0 || d_->typ != isc_info_sql_stmt_select) {
        // Not a cursor: nothing to read.
        otwarty_ = false;
        eof_ = true;
        return;
    }
    otworzKursor();
}

void ZapytanieBazy::wykonaj() {
    przedWykonaniem();
    const bool kursor = d_->typ == isc_info_sql_stmt_select || d_->typ == isc_info_sql_stmt_select_for_upd;
    // A statement that returns one row (execute procedure, returning) takes it into the output.
    wykonajPrzygotowane(!kursor && d_->wyj->sqld > 0);
    if (kursor) otworzKursor();
}

void ZapytanieBazy::zamknij() {
    if (!otwarty_) return;
    otwarty_ = false;
    eof_ = true;
    ISC_STATUS_ARRAY status;
    const WywolanieZapytania w(transakcja_);
    isc_dsql_free_statement(status, &d_->stmt, DSQL_close);
}

void ZapytanieBazy::nastepny() {
    if (!otwarty_ || eof_) return;
    pobierz();
}

namespace {
// A column of the fetched row other than a blob, as its value; NULL as a null QVariant.
QVariant wartoscKolumny(const XSQLVAR& v) {
    if ((v.sqltype & 1) && *v.sqlind < 0) return QVariant();
    const char* p = v.sqldata;
    auto skalowana = [&v](qint64 x) -> QVariant {
        if (v.sqlscale >= 0) return QVariant(x);
        return QVariant(static_cast<double>(x) / potega10(-v.sqlscale));
    };
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
        if ((v.sqlsubtype & 0xFF) == charsetOctets) return QByteArray(p, v.sqllen);
        return QString::fromUtf8(p, v.sqllen);
    case SQL_VARYING: {
        short dl;
        std::memcpy(&dl, p, 2);
        if ((v.sqlsubtype & 0xFF) == charsetOctets) return QByteArray(p + 2, dl);
        return QString::fromUtf8(p + 2, dl);
    }
    case SQL_SHORT: {
        short x;
        std::memcpy(&x, p, 2);
        return v.sqlscale < 0 ? skalowana(x) : QVariant(int(x));
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, p, 4);
        return v.sqlscale < 0 ? skalowana(x) : QVariant(int(x));
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, p, 8);
        return skalowana(x);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, 4);
        return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        return zeZnacznika(ts);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, p, sizeof x);
        return epokaFirebird.addDays(x);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, p, sizeof x);
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(x / 10));
    }
    case SQL_BOOLEAN:
        return *p != 0;
    default:
        return QVariant();
    }
}
}  // namespace

void ZapytanieBazy::pobierz() {
    Dane& d = *d_;
    ISC_STATUS_ARRAY status;
    przedOtwarciemPlikowSilnika();
    const WywolanieZapytania w(transakcja_);
    const ISC_STATUS r = isc_dsql_fetch(status, &d.stmt, dialekt, d.wyj);
    if (r == 100) {
        eof_ = true;
        d.wiersz.clear();
        return;
    }
    if (blad(status)) {
        eof_ = true;
        rzuc(status, polaczenieZ(transakcja_));
    }
    const int pola = d.wyj->sqld;
    d.wiersz.resize(pola);
    d.przeliczone.assign(pola, 0);
    // The other columns wait in the output buffers until they are read; a blob is read now, as
    // reading it talks to the server, whose failure the fetch reports.
    for (int i = 0; i < pola; ++i) {
        const XSQLVAR& v = d.wyj->sqlvar[i];
        if ((v.sqltype & ~1) != SQL_BLOB) continue;
        QVariant& w = d.wiersz[i];
        d.przeliczone[i] = 1;
        if ((v.sqltype & 1) && *v.sqlind < 0) {
            w = QVariant();
            continue;
        }
        ISC_QUAD id;
        std::memcpy(&id, v.sqldata, sizeof id);
        isc_blob_handle blob = 0;
        isc_tr_handle tr = transakcja_->uchwyt_;
        isc_open_blob2(status, &transakcja_->polaczenie().uchwyt_, &tr, &blob, &id, 0, nullptr);
        sprawdz(status, polaczenieZ(transakcja_));
        QByteArray dane;
        char seg[8192];
        for (;;) {
            unsigned short dl = 0;
            const ISC_STATUS s = isc_get_segment(status, &blob, &dl, sizeof seg, seg);
            if (s == 0 || s == isc_segment) {
                dane.append(seg, dl);
                continue;
            }
            if (s == isc_segstr_eof) break;
            ISC_STATUS_ARRAY s2;
            isc_close_blob(s2, &blob);
            rzuc(status, polaczenieZ(transakcja_));
        }
        isc_close_blob(status, &blob);
        if (v.sqlsubtype == 1)
            w = QString::fromUtf8(dane);
        else
            w = dane;
    }
}

int ZapytanieBazy::liczbaPol() const { return d_->nazwyPol.size(); }

QString ZapytanieBazy::nazwaPola(int i) const { return d_->nazwyPol.value(i); }

bool ZapytanieBazy::maPole(QAnyStringView nazwa) const { return indeksNazwy(nazwa, d_->nazwyPol) >= 0; }

namespace {
// The index of a field of the row by name; an unknown name is an error.
int indeksPola(QAnyStringView nazwa, const QStringList& nazwyPol) {
    const qsizetype i = indeksNazwy(nazwa, nazwyPol);
    if (i < 0) throw BladBazy(QStringLiteral("Field '%1' not found").arg(nazwa.toString()));
    return static_cast<int>(i);
}
}  // namespace

QVariant ZapytanieBazy::pole(QAnyStringView nazwa) const { return pole(indeksPola(nazwa, d_->nazwyPol)); }

QVariant ZapytanieBazy::pole(int i) const {
    if (!otwarty_ || eof_ || i < 0 || i >= d_->wiersz.size()) throw BladBazy(QStringLiteral("No current row"));
    Dane& d = *d_;
    if (!d.przeliczone[i]) {
        d.wiersz[i] = wartoscKolumny(d.wyj->sqlvar[i]);
        d.przeliczone[i] = 1;
    }
    return d.wiersz[i];
}

QDateTime ZapytanieBazy::polaCzasu(QAnyStringView nazwa) const { return polaCzasu(indeksPola(nazwa, d_->nazwyPol)); }

QDateTime ZapytanieBazy::polaCzasu(int i) const {
    if (!otwarty_ || eof_ || i < 0 || i >= d_->wiersz.size()) throw BladBazy(QStringLiteral("No current row"));
    const XSQLVAR& v = d_->wyj->sqlvar[i];
    if ((v.sqltype & ~1) != SQL_TIMESTAMP) throw BladBazy(QStringLiteral("Field %1 is no timestamp").arg(nazwaPola(i)));
    if ((v.sqltype & 1) && *v.sqlind < 0) return QDateTime();
    ISC_TIMESTAMP ts;
    std::memcpy(&ts, v.sqldata, sizeof ts);
    return QDateTime(epokaFirebird.addDays(ts.timestamp_date),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10)), Qt::UTC);
}

int ZapytanieBazy::zmienioneWiersze() {
    if (!przygotowane()) return -1;
    static const char zap[] = {isc_info_sql_records};
    char odp[64];
    ISC_STATUS_ARRAY status;
    const WywolanieZapytania w(transakcja_);
    isc_dsql_sql_info(status, &d_->stmt, sizeof zap, zap, sizeof odp, odp);
    sprawdz(status, polaczenieZ(transakcja_));
    int wynik = 0;
    if (odp[0] != isc_info_sql_records) return -1;
    for (const char* p = odp + 3; *p != isc_info_end && p < odp + sizeof odp;) {
        const char typ = *p++;
        const short dl = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const int wartosc = isc_vax_integer(p, dl);
        p += dl;
        if (typ == isc_info_req_insert_count || typ == isc_info_req_update_count || typ == isc_info_req_delete_count)
            wynik += wartosc;
    }
    return wynik;
}

QString ZapytanieBazy::plan() {
    przygotuj();
    static const char zap[] = {isc_info_sql_get_plan};
    std::vector<char> odp(16384);
    ISC_STATUS_ARRAY status;
    const WywolanieZapytania w(transakcja_);
    isc_dsql_sql_info(status, &d_->stmt, sizeof zap, zap, static_cast<short>(odp.size()), odp.data());
    sprawdz(status, polaczenieZ(transakcja_));
    if (odp[0] != isc_info_sql_get_plan) return QString();
    const short dl = static_cast<short>(isc_vax_integer(odp.data() + 1, 2));
    return QString::fromUtf8(odp.data() + 3, dl).trimmed();
}

// ---------------------------------------------------------------------------------------------------

bool WykonajZapisZBledem(ZapytanieBazy& q, std::unique_ptr<BladBazy>& blad) {
    blad.reset();
    TransakcjaBazy& t = q.transakcja();
    try {
        if (!t.aktywna()) t.start();
        q.wykonaj();
        if (t.aktywna()) t.commit();
        return true;
    } catch (const BladBazy& e) {
        blad = std::make_unique<BladBazy>(e);
        t.wycofajPoBledzie();
        return false;
    }
}

bool WykonajZapis(ZapytanieBazy& q) {
    std::unique_ptr<BladBazy> blad;
    return WykonajZapisZBledem(q, blad);
}

ZmianyBazy::ZmianyBazy(TransakcjaBazy& t) : t_(t) {
    if (!t_.aktywna()) t_.start();
}

ZmianyBazy::~ZmianyBazy() {
    if (zatwierdzone_) return;
    try {
        if (t_.aktywna()) t_.rollback();
    } catch (const BladBazy&) {
    }
}

void ZmianyBazy::wykonaj(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry) {
    ZapytanieBazy q(t_, sql);
    for (const auto& [n, w] : parametry) q.ustawParametr(QLatin1String(n), w);
    q.wykonaj();
}

void ZmianyBazy::zatwierdz() {
    t_.commit();
    zatwierdzone_ = true;
}
