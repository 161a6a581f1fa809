/*
 * Runs a select through the Firebird client API and hands its rows one at a time to a callback as
 * plain numbers. A Czytnik keeps the prepared statement and its row buffers in Stan, preparing on
 * first use or when the transaction belongs to another connection. A read closes the cursor left
 * by the previous one, binds the parameters, executes, then fetches into the same buffers until
 * the rows end or the callback stops it. CzytajWiersze does the same once, with a temporary
 * Czytnik.
 */
#include "czytaniewierszy.h"

#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace CzytanieWierszy {

namespace {
// The layer's own check: a lost connection is marked (and dropped) as with every other call.
void sprawdzStatus(const ISC_STATUS* s, TransakcjaBazy& t) { t.polaczenie().sprawdzStatus(s); }

// Modified Julian day of 1970-01-01 (the stored dates count from 1858-11-17).
constexpr qint64 DzienEpokiMjd = 40587;

// The low bit of sqltype only marks a nullable column, so it is masked off before the comparison.
// Integer types carry decimals as scaled whole numbers: 2345 with sqlscale -2 gives 2345 / 100 =
// 23.45.
double liczba(const XSQLVAR& v) {
    double w = 0;
    switch (v.sqltype & ~1) {
    case SQL_SHORT: w = *reinterpret_cast<const short*>(v.sqldata); break;
    case SQL_LONG: w = *reinterpret_cast<const ISC_LONG*>(v.sqldata); break;
    case SQL_INT64: w = static_cast<double>(*reinterpret_cast<const ISC_INT64*>(v.sqldata)); break;
    case SQL_FLOAT: return *reinterpret_cast<const float*>(v.sqldata);
    case SQL_DOUBLE: return *reinterpret_cast<const double*>(v.sqldata);
    default: return 0;
    }
    static const double skale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    const int s = -v.sqlscale;
    return s > 0 && s < 9 ? w / skale[s] : w;
}

// XSQLDA ends in an array of variable length, so its size comes from XSQLDA_LENGTH, and sqln tells
// the client how many columns fit.
struct Xsqlda {
    explicit Xsqlda(int n) : d(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)))) {
        d->version = SQLDA_VERSION1;
        d->sqln = static_cast<short>(n);
    }
    ~Xsqlda() { std::free(d); }
    XSQLDA* d;
};
}  // namespace

// The prepared statement with its output buffers, bound to one connection.
struct Czytnik::Stan {
    isc_db_handle* db = nullptr;
    isc_stmt_handle stmt = 0;
    bool otwarty = false;
    Xsqlda wyj{3};
    std::vector<std::vector<char>> bufory;
    std::vector<short> wsk;
    ~Stan() {
        ISC_STATUS_ARRAY z;
        if (stmt) isc_dsql_free_statement(z, &stmt, DSQL_drop);
    }
    void zamknijKursor() {
        if (!otwarty) return;
        otwarty = false;
        ISC_STATUS_ARRAY z;
        isc_dsql_free_statement(z, &stmt, DSQL_close);
    }
};

Czytnik::Czytnik(QByteArray sql) : sql_(std::move(sql)) {}

Czytnik::~Czytnik() = default;

void Czytnik::przygotuj(TransakcjaBazy& transakcja) {
    if (!transakcja.aktywna()) transakcja.start();
    auto* db = static_cast<isc_db_handle*>(transakcja.polaczenie().uchwyt());
    auto* tr = static_cast<isc_tr_handle*>(transakcja.uchwyt());
    ISC_STATUS_ARRAY s;
    // A statement handle is tied to the connection it was allocated on, so a change of connection
    // drops the old one.
    if (stan_ && stan_->db != db) stan_.reset();
    if (!stan_) {
        auto st = std::make_unique<Stan>();
        st->db = db;
        PolaczenieBazy::Wywolanie w(transakcja.polaczenie());
        isc_dsql_allocate_statement(s, db, &st->stmt);
        sprawdzStatus(s, transakcja);
        isc_dsql_prepare(s, tr, &st->stmt, 0, sql_.constData(), 3, st->wyj.d);
        sprawdzStatus(s, transakcja);
        XSQLDA* wyj = st->wyj.d;
        if (wyj->sqld < 2 || wyj->sqld > 3 || (wyj->sqlvar[0].sqltype & ~1) != SQL_TIMESTAMP) throw BladBazy(QStringLiteral("unexpected columns"));
        st->bufory.resize(wyj->sqld);
        st->wsk.resize(wyj->sqld);
        for (int i = 0; i < wyj->sqld; ++i) {
            XSQLVAR& v = wyj->sqlvar[i];
            // The two extra bytes leave room for the length prefix of a varying column, which
            // sqllen does not count.
            st->bufory[i].resize(std::max<size_t>(v.sqllen, 8) + 2);
            v.sqldata = st->bufory[i].data();
            v.sqlind = &st->wsk[i];
        }
        // Kept only after the prepare and the column check have passed, so a failure leaves no
        // half-built state and the next call prepares again.
        stan_ = std::move(st);
    }
}

