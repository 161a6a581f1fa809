/*
 * Builds the PSQL bodies of the triggers that log changed readings, and installs them. The row
 * triggers only gather time spans in the transaction's context variables; the commit trigger turns
 * those into rows of ZMIANY_ODCZYTOW. Both bodies must agree on the context's keys and on the
 * fixed offsets 1, 25 and 49 within a sensor's text.
 */
#include "wyzwalaczedziennika.h"

#include "polaczeniebazy.h"
#include <QString>

namespace WyzwalaczeDziennika {

// The sensors form a linked list. With an empty context, a reading of sensor 5 stores ZO5 = time,
// time, '' and ZO = '1;5'; sensor 7 then stores ZO7 = time, time, '5' and ZO = '2;7'. A later
// reading of sensor 5 only widens its span and leaves the link from position 49 as it is. Once 900
// sensors are noted, new ones share the single span of 'ZO*', while those noted before keep their
// own.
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

// Walks the list from the sensor named in 'ZO' until a link is empty: '2;7' gives 7, then 5, then
// the end. The shared span becomes a row with a null sensor number. Each insert also deletes the
// row whose ID is 200000 lower, so ID 200001 removes ID 1 and the log doesn't grow without limit.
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

// The table ZMIANY_ODCZYTOW and the generator GEN_ZMIANY_ODCZYTOW have to exist already, as none
// of these statements makes them.
void CofnijDoWersji36(PolaczenieBazy& baza) {
    baza.wykonajBezposrednio(QStringLiteral("create or alter trigger ODCZYTY_ZMIANY_NOWE for ODCZYTY active after insert or update "
                                            "position 0 ") +
                             CialoWiersza("NEW", ""));
    // An update that keeps sensor and time is skipped here, since the NEW trigger notes the same
    // reading. One that moves a reading from 10:00 to 12:00 needs both triggers, which together
    // give the span 10:00 to 12:00.
    baza.wykonajBezposrednio(QStringLiteral("create or alter trigger ODCZYTY_ZMIANY_DAWNE for ODCZYTY active after update or delete "
                                            "position 0 ") +
                             CialoWiersza("OLD", "if (updating and new.NR_CZUJNIKA = old.NR_CZUJNIKA and "
                                                 "new.CZAS_ODCZYTU = old.CZAS_ODCZYTU) then exit;"));
    baza.wykonajBezposrednio(QStringLiteral("create or alter trigger ZMIANY_ODCZYTOW_ZAPIS active on transaction commit position 0 ") +
                             CialoZatwierdzenia());
    baza.wykonajBezposrednio(QStringLiteral("update MY_STRINGS set VALUE_STR = '36' where VALUE_NAME = 'DB_VERSION'"));
}

}  // namespace WyzwalaczeDziennika
