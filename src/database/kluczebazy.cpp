/*
 * Prepares six tables of a Firebird database for their primary keys and supplies the statements
 * that add them. UporzadkujWierszeKluczy must run first: it removes or moves the rows that would
 * make a key fail and logs the counts. PoleceniaKluczy then only returns the list of statements
 * for the caller to run. The table `klucze` drives both, and each statement tests the catalogue on
 * the server, so a table that already has its key is left as it is.
 */
#include "kluczebazy.h"

#include "polaczeniebazy.h"
#include "wspolne.h"

#include <exception>

namespace {
struct KluczTabeli {
    const char* tabela;
    const char* ograniczenie;
    const char* numer;   // first key column, INTEGER
    const char* czas;    // second key column, TIMESTAMP; nullptr for a number key
    const char* indeks;  // descending index over the key, or nullptr
};

// As the shipped script declares them.
const KluczTabeli klucze[] = {
    {"CZUJNIKI", "PK_CZUJNIKI", "NR_CZUJNIKA", nullptr, nullptr},
    {"CENTRALKI", "PK_CENTRALKI", "NR_CENTRALKI", nullptr, nullptr},
    {"ODCZYTY", "PK_ODCZYTY", "NR_CZUJNIKA", "CZAS_ODCZYTU", "ODCZYTY_CZAS_DESC"},
    {"ALARMY", "PK_ALARMY", "NR_CZUJNIKA", "CZAS_ALARMU", "ALARMY_CZAS_DESC"},
    {"DZIURY", "PK_DZIURY", "NR_CZUJNIKA", "CZAS_ODCZYTU", nullptr},
    {"ARCHIWUM", "PK_ARCHIWUM", "ID_ARCHIWUM", nullptr, nullptr},
};

QString nazwa(const char* s) { return QString::fromLatin1(s); }

QString kolumnyKlucza(const KluczTabeli& k) {
    return k.czas ? nazwa(k.numer) + QStringLiteral(", ") + nazwa(k.czas) : nazwa(k.numer);
}

// Tests for any primary key on the table, whatever its name, so a key declared under another name
// also counts.
QString bezKlucza(const KluczTabeli& k) {
    return QStringLiteral("not exists (select 1 from rdb$relation_constraints where rdb$relation_name = '%1' "
                          "and rdb$constraint_type = 'PRIMARY KEY')")
        .arg(nazwa(k.tabela));
}

// Runs a statement of our own when the condition holds; the block lets the server decide, so the
// statement list of the step stays fixed.
QString jezeli(const QString& warunek, const QString& polecenie) {
    // A block cannot contain DDL directly, so the command goes through "execute statement" as
    // quoted text. It must therefore contain no apostrophe; the condition stands outside the
    // quotes and may. Both texts are put in by one arg call, so a percent sign in one is not taken
    // for a marker.
    return QStringLiteral("execute block as begin if (%1) then execute statement '%2'; end").arg(warunek, polecenie);
}

// Only for entries with an index name; the callers test k.indeks first.
QString polecenieIndeksu(const KluczTabeli& k) {
    return jezeli(QStringLiteral("not exists (select 1 from rdb$indices where rdb$index_name = '%1')").arg(nazwa(k.indeks)),
                  QStringLiteral("create descending index %1 on %2 (%3)").arg(nazwa(k.indeks), nazwa(k.tabela), kolumnyKlucza(k)));
}

// A column can be NOT NULL by its own flag or by its domain's, and an unset flag is null in the
// catalogue. The change is made only when neither is set.
QString polecenieNotNull(const KluczTabeli& k, const char* kolumna) {
    return jezeli(QStringLiteral("exists (select 1 from rdb$relation_fields rf join rdb$fields f on "
                                 "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = '%1' and "
                                 "rf.rdb$field_name = '%2' and coalesce(rf.rdb$null_flag, 0) = 0 and "
                                 "coalesce(f.rdb$null_flag, 0) = 0)")
                      .arg(nazwa(k.tabela), nazwa(kolumna)),
                  QStringLiteral("alter table %1 alter %2 set not null").arg(nazwa(k.tabela), nazwa(kolumna)));
}

QString polecenieKlucza(const KluczTabeli& k) {
    return jezeli(bezKlucza(k), QStringLiteral("alter table %1 add constraint %2 primary key (%3)")
                                    .arg(nazwa(k.tabela), nazwa(k.ograniczenie), kolumnyKlucza(k)));
}

// The columns of a table outside its key, quoted as the catalogue names them.
QStringList kolumnyWartosci(PolaczenieBazy& baza, const KluczTabeli& k) {
    ZapytanieBazy q(baza.przegladanie(),
                    QStringLiteral("select trim(rf.rdb$field_name) from rdb$relation_fields rf join rdb$fields f on "
                                   "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = :TABELA "
                                   "and f.rdb$computed_blr is null order by rf.rdb$field_position"));
    // The catalogue pads its names with spaces, hence the trim in the query; without it the
    // comparison with the key names below would fail.
    q.ustawParametr(QStringLiteral("TABELA"), nazwa(k.tabela));
    QStringList wynik;
    for (q.otworz(); !q.eof(); q.nastepny()) {
        const QString kolumna = q.pole(0).toString();
        // Key columns are left out because the rows compared later already share them. The others
        // are quoted with inner quotes doubled, so a"b becomes "a""b".
        if (kolumna == nazwa(k.numer) || (k.czas && kolumna == nazwa(k.czas))) continue;
        wynik << QLatin1Char('"') + QString(kolumna).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    return wynik;
}

// The clean-up of one table as one block, run on the server. It leaves its counts in context
// variables of the connection. Within a clash the order of writing is the transaction that wrote
// the row, then its place in the table.
QString blokPorzadkowania(const KluczTabeli& k, const QStringList& wartosci) {
    const QString t = nazwa(k.tabela);
    const QString nr = nazwa(k.numer);
    const QString czas = k.czas ? nazwa(k.czas) : QString();
    // Builds the test "row belongs to the current clash". For ODCZYTY and alias d it gives
    // "d.NR_CZUJNIKA = :v_nr and d.CZAS_ODCZYTU = :v_czas"; an empty alias gives the bare column
    // names.
    auto wGrupie = [&](const QString& alias) {
        const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
        QString w = a + nr + QStringLiteral(" = :v_nr");
        if (k.czas) w += QStringLiteral(" and ") + a + czas + QStringLiteral(" = :v_czas");
        return w;
    };
    // "Is not distinct from" treats two nulls as equal. With "=", copies that have a null in some
    // column would not be recognised as copies.
    QString rowne;
    for (const QString& kolumna : wartosci)
        rowne += QStringLiteral(" and e.%1 is not distinct from d.%1").arg(kolumna);

    QString s = QStringLiteral(
        "execute block as\n"
        "  declare v_nr integer; declare v_czas timestamp; declare v_nowy_czas timestamp; declare v_nowy_nr integer;\n"
        "  declare v_klucz char(8) character set octets; declare v_pierwszy smallint;\n"
        "  declare v_puste integer = 0; declare v_powtorzone integer = 0; declare v_przesuniete integer = 0;\n"
        "begin\n");
    s += QStringLiteral("  if (%1) then\n  begin\n").arg(bezKlucza(k));
    // Rows with a null in the key go first: they cannot be part of a key, and the "=" tests of the
    // later steps would never match them.
    s += QStringLiteral("    delete from %1 where %2 is null%3;\n    v_puste = row_count;\n")
             .arg(t, nr, k.czas ? QStringLiteral(" or %1 is null").arg(czas) : QString());
    s += QStringLiteral("    for select %1 from %2 group by %1 having count(*) > 1 into %3 do\n    begin\n")
             .arg(kolumnyKlucza(k), t, k.czas ? QStringLiteral(":v_nr, :v_czas") : QStringLiteral(":v_nr"));
    // Deletes a row when an identical one was written before it, so the earliest copy stays. The
    // loop then passes over the first remaining row, which keeps its key, and moves the others.
    // Three rows of one key with values A, A, B end as A in place, one copy deleted and B moved.
    s += QStringLiteral(
             "      delete from %1 d where %2 and exists (select 1 from %1 e where %3%4 and "
             "(e.rdb$record_version < d.rdb$record_version or (e.rdb$record_version = d.rdb$record_version and "
             "e.rdb$db_key < d.rdb$db_key)));\n"
             "      v_powtorzone = v_powtorzone + row_count;\n"
             "      v_pierwszy = 1;\n"
             "      for select rdb$db_key from %1 where %5 order by rdb$record_version, rdb$db_key into :v_klucz do\n"
             "      begin\n"
             "        if (v_pierwszy = 1) then v_pierwszy = 0;\n"
             "        else\n"
             "        begin\n")
             .arg(t, wGrupie(QStringLiteral("d")), wGrupie(QStringLiteral("e")), rowne, wGrupie(QString()));
    // A time key moves on by whole milliseconds to the first free time of the same sensor: with
    // two differing rows at 10:00:00.000 and 10:00:00.001 taken, the later one goes to
    // 10:00:00.002. A number key takes the highest number plus one: of 4, 4, 9 the second 4
    // becomes 10. Either way the new key is free, so no new clash arises.
    if (k.czas)
        s += QStringLiteral(
                 "          v_nowy_czas = dateadd(1 millisecond to v_czas);\n"
                 "          while (exists (select 1 from %1 where %2 = :v_nr and %3 = :v_nowy_czas)) do\n"
                 "            v_nowy_czas = dateadd(1 millisecond to v_nowy_czas);\n"
                 "          update %1 set %3 = :v_nowy_czas where rdb$db_key = :v_klucz;\n")
                 .arg(t, nr, czas);
    else
        s += QStringLiteral(
                 "          select max(%2) + 1 from %1 into :v_nowy_nr;\n"
                 "          update %1 set %2 = :v_nowy_nr where rdb$db_key = :v_klucz;\n")
                 .arg(t, nr);
    // The counts are written outside the "if", so a table that has its key reports zeros and not
    // the figures of the table before it.
    s += QStringLiteral(
        "          v_przesuniete = v_przesuniete + 1;\n"
        "        end\n"
        "      end\n"
        "    end\n"
        "  end\n"
        "  rdb$set_context('USER_SESSION', 'KLUCZE_PUSTE', v_puste);\n"
        "  rdb$set_context('USER_SESSION', 'KLUCZE_POWTORZONE', v_powtorzone);\n"
        "  rdb$set_context('USER_SESSION', 'KLUCZE_PRZESUNIETE', v_przesuniete);\n"
        "end");
    return s;
}

// Silent when nothing was changed. A log that cannot be written is ignored, so it does not stop
// the clean-up of the remaining tables.
void logujPorzadkowanie(const KluczTabeli& k, int puste, int powtorzone, int przesuniete) {
    if (puste == 0 && powtorzone == 0 && przesuniete == 0) return;
    const QString przesuniecie = k.czas ? QStringLiteral("przesunięte na wolną milisekundę") : QStringLiteral("z nowym numerem");
    try {
        LogSystem(LiniaLogu(QStringLiteral("Klucz tabeli %1: powtórzone wiersze usunięte %2, wiersze o tym samym "
                                           "kluczu %3 %4, wiersze bez klucza usunięte %5")
                                .arg(nazwa(k.tabela))
                                .arg(powtorzone)
                                .arg(przesuniecie)
                                .arg(przesuniete)
                                .arg(puste)));
    } catch (const std::exception&) {
    }
}
}  // namespace

void UporzadkujWierszeKluczy(PolaczenieBazy& baza) {
    // The descending indexes come first, so the block's many searches by sensor and time have an
    // index to use.
    for (const KluczTabeli& k : klucze)
        if (k.indeks) baza.wykonajBezposrednio(polecenieIndeksu(k));
    for (const KluczTabeli& k : klucze) {
        baza.wykonajBezposrednio(blokPorzadkowania(k, kolumnyWartosci(baza, k)));
        // Has to run on the same connection as the block, because USER_SESSION variables belong to
        // the connection, and before the next table's block overwrites them.
        ZapytanieBazy q(baza.przegladanie(),
                        QStringLiteral("select rdb$get_context('USER_SESSION', 'KLUCZE_PUSTE'), "
                                       "rdb$get_context('USER_SESSION', 'KLUCZE_POWTORZONE'), "
                                       "rdb$get_context('USER_SESSION', 'KLUCZE_PRZESUNIETE') from rdb$database"));
        q.otworz();
        logujPorzadkowanie(k, q.pole(0).toInt(), q.pole(1).toInt(), q.pole(2).toInt());
    }
}

// Reads nothing from the database, so the list is the same on each call: 2 statements for a number
// key, 3 for a time key and 5 for a time key with an index, 19 in all for the six tables.
QStringList PoleceniaKluczy() {
    QStringList w;
    for (const KluczTabeli& k : klucze) {
        // Firebird refuses a primary key over columns that allow null, so these statements must
        // stand before the key.
        w << polecenieNotNull(k, k.numer);
        if (k.czas) w << polecenieNotNull(k, k.czas);
        // An index made before the clean-up counted the copies; with its figures the server would
        // rather sort what the key finds than walk the index backwards.
        if (k.indeks) w << jezeli(bezKlucza(k), QStringLiteral("set statistics index %1").arg(nazwa(k.indeks)));
        // Has to follow the statistics statement, whose condition is that the table has no key
        // yet; in the opposite order it would never run.
        w << polecenieKlucza(k);
        // Does nothing when the clean-up has already made the index; it covers a database where
        // the index is still absent.
        if (k.indeks) w << polecenieIndeksu(k);
    }
    return w;
}
