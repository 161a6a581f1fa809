/*
 * Reads the structure of an open Firebird database from its system tables and turns it into short
 * texts that a test can compare with an expected list. Each function runs one select on the
 * browsing transaction, gets one row per column or index segment, and gathers the rows by table or
 * index name. The column order inside a text comes from the position the query sorts by, while the
 * QMap puts the names themselves in order, so equal structures give equal results whatever order
 * they were created in.
 */
#include "bazatestowa.h"

// Structure of every user table: "COL CODE,..." per table. Codes: I integer, TS timestamp, D the
// domain TYP_ODCZYTY, Vn varchar(n) in UNICODE_FSS, B text blob in UNICODE_FSS, F float, BI bigint;
// "!" NOT NULL.
QMap<QString, QString> kolumnyBazy(PolaczenieBazy& baza) {
    QMap<QString, QString> wynik;
    // A column can be NOT NULL by itself or through its domain, so the coalesce looks at both
    // flags. The character set is a left join because numeric and timestamp fields have none and
    // would otherwise vanish from the result.
    ZapytanieBazy q(baza.przegladanie(),
                    "select trim(rf.rdb$relation_name) as tabela, trim(rf.rdb$field_name) as kolumna, "
                    "trim(rf.rdb$field_source) as zrodlo, f.rdb$field_type as typ, f.rdb$field_sub_type as podtyp, "
                    "f.rdb$field_scale as skala, f.rdb$field_precision as precyzja, f.rdb$character_length as dl, "
                    "trim(cs.rdb$character_set_name) as zestaw, coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) as nn "
                    "from rdb$relation_fields rf join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                    "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                    "left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
                    "where coalesce(r.rdb$system_flag, 0) = 0 order by rf.rdb$relation_name, rf.rdb$field_position");
    for (q.otworz(); !q.eof(); q.nastepny()) {
        QString kod;
        const QString zrodlo = q.pole("zrodlo").toString();
        const int typ = q.pole("typ").toInt();
        const QString zestaw = q.pole("zestaw").toString();
        // Firebird gives a column declared with a plain type a domain of its own named RDB$ and a
        // number, so any other source is a named domain. What fits no code stays visible instead
        // of being lost: a scaled integer of type 8 gives "?8", and a varchar(20) in UTF8 gives
        // "V20/UTF8".
        if (!zrodlo.startsWith("RDB$"))
            kod = zrodlo == "TYP_ODCZYTY" ? "D" : zrodlo;
        else if (typ == 8 && q.pole("skala").toInt() == 0)
            kod = "I";
        else if (typ == 16 && q.pole("skala").toInt() == 0)
            kod = "BI";
        else if (typ == 35)
            kod = "TS";
        else if (typ == 10)
            kod = "F";
        else if (typ == 37)
            kod = QString("V%1").arg(q.pole("dl").toInt()) + (zestaw == "UNICODE_FSS" ? "" : "/" + zestaw);
        else if (typ == 261)
            kod = QString("B") + (q.pole("podtyp").toInt() == 1 && zestaw == "UNICODE_FSS" ? "" : "?");
        else
            kod = QString("?%1").arg(typ);
        if (q.pole("nn").toInt() == 1) kod += "!";
        // The first column of a table creates its empty entry here, and later ones are added after
        // a comma.
        QString& t = wynik[q.pole("tabela").toString()];
        if (!t.isEmpty()) t += ",";
        t += q.pole("kolumna").toString() + " " + kod;
    }
    return wynik;
}

QMap<QString, QString> kluczeBazy(PolaczenieBazy& baza) {
    QMap<QString, QString> wynik;
    ZapytanieBazy q(baza.przegladanie(),
                    "select trim(rc.rdb$relation_name) as tabela, trim(rc.rdb$constraint_name) as nazwa, "
                    "trim(s.rdb$field_name) as kolumna from rdb$relation_constraints rc "
                    "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
                    "where rc.rdb$constraint_type = 'PRIMARY KEY' order by 1, s.rdb$field_position");
    // A key of two columns comes as two rows with the same constraint name, so the name is simply
    // set again while the columns add up in key order, giving for example "PK_X(A,B)".
    QMap<QString, QStringList> kolumny;
    QMap<QString, QString> nazwy;
    for (q.otworz(); !q.eof(); q.nastepny()) {
        nazwy[q.pole("tabela").toString()] = q.pole("nazwa").toString();
        kolumny[q.pole("tabela").toString()] << q.pole("kolumna").toString();
    }
    for (auto it = nazwy.begin(); it != nazwy.end(); ++it)
        wynik[it.key()] = it.value() + "(" + kolumny[it.key()].join(",") + ")";
    return wynik;
}

// Indexes that are not those of a constraint: "NAME(COL,COL)" with " DESC" for a descending one.
QStringList indeksyBazy(PolaczenieBazy& baza) {
    // The indexes behind primary, unique and foreign keys are left out by the "not exists". The
    // inner join also drops an index that has no segment rows.
    ZapytanieBazy q(baza.przegladanie(),
                    "select trim(i.rdb$index_name) as nazwa, coalesce(i.rdb$index_type, 0) as malejacy, "
                    "trim(s.rdb$field_name) as kolumna from rdb$indices i "
                    "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                    "where coalesce(i.rdb$system_flag, 0) = 0 and not exists (select 1 from rdb$relation_constraints rc "
                    "where rc.rdb$index_name = i.rdb$index_name) order by 1, s.rdb$field_position");
    QMap<QString, QStringList> kolumny;
    QMap<QString, bool> malejace;
    for (q.otworz(); !q.eof(); q.nastepny()) {
        kolumny[q.pole("nazwa").toString()] << q.pole("kolumna").toString();
        // The direction belongs to the whole index and repeats on each of its rows, so overwriting
        // it changes nothing.
        malejace[q.pole("nazwa").toString()] = q.pole("malejacy").toInt() == 1;
    }
    QStringList wynik;
    for (auto it = kolumny.begin(); it != kolumny.end(); ++it)
        wynik << it.key() + "(" + it.value().join(",") + ")" + (malejace[it.key()] ? " DESC" : "");
    return wynik;
}
