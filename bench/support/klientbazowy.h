#pragma once
// What the benchmarks' bare loops share: they talk to the Firebird client directly, beside the same
// work done through the database layer.

#include "polaczeniebazy.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <ibase.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace klientbazowy {

// A failed call ends the benchmark with the client's messages.
inline void sprawdz(const ISC_STATUS* s) {
    if (s[0] == 1 && s[1]) {
        char buf[512];
        const ISC_STATUS* p = s;
        while (fb_interpret(buf, sizeof buf, &p)) std::fprintf(stderr, "%s\n", buf);
        std::exit(1);
    }
}

inline ISC_TIMESTAMP znacznik(const QDateTime& t) {
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(QDate(1858, 11, 17).daysTo(t.date()));
    ts.timestamp_time = static_cast<ISC_TIME>(t.time().msecsSinceStartOfDay()) * 10;
    return ts;
}

// The catalogue's text with "?" in place of the named parameters.
inline QByteArray pozycyjnie(const char* sql) {
    return QString::fromUtf8(sql).replace(QRegularExpression(":[A-Za-z_][A-Za-z0-9_]*"), "?").toUtf8();
}

// Attaches to a database file as the administrator with extra connection parameters (which change the
// database header: page buffers, forced writes) and detaches again.
inline void ustawWNaglowku(const QString& plik, const QByteArray& parametry) {
    QByteArray dpb;
    auto dodaj = [&dpb](char znacznik, const QByteArray& wartosc) {
        dpb.append(znacznik);
        dpb.append(static_cast<char>(wartosc.size()));
        dpb.append(wartosc);
    };
    dpb.append(static_cast<char>(isc_dpb_version1));
    dodaj(isc_dpb_user_name, QByteArrayLiteral("SYSDBA"));
    dodaj(isc_dpb_password, PolaczenieBazy::hasloAdministratora().toUtf8());
    dpb.append(parametry);
    const QByteArray sciezka = plik.toUtf8();
    ISC_STATUS_ARRAY s;
    isc_db_handle db = 0;
    isc_attach_database(s, static_cast<short>(sciezka.size()), sciezka.constData(), &db, static_cast<short>(dpb.size()),
                        dpb.constData());
    sprawdz(s);
    isc_detach_database(s, &db);
    sprawdz(s);
}

// One bound parameter of a bare statement: a time or an integer.
struct Parametr {
    Parametr(const QDateTime& t) : czas(true), t(znacznik(t)) {}
    Parametr(int n) : n(n) {}
    bool czas = false;
    ISC_TIMESTAMP t{};
    ISC_LONG n = 0;
};

// Prepares, executes and fetches up to `limit` rows of a statement with its parameters bound in order;
// returns the rows read. Every column lands in a buffer of its own, as a client program reads it.
inline long wczytajGolo(isc_db_handle* db, isc_tr_handle* tr, const char* sql, std::initializer_list<Parametr> parametry,
                        long limit = LONG_MAX) {
    ISC_STATUS_ARRAY s;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(s, db, &stmt);
    sprawdz(s);
    constexpr short Kolumn = 32;
    XSQLDA* wyj = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(Kolumn)));
    wyj->version = SQLDA_VERSION1;
    wyj->sqln = Kolumn;
    isc_dsql_prepare(s, tr, &stmt, 0, sql, 3, wyj);
    sprawdz(s);
    std::vector<std::vector<char>> bufory(wyj->sqld);
    std::vector<short> wsk(wyj->sqld);
    for (int i = 0; i < wyj->sqld; ++i) {
        XSQLVAR& v = wyj->sqlvar[i];
        if ((v.sqltype & ~1) == SQL_VARYING) v.sqllen += 2;
        bufory[i].resize(v.sqllen + 2);
        v.sqldata = bufory[i].data();
        v.sqlind = &wsk[i];
    }
    std::vector<Parametr> p(parametry);
    const short ile = static_cast<short>(p.size());
    XSQLDA* wej = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(std::max<short>(ile, 1))));
    wej->version = SQLDA_VERSION1;
    wej->sqln = ile;
    wej->sqld = ile;
    std::vector<short> ind(p.size(), 0);
    for (short i = 0; i < ile; ++i) {
        XSQLVAR& v = wej->sqlvar[i];
        v.sqltype = static_cast<short>((p[i].czas ? SQL_TIMESTAMP : SQL_LONG) | 1);
        v.sqllen = p[i].czas ? sizeof(ISC_TIMESTAMP) : sizeof(ISC_LONG);
        v.sqlscale = 0;
        v.sqldata = p[i].czas ? reinterpret_cast<char*>(&p[i].t) : reinterpret_cast<char*>(&p[i].n);
        v.sqlind = &ind[i];
    }
    isc_dsql_execute(s, tr, &stmt, 3, ile ? wej : nullptr);
    sprawdz(s);
    long wiersze = 0;
    while (wiersze < limit && isc_dsql_fetch(s, &stmt, 3, wyj) == 0) ++wiersze;
    isc_dsql_free_statement(s, &stmt, DSQL_drop);
    std::free(wej);
    std::free(wyj);
    return wiersze;
}

inline double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace klientbazowy
