#pragma once
// The configuration backup: every row of the tables that make up a workstation's configuration,
// written to "data/lastGoodConfiguration.txt" as an ini-style text (CR LF), and restored into a
// database by updating the rows that exist and inserting the others. The text is Windows-1250 while
// every character has a byte there; a configuration holding others (Cyrillic, "€" beside "№") is
// written in UTF-8 behind a first line "; UTF-8", which ini readers pass over as a comment.
//
// Section "opcje" lists the tables ("ileTabel", then "NAZWA"i, "ilosc"i, "ile_klucz"i); each row is a
// section named after its table and its number from 1 ("CZUJNIKI1"), one NAME=value line per column.
// Values are written in the regional formats of the system (decimal separator, short date and long
// time) and read back in either decimal separator; NULL is empty text; every line break of a value
// becomes "##".
//
// User passwords: a stored hash is written as it is, a password still kept as typed is scrambled. A
// restore takes a value that parses as a hash as it is and unscrambles the rest, so files of either
// kind restore; a user row without its password line keeps the stored password, or gets one that no
// password matches when the row is new, so a restore never opens an account with an empty password.
//
// The backup is written to a temporary file and renamed on success, readable by the owner only (it
// holds secrets). Only tables of the fixed list are restored; their columns come from the live table,
// every value is bound, and each table is restored in a transaction of its own, so a rejected row
// leaves that table as it was.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

class PolaczenieBazy;
class SekcjeKopii;

class TKopiaKonfiguracji {
public:
    struct Tabela {
        QString nazwa;
        int klucze;  // leading columns that identify a row
    };
    static const QVector<Tabela>& ListaTabel();
    // "data/lastGoodConfiguration.txt" in the program folder.
    static QString SciezkaPliku();

    explicit TKopiaKonfiguracji(PolaczenieBazy& baza);

    // Table, row and row count after every row.
    std::function<void(const QString& tabela, int wiersz, int ilosc)> postep;
    // Called before and after a restore: the program holds polling meanwhile.
    std::function<void()> przedPrzywroceniem;
    std::function<void()> poPrzywroceniu;

    // Rebuilds the file. Throws std::runtime_error (BladBazy for a database error; otherwise a text
    // naming the file and the system's reason); the previous file then stays as it was.
    void ZapiszKonfiguracje();
    // Restores every listed table of the file; a table that fails is rolled back and the next one
    // goes on. Returns the names of the tables that failed. Throws std::runtime_error, before anything
    // is changed, when the file cannot be read, is empty or lists no table.
    QStringList PrzywrocKonfiguracje();

    // Every line break (CR LF, CR or LF) becomes "##", and back (each "##" becomes CR LF).
    static QString ZamienKonceLinii(const QString& tekst);
    static QString PrzywrocKonceLinii(const QString& tekst);

    // The regional texts of numbers and date-times, and their reading (either decimal separator).
    static QString TekstLiczby(double x);
    static QString TekstCzasu(const QDateTime& chwila);
    static double LiczbaZTekstu(const QString& tekst, bool* ok);
    static QDateTime CzasZTekstu(const QString& tekst);

private:
    enum class Typ { Calkowita, Liczba, Czas, Memo, Tekst };
    struct Kolumna {
        QString nazwa;
        Typ typ;
    };
    QVector<Kolumna> kolumny(const QString& tabela);
    QString tekstWartosci(const Kolumna& k, const QVariant& v) const;
    QVariant wartoscParametru(const Kolumna& k, const QString& tekst) const;
    void przywrocTabele(const QString& tabela, int ilosc, int klucze, const SekcjeKopii& plik);

    PolaczenieBazy& baza_;
};
