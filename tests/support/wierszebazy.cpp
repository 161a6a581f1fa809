/*
 * Reads query results through ZapytanieBazy, as row texts or as one number. The two helpers on
 * Firebird's monitoring tables use the connection's browse transaction and commit it, because
 * those tables keep one snapshot for a whole transaction.
 */
#include "wierszebazy.h"

#include "polaczeniebazy.h"
#include <QDateTime>
#include <QStringList>
#include <QVariant>

QStringList WierszeZapytania(TransakcjaBazy& transakcja, const QString& sql,
                                    const QString& formatCzasu) {
    QStringList w;
    ZapytanieBazy q(transakcja, sql);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        QStringList pola;
        for (int i = 0; i < q.liczbaPol(); ++i) {
            const QVariant v = q.pole(i);
            // Parts the format leaves out are lost: with hh:mm:ss, two times a day apart give the
            // same text.
            pola << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(formatCzasu) : v.toString());
        }
        w << pola.join('/');
    }
    return w;
}

int ObcePolaczenia(PolaczenieBazy& baza) {
    ZapytanieBazy q(baza.przegladanie(), "select count(*) from mon$attachments where mon$attachment_id <> "
                                         "current_connection and mon$system_flag = 0");
    q.otworz();
    const int n = q.pole(0).toInt();
    q.zamknij();
    baza.przegladanie().commit();
    return n;
}

bool CzekaNaBlokadeAktualizacji(PolaczenieBazy& rejestr) {
    // Ends a snapshot that an earlier read may have left open, or the count would show statements
    // as they were then.
    rejestr.przegladanie().commit();
    ZapytanieBazy q(rejestr.przegladanie(), "select count(*) from mon$statements where mon$state = 1 and "
                                            "mon$attachment_id <> current_connection and mon$sql_text containing "
                                            "'DB_UPGRADE'");
    q.otworz();
    const bool czeka = q.pole(0).toInt() > 0;
    q.zamknij();
    rejestr.przegladanie().commit();
    return czeka;
}
