#pragma once
// The rows of UZYTKOWNICY as the user administration program keeps them, over its own connection:
// the list, the check of a login name, adding, changing and deleting a user. Passwords are stored
// as the login window checks them (HaslaUzytkownikow); a stored value is never handed out for
// showing, and a user saved without a new password keeps the value stored before.

#include <QString>
#include <QVector>
#include <optional>

class PolaczenieBazy;
class ZapytanieBazy;

struct WierszUzytkownika {
    int nr = 0;
    QString imie;
    QString nazwisko;
    QString nazwa;  // login name
    int typ = 0;
    int prawa = 0;
};

// The column NAZWA holds this many characters.
inline constexpr int NajdluzszaNazwaLogowania = 20;

// Roles in the order of the role list; -1 is none chosen.
inline constexpr int TypOperator = 0;
inline constexpr int TypAdministrator = 1;
inline constexpr int TypSerwis = 2;
inline constexpr int TypAdministratorZaawansowany = 3;

class RejestrUzytkownikow {
public:
    explicit RejestrUzytkownikow(PolaczenieBazy& baza);
    ~RejestrUzytkownikow();

    // Every row in the table's order. Throws BladBazy.
    QVector<WierszUzytkownika> wczytaj();
    // Whether a user other than `nr` has this login name (compared as typed). Throws BladBazy.
    bool nazwaZajeta(int nr, const QString& nazwa);

    // Stores the user numbered `nr`, or a new one when `nr` is -1 (the largest number plus one).
    // `noweHaslo` set: the password given (an empty one stays empty, as the login window treats it);
    // unset: an existing user keeps his stored password, a new one gets none. A role below 0 is
    // stored as the role with the fewest rights. Returns the number stored, 0 when the write failed.
    int zapisz(int nr, WierszUzytkownika dane, const std::optional<QString>& noweHaslo);
    // Deletes the user numbered `nr` (only above 0). False when the write failed.
    bool usun(int nr);

private:
    PolaczenieBazy& baza_;
};