bool Czytnik::czytaj(TransakcjaBazy& transakcja, const QVariantList& parametry, const std::function<bool(const WierszOdczytu&)>& naWiersz) {
    przygotuj(transakcja);
    auto* tr = static_cast<isc_tr_handle*>(transakcja.uchwyt());
    ISC_STATUS_ARRAY s;
    Stan& st = *stan_;
    // A read stopped by naWiersz or by an error leaves its cursor open until the next one.
    PolaczenieBazy::Wywolanie wywolanie(transakcja.polaczenie());
    st.zamknijKursor();
    const int n = static_cast<int>(parametry.size());
    Xsqlda wej(std::max(n, 1));
    wej.d->sqld = static_cast<short>(n);
    // The descriptors point into these arrays, so they get their full size before the loop and
    // must live until the execute.
    std::vector<ISC_TIMESTAMP> czasy(n);
    std::vector<ISC_LONG> liczby(n);
    std::vector<short> ind(n, 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = wej.d->sqlvar[i];
        v.sqlind = &ind[i];
        v.sqlscale = 0;
        if (parametry[i].typeId() == QMetaType::QDateTime) {
            const QDateTime t = parametry[i].toDateTime();
            czasy[i].timestamp_date = static_cast<ISC_DATE>(QDate(1858, 11, 17).daysTo(t.date()));
            // Firebird counts the time of day in tenths of a millisecond, hence the factor of ten
            // here and the division by ten on the way back.
            czasy[i].timestamp_time = static_cast<ISC_TIME>(t.time().msecsSinceStartOfDay()) * 10;
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof(ISC_TIMESTAMP);
            v.sqldata = reinterpret_cast<char*>(&czasy[i]);
        } else {
            liczby[i] = parametry[i].toInt();
            v.sqltype = SQL_LONG | 1;
            v.sqllen = sizeof(ISC_LONG);
            v.sqldata = reinterpret_cast<char*>(&liczby[i]);
        }
    }
    isc_dsql_execute(s, tr, &st.stmt, 3, wej.d);
    sprawdzStatus(s, transakcja);
    st.otwarty = true;
    XSQLDA* wyj = st.wyj.d;
    WierszOdczytu w;
    const bool dwie = wyj->sqld == 3;
    ISC_STATUS wynik;
    while ((wynik = isc_dsql_fetch(s, &st.stmt, 3, wyj)) == 0) {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(wyj->sqlvar[0].sqldata);
        // Day 40588 with time 432000000 gives 1 * 86400000 + 43200000 = 129600000, noon on
        // 1970-01-02.
        w.ms = (static_cast<qint64>(ts->timestamp_date) - DzienEpokiMjd) * 86400000 + ts->timestamp_time / 10;
        w.null1 = st.wsk[1] < 0;
        w.v1 = w.null1 ? 0 : liczba(wyj->sqlvar[1]);
        w.null2 = !dwie || st.wsk[2] < 0;
        w.v2 = w.null2 ? 0 : liczba(wyj->sqlvar[2]);
        if (!naWiersz(w)) return false;
    }
    // The fetch returns 100 after the last row; other non-zero results are errors.
    if (wynik != 100) sprawdzStatus(s, transakcja);
    st.zamknijKursor();
    return true;
}

bool CzytajWiersze(TransakcjaBazy& transakcja, const QByteArray& sql, const QVariantList& parametry,
                   const std::function<bool(const WierszOdczytu&)>& naWiersz) {
    Czytnik c(sql);
    return c.czytaj(transakcja, parametry, naWiersz);
}

}  // namespace CzytanieWierszy
