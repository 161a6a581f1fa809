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

#include <cstdio>
#include <cstdlib>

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

}  // namespace klientbazowy
