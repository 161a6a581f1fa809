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
