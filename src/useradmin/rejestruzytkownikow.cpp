/*
 * Reads and writes the user rows with parameterised SQL, reading through the connection's
 * przegladanie() and writing through edycja(). Loading and the name check let BladBazy out to the
 * caller, while zapisz and usun turn it into 0 or false. A password passes through zapisywaneHaslo
 * on its way to the table, and wczytaj does not copy the HASLO column into its rows.
 */
#include "rejestruzytkownikow.h"

#include "haslauzytkownikow.h"
#include "numeracja.h"
#include "polaczeniebazy.h"

namespace {
const QString sqlLista = QStringLiteral("select * from uzytkownicy");
// Leaves out the row of the user being edited: for user 7 his own unchanged name counts 0, the
// same name at user 8 counts 1.
const QString sqlCzyJest =
    QStringLiteral("select count(*) as ilosc from uzytkownicy where nr_uzytkownika<>:NR\n and nazwa = :NAZWA");
const QString sqlDodaj = QStringLiteral(
    "insert into uzytkownicy\n( PRAWA,  NR_UZYTKOWNIKA, IMIE, NAZWISKO, NAZWA, HASLO, TYP)\nvalues\n"
    "(  :PRAWA, :NR_UZYTKOWNIKA, :IMIE, :NAZWISKO, :NAZWA, :HASLO, :TYP)");
// HASLO is absent here on purpose: an edit without a new password must not touch the stored one.
const QString sqlEdytuj = QStringLiteral(
    "update uzytkownicy\nset\nPRAWA = :PRAWA,\nIMIE = :IMIE,\nNAZWISKO = :NAZWISKO,\nNAZWA = :NAZWA,\n"
    "TYP = :TYP\nwhere\nNR_UZYTKOWNIKA = :NR_UZYTKOWNIKA");
const QString sqlEdytujHaslo = QStringLiteral(
    "update uzytkownicy\nset\nPRAWA = :PRAWA,\nIMIE = :IMIE,\nNAZWISKO = :NAZWISKO,\nNAZWA = :NAZWA,\n"
    "HASLO = :HASLO,\nTYP = :TYP\nwhere\nNR_UZYTKOWNIKA = :NR_UZYTKOWNIKA");
const QString sqlUsun = QStringLiteral("delete from uzytkownicy where\nNR_UZYTKOWNIKA = :NR_UZYTKOWNIKA");

// A password of nothing but spaces is stored as empty, not hashed; any other is hashed as typed,
// outer spaces included.
QString zapisywaneHaslo(const QString& haslo) {
    return haslo.trimmed().isEmpty() ? QString() : HaslaUzytkownikow::Skrot(haslo);
}
}  // namespace

RejestrUzytkownikow::RejestrUzytkownikow(PolaczenieBazy& baza) : baza_(baza) {}
RejestrUzytkownikow::~RejestrUzytkownikow() = default;

QVector<WierszUzytkownika> RejestrUzytkownikow::wczytaj() {
    QVector<WierszUzytkownika> wynik;
    ZapytanieBazy q(baza_.przegladanie(), sqlLista);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        WierszUzytkownika w;
        w.nr = q.pole(QStringLiteral("NR_UZYTKOWNIKA")).toInt();
        w.imie = q.pole(QStringLiteral("IMIE")).toString();
        w.nazwisko = q.pole(QStringLiteral("NAZWISKO")).toString();
        w.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
        // A NULL role becomes -1, none chosen, which keeps it apart from 0, the operator role.
        w.typ = q.pole(QStringLiteral("TYP")).isNull() ? -1 : q.pole(QStringLiteral("TYP")).toInt();
        w.prawa = q.pole(QStringLiteral("PRAWA")).toInt();
        wynik << w;
    }
    return wynik;
}

bool RejestrUzytkownikow::nazwaZajeta(int nr, const QString& nazwa) {
    ZapytanieBazy q(baza_.przegladanie(), sqlCzyJest);
    q.ustawParametr(QStringLiteral("NR"), nr);
    q.ustawParametr(QStringLiteral("NAZWA"), nazwa);
    q.otworz();
    return !q.eof() && q.pole(QStringLiteral("ilosc")).toInt() >= 1;
}

int RejestrUzytkownikow::zapisz(int nr, WierszUzytkownika dane, const std::optional<QString>& noweHaslo) {
    int numer = nr;
    try {
        // A new user never gets a deleted user's number: the event log would name him for the other's
        // actions.
        if (nr == -1) numer = NowyNumer(baza_, Numeracja::Uzytkownicy);
        // The insert names :HASLO, so a new user needs a value bound even when no password was
        // given; value_or then supplies an empty one.
        const bool zHaslem = nr == -1 || noweHaslo.has_value();
        ZapytanieBazy q(baza_.edycja(), nr == -1 ? sqlDodaj : (zHaslem ? sqlEdytujHaslo : sqlEdytuj));
        // Only the lowest bit is stored: 3 becomes 1 and 2 becomes 0.
        q.ustawParametr(QStringLiteral("PRAWA"), dane.prawa & 1 ? 1 : 0);
        q.ustawParametr(QStringLiteral("NR_UZYTKOWNIKA"), numer);
        q.ustawParametr(QStringLiteral("IMIE"), dane.imie);
        q.ustawParametr(QStringLiteral("NAZWISKO"), dane.nazwisko);
        q.ustawParametr(QStringLiteral("NAZWA"), dane.nazwa);
        // Without a role the user would keep the rights of whoever was logged in before him.
        q.ustawParametr(QStringLiteral("TYP"), dane.typ < 0 ? TypOperator : dane.typ);
        if (zHaslem) q.ustawParametr(QStringLiteral("HASLO"), zapisywaneHaslo(noweHaslo.value_or(QString())));
        return WykonajZapis(q) ? numer : 0;
    } catch (const BladBazy&) {
        return 0;
    }
}

bool RejestrUzytkownikow::usun(int nr) {
    // Refused before the database is touched, since 0 and negative numbers do not stand for a
    // stored user here.
    if (nr <= 0) return false;
    try {
        ZapytanieBazy q(baza_.edycja(), sqlUsun);
        q.ustawParametr(QStringLiteral("NR_UZYTKOWNIKA"), nr);
        return WykonajZapis(q);
    } catch (const BladBazy&) {
        return false;
    }
}
