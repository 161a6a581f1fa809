#include "czytaniewierszy.h"

#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace CzytanieWierszy {

namespace {
void sprawdzStatus(const ISC_STATUS* s) {
    if (s[0] == 1 && s[1]) {
        QString tekst;
        char bufor[512];
        const ISC_STATUS* p = s;
        while (fb_interpret(bufor, sizeof bufor, &p)) {
            if (!tekst.isEmpty()) tekst += QLatin1Char('\n');
            tekst += QString::fromUtf8(bufor);
        }
        throw BladBazy(tekst, s[1]);
    }
}

// Modified Julian day of 1970-01-01 (the stored dates count from 1858-11-17).
constexpr qint64 DzienEpokiMjd = 40587;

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

struct Xsqlda {
    explicit Xsqlda(int n) : d(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)))) {
        d->version = SQLDA_VERSION1;
        d->sqln = static_cast<short>(n);
    }
    ~Xsqlda() { std::free(d); }
    XSQLDA* d;
};
}  // namespace

bool CzytajWiersze(TransakcjaBazy& transakcja, const QByteArray& sql, const QVariantList& parametry,
                   const std::function<bool(const WierszOdczytu&)>& naWiersz) {
    if (!transakcja.aktywna()) transakcja.start();
    auto* db = static_cast<isc_db_handle*>(transakcja.polaczenie().uchwyt());
    auto* tr = static_cast<isc_tr_handle*>(transakcja.uchwyt());
    ISC_STATUS_ARRAY s;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(s, db, &stmt);
    sprawdzStatus(s);
    struct Zwolnij {
        isc_stmt_handle& h;
        ~Zwolnij() {
            ISC_STATUS_ARRAY z;
            if (h) isc_dsql_free_statement(z, &h, DSQL_drop);
        }
    } zwolnij{stmt};
    Xsqlda wyj(3);
    isc_dsql_prepare(s, tr, &stmt, 0, sql.constData(), 3, wyj.d);
    sprawdzStatus(s);
    if (wyj.d->sqld < 2 || wyj.d->sqld > 3 || (wyj.d->sqlvar[0].sqltype & ~1) != SQL_TIMESTAMP) throw BladBazy(QStringLiteral("unexpected columns"));
    std::vector<std::vector<char>> bufory(wyj.d->sqld);
    std::vector<short> wsk(wyj.d->sqld);
    for (int i = 0; i < wyj.d->sqld; ++i) {
        XSQLVAR& v = wyj.d->sqlvar[i];
        bufory[i].resize(std::max<size_t>(v.sqllen, 8) + 2);
        v.sqldata = bufory[i].data();
        v.sqlind = &wsk[i];
    }
    const int n = static_cast<int>(parametry.size());
    Xsqlda wej(std::max(n, 1));
    wej.d->sqld = static_cast<short>(n);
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
    isc_dsql_execute(s, tr, &stmt, 3, wej.d);
    sprawdzStatus(s);
    WierszOdczytu w;
    const bool dwie = wyj.d->sqld == 3;
    ISC_STATUS wynik;
    while ((wynik = isc_dsql_fetch(s, &stmt, 3, wyj.d)) == 0) {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(wyj.d->sqlvar[0].sqldata);
        w.ms = (static_cast<qint64>(ts->timestamp_date) - DzienEpokiMjd) * 86400000 + ts->timestamp_time / 10;
        w.null1 = wsk[1] < 0;
        w.v1 = w.null1 ? 0 : liczba(wyj.d->sqlvar[1]);
        w.null2 = !dwie || wsk[2] < 0;
        w.v2 = w.null2 ? 0 : liczba(wyj.d->sqlvar[2]);
        if (!naWiersz(w)) return false;
    }
    if (wynik != 100) sprawdzStatus(s);
    return true;
}

}  // namespace CzytanieWierszy
