#pragma once
// Query results as texts that a test compares in one assertion.

#include "polaczeniebazy.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

// The rows of a query as "field/field/..." texts, date-times in the given form.
inline QStringList WierszeZapytania(TransakcjaBazy& transakcja, const QString& sql,
                                    const QString& formatCzasu = QStringLiteral("hh:mm:ss")) {
    QStringList w;
    ZapytanieBazy q(transakcja, sql);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        QStringList pola;
        for (int i = 0; i < q.liczbaPol(); ++i) {
            const QVariant v = q.pole(i);
            pola << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(formatCzasu) : v.toString());
        }
        w << pola.join('/');
    }
    return w;
}

// Attachments to the database other than the connection's own, as the monitoring tables see them
// (each call in a new snapshot: the browse transaction is committed after the count).
inline int ObcePolaczenia(PolaczenieBazy& baza) {
    ZapytanieBazy q(baza.przegladanie(), "select count(*) from mon$attachments where mon$attachment_id <> "
                                         "current_connection and mon$system_flag = 0");
    q.otworz();
    const int n = q.pole(0).toInt();
    q.zamknij();
    baza.przegladanie().commit();
    return n;
}
