#include "zmianyodczytow.h"

#include "polaczeniebazy.h"

namespace ZmianyOdczytow {

namespace {
// How far below the last look's sequence value a look still asks: a commit takes its number before
// it ends, so a transaction that ended after the look may hold a number below it.
constexpr qint64 Zapas = 1000;
// Sensors a transaction notes one by one; past them it notes one span for every sensor (a
// transaction keeps at most 1000 context variables).
constexpr int CzujnikiTransakcji = 900;

// An object made by `polecenie` when the select `jest` finds no row.
QString Jesli(const char* jest, const QString& polecenie) {
    return QStringLiteral("execute block as begin if (not exists(%1)) then execute statement '%2'; end")
        .arg(QLatin1String(jest), polecenie);
}

// The row trigger's body for the reading of `wiersz` (NEW or OLD). The transaction's context holds,
// per sensor, "ZO<sensor>" = first time, last time (24 characters each, which compare as the times
// do) and the sensor noted before it; "ZO" = the count of sensors noted and the last one; "ZO*" = the
// span of the sensors past the count.
QString CialoWiersza(const char* wiersz, const char* pominiecie) {
    return QStringLiteral(R"(as
declare variable k varchar(16);
declare variable c char(24);
declare variable v varchar(64);
declare variable h varchar(32);
declare variable n integer;
declare variable x integer;
begin
  %3
  k = 'ZO' || %1.NR_CZUJNIKA;
  c = cast(%1.CZAS_ODCZYTU as char(24));
  v = rdb$get_context('USER_TRANSACTION', k);
  if (v is not null) then
  begin
    if (c < left(v, 24)) then
      x = rdb$set_context('USER_TRANSACTION', k, c || substring(v from 25));
    else if (c > substring(v from 25 for 24)) then
      x = rdb$set_context('USER_TRANSACTION', k, left(v, 24) || c || substring(v from 49));
    exit;
  end
  h = rdb$get_context('USER_TRANSACTION', 'ZO');
  n = coalesce(cast(left(h, position(';' in h) - 1) as integer), 0);
  if (n < %2) then
  begin
    x = rdb$set_context('USER_TRANSACTION', k, c || c || coalesce(substring(h from position(';' in h) + 1), ''));
    x = rdb$set_context('USER_TRANSACTION', 'ZO', (n + 1) || ';' || %1.NR_CZUJNIKA);
    exit;
  end
  v = coalesce(rdb$get_context('USER_TRANSACTION', 'ZO*'), c || c);
  if (c < left(v, 24)) then v = c || substring(v from 25);
  if (c > substring(v from 25)) then v = left(v, 24) || c;
  x = rdb$set_context('USER_TRANSACTION', 'ZO*', v);
end)")
        .arg(QLatin1String(wiersz))
        .arg(CzujnikiTransakcji)
        .arg(QLatin1String(pominiecie));
}

// The commit's rows: one per sensor noted (walking from the last one noted back), one for the rest.
QString CialoZatwierdzenia() {
    return QStringLiteral(R"(as
declare variable h varchar(32);
declare variable v varchar(64);
declare variable nr varchar(12);
declare variable numer bigint;
declare variable x integer;
begin
  h = rdb$get_context('USER_TRANSACTION', 'ZO');
  if (h is null) then exit;
  nr = substring(h from position(';' in h) + 1);
  while (nr <> '') do
  begin
    v = rdb$get_context('USER_TRANSACTION', 'ZO' || nr);
    if (v is null) then leave;
    numer = gen_id(GEN_ZMIANY_ODCZYTOW, 1);
    insert into ZMIANY_ODCZYTOW (ID, NR_CZUJNIKA, CZAS_OD, CZAS_DO)
      values (:numer, cast(:nr as integer), cast(left(:v, 24) as timestamp), cast(substring(:v from 25 for 24) as timestamp));
    delete from ZMIANY_ODCZYTOW where ID = :numer - %1;
    x = rdb$set_context('USER_TRANSACTION', 'ZO' || nr, null);
    nr = substring(v from 49);
  end
  v = rdb$get_context('USER_TRANSACTION', 'ZO*');
  if (v is not null) then
  begin
    numer = gen_id(GEN_ZMIANY_ODCZYTOW, 1);
    insert into ZMIANY_ODCZYTOW (ID, NR_CZUJNIKA, CZAS_OD, CZAS_DO)
      values (:numer, null, cast(left(:v, 24) as timestamp), cast(substring(:v from 25 for 24) as timestamp));
    delete from ZMIANY_ODCZYTOW where ID = :numer - %1;
    x = rdb$set_context('USER_TRANSACTION', 'ZO*', null);
  end
  x = rdb$set_context('USER_TRANSACTION', 'ZO', null);
end)")
        .arg(ZachowaneZmiany);
}
}  // namespace

void UtworzDziennik(PolaczenieBazy& baza) {
    baza.wykonajBezposrednio(Jesli("select 1 from rdb$generators where rdb$generator_name = 'GEN_ZMIANY_ODCZYTOW'",
                                   QStringLiteral("create sequence GEN_ZMIANY_ODCZYTOW")));
    baza.wykonajBezposrednio(Jesli("select 1 from rdb$relations where rdb$relation_name = 'ZMIANY_ODCZYTOW'",
                                   QStringLiteral("create table ZMIANY_ODCZYTOW (ID BIGINT NOT NULL, NR_CZUJNIKA INTEGER, "
                                                  "CZAS_OD TIMESTAMP NOT NULL, CZAS_DO TIMESTAMP NOT NULL, "
                                                  "CONSTRAINT PK_ZMIANY_ODCZYTOW PRIMARY KEY (ID))")));
    // A reader asks for its sensor's rows (and those for every sensor) above a number.
    baza.wykonajBezposrednio(Jesli("select 1 from rdb$indices where rdb$index_name = 'ZMIANY_ODCZYTOW_CZUJNIK'",
                                   QStringLiteral("create index ZMIANY_ODCZYTOW_CZUJNIK on ZMIANY_ODCZYTOW (NR_CZUJNIKA, ID)")));
    baza.wykonajBezposrednio(QStringLiteral("create or alter trigger ODCZYTY_ZMIANY_NOWE for ODCZYTY active after insert or update "
                                            "position 0 ") +
                             CialoWiersza("NEW", ""));
    // An update that keeps the sensor and the time is noted by the trigger above alone.
    baza.wykonajBezposrednio(QStringLiteral("create or alter trigger ODCZYTY_ZMIANY_DAWNE for ODCZYTY active after update or delete "
                                            "position 0 ") +
                             CialoWiersza("OLD", "if (updating and new.NR_CZUJNIKA = old.NR_CZUJNIKA and "
                                                 "new.CZAS_ODCZYTU = old.CZAS_ODCZYTU) then exit;"));
    baza.wykonajBezposrednio(QStringLiteral("create or alter trigger ZMIANY_ODCZYTOW_ZAPIS active on transaction commit position 0 ") +
                             CialoZatwierdzenia());
}

Obserwator::Obserwator(int nrCzujnika) : nr_(nrCzujnika) {}

Obserwator::~Obserwator() = default;

Obserwator::Wynik Obserwator::sprawdz(TransakcjaBazy& transakcja) {
    Wynik w;
    try {
        if (!licznik_ || &licznik_->transakcja() != &transakcja) {
            licznik_ = std::make_unique<ZapytanieBazy>(transakcja, QStringLiteral("select gen_id(GEN_ZMIANY_ODCZYTOW, 0) from rdb$database"));
            wiersze_ = std::make_unique<ZapytanieBazy>(
                transakcja, QStringLiteral("select ID, datediff(millisecond from timestamp '1970-01-01 00:00' to CZAS_OD), "
                                           "datediff(millisecond from timestamp '1970-01-01 00:00' to CZAS_DO) from ZMIANY_ODCZYTOW "
                                           "where (NR_CZUJNIKA = :nr or NR_CZUJNIKA is null) and ID > :od order by ID"));
        }
        // The sequence first: a transaction that takes a number at or below it and has not ended by
        // the select below is still asked for next time.
        licznik_->zamknij();
        licznik_->otworz();
        const qint64 teraz = licznik_->pole(0).toLongLong();
        licznik_->zamknij();
        if (!pierwszy_ && teraz - znacznik_ > ZachowaneZmiany - Zapas) w.wszystko = true;
        wiersze_->zamknij();
        wiersze_->ustawParametr(QStringLiteral("nr"), nr_);
        wiersze_->ustawParametr(QStringLiteral("od"), (pierwszy_ ? teraz : znacznik_) - Zapas);
        for (wiersze_->otworz(); !wiersze_->eof(); wiersze_->nastepny()) {
            const qint64 id = wiersze_->pole(0).toLongLong();
            if (widziane_.contains(id)) continue;
            widziane_.insert(id);
            if (!pierwszy_) w.zmiany.append({wiersze_->pole(1).toLongLong(), wiersze_->pole(2).toLongLong()});
        }
        wiersze_->zamknij();
        // Numbers at or below the next look's lower end are never asked again.
        widziane_.removeIf([&](qint64 id) { return id <= teraz - Zapas; });
        znacznik_ = teraz;
        pierwszy_ = false;
    } catch (const BladBazy&) {
        w.wszystko = true;
        w.zmiany.clear();
    }
    return w;
}

}  // namespace ZmianyOdczytow
