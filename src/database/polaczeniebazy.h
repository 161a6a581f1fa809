#pragma once
// Access to the Firebird databases of the system: a connection opened by its connection string, the
// browse transaction (read committed, record versions, no wait, read only) and the edit transaction
// (the server's default: snapshot, wait, read-write, with a wait for a lock bounded by the bound of a
// call, strazwywolan.h), and statements with named parameters.
//
// The layer talks to the Firebird client library directly. Qt's Firebird driver cannot pass
// transaction parameters (it always starts the default transaction), forces the UTF8 connection
// character set, has no named parameters of its own and no way to run one prepared statement in
// several transactions; all of these are needed here.
//
// Connection strings: "embedded:<path>" (prefix in any case) opens the file in this process with the
// embedded engine; anything else ("localhost:<path>", "server/3051:<path>", "server:<alias>") goes to
// the client library as it stands. Every connection uses the user "sysdba", the administrator
// password of the settings and the character set UNICODE_FSS.
//
// The embedded engine runs as SuperClassic, where every attachment has a page cache of its own, 256
// pages by default. Filling a database of readings keeps the current leaf of each sensor in both
// indexes of ODCZYTY in use; 256 pages cannot hold them, so they are evicted and written again at
// every turn, each write waiting for the disk (forced writes). An embedded attachment therefore asks
// for StronyPamieciPodrecznej pages (bench/database measures the sizes). It is asked per attachment
// rather than in the root's firebird.conf: processes of different versions share that file, and the
// engine reads it once per process, so its value would depend on which process wrote it last. A
// network client leaves the cache to its server's configuration; a size stored in the database
// header (gfix -buffers) still wins over both.

#include <QAnyStringView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class ZapytanieBazy;
class PolaczenieBazy;
struct StanWywolan;
namespace StrazWywolan {
class SprawdzenieSerwera;
}
class TransakcjaBazy;

// Work a transaction does as its last statements before its commit, given by the code that made its
// changes (the log of changed readings, zmianyodczytow.h): run by commit, dropped by a roll-back.
class PrzedZatwierdzeniem {
public:
    virtual ~PrzedZatwierdzeniem() = default;
    // In the transaction, just before its commit. Must not throw: the commit goes on whatever it did.
    virtual void zatwierdzanie(TransakcjaBazy& t) noexcept = 0;
    // After the commit succeeded, the transaction ended. Must not throw.
    virtual void zatwierdzono(TransakcjaBazy& t) noexcept = 0;
    // The transaction was rolled back: what was gathered for it goes.
    virtual void wycofano() noexcept = 0;
};

// Pages of the page cache of each embedded attachment: with the shipped page size of 16 KiB, 32 MiB
// per attachment at most, taken as pages are read.
inline constexpr int StronyPamieciPodrecznej = 2048;

// A failed call of the database client, with the server's message.
class BladBazy : public std::runtime_error {
public:
    BladBazy(const QString& komunikat, long kodGds = 0, int kodSql = 0, bool utrataPolaczenia = false);
    QString komunikat() const { return komunikat_; }
    long kodGds() const { return kodGds_; }  // first Firebird error code of the status vector
    int kodSql() const { return kodSql_; }
    // The call failed because the attachment is gone (network, server or database shut down).
    bool utrataPolaczenia() const { return utrataPolaczenia_; }

private:
    QString komunikat_;
    long kodGds_;
    int kodSql_;
    bool utrataPolaczenia_;
};

class TransakcjaBazy {
public:
    // ZapisBezCzekania: read committed, no wait, read-write; for upkeep that gives way at once to a
    // row another transaction holds rather than wait for it.
    enum class Rodzaj { Przegladanie, Edycja, ZapisBezCzekania };

    TransakcjaBazy(PolaczenieBazy& polaczenie, Rodzaj rodzaj);
    ~TransakcjaBazy();
    TransakcjaBazy(const TransakcjaBazy&) = delete;
    TransakcjaBazy& operator=(const TransakcjaBazy&) = delete;

    Rodzaj rodzaj() const { return rodzaj_; }
    PolaczenieBazy& polaczenie() const { return polaczenie_; }
    bool aktywna() const;
    // Each throws BladBazy on failure; commit and rollback of an inactive transaction do nothing.
    void start();
    void commit();
    void rollback();
    // The rollback of the clean-up after an error: a failure of its own is passed over (the
    // transaction ends for this side all the same), the first error is the one to report.
    void wycofajPoBledzie();
    // The client handle (isc_tr_handle*), for code that calls the client library itself.
    void* uchwyt();
    // A statement of this transaction has its cursor open (someone still reads through it).
    bool maOtwarteZapytania() const;
    // The work run before each commit of this transaction; null until set. The transaction owns it.
    PrzedZatwierdzeniem* dodatek() const { return dodatek_.get(); }
    void ustawDodatek(std::unique_ptr<PrzedZatwierdzeniem> d);

private:
    friend class ZapytanieBazy;
    friend class PolaczenieBazy;
    void zakonczono();
    PolaczenieBazy& polaczenie_;
    Rodzaj rodzaj_;
    unsigned int uchwyt_ = 0;
    std::vector<ZapytanieBazy*> zapytania_;
    std::unique_ptr<PrzedZatwierdzeniem> dodatek_;
};

class PolaczenieBazy {
public:
    PolaczenieBazy();
    ~PolaczenieBazy();
    PolaczenieBazy(const PolaczenieBazy&) = delete;
    PolaczenieBazy& operator=(const PolaczenieBazy&) = delete;

    // Closes an open connection first. Throws BladBazy when the database cannot be opened.
    void otworz(const QString& polaczenie);
    // Commits every active transaction (a failing commit is ignored) and closes the connection. On a
    // lost attachment the transactions and statements are let go as well, and the connection is
    // closed for this side whatever the server answers: nothing is committed on a connection known
    // lost (a server that is gone cannot be asked to), its transactions are rolled back, and on a
    // server connection those calls and the detach run in the client alone.
    void zamknij();
    // A connection handle exists; it may still belong to an attachment that is gone.
    bool otwarte() const { return uchwyt_ != 0; }
    // A call failed with a code of a lost attachment (network error, server or database shut down,
    // connection killed), or the guard cancelled a call whose server did not answer (strazwywolan.h).
    // A server connection known lost is dropped on the client side at once, so no later call on it
    // waits for the server. Cleared when the connection is closed or opened again.
    bool utracone() const { return utracone_; }
    // Counts the connection lost without asking its server (one known silent): a server connection is
    // dropped on the client side, so that its roll-back and close never wait.
    void porzuc() { oznaczUtrate(false); }
    // The engine's words of the call that found the connection lost; empty when none did.
    QString tekstUtraty() const { return tekstUtraty_; }
    // The connection goes to a server (not the embedded engine): its calls are watched.
    bool zdalne() const { return stan_ != nullptr; }
    // Open and usable: asks the server for the attachment's id (one short round trip), which also
    // marks the connection lost when the attachment is gone.
    bool sprawdzPolaczenie();
    QString nazwa() const { return nazwa_; }

    TransakcjaBazy& przegladanie() { return *przegladanie_; }
    TransakcjaBazy& edycja() { return *edycja_; }

    // Runs one statement without parameters in its own transaction of the server's default kind and
    // commits it (schema scripts). Throws BladBazy.
    void wykonajBezposrednio(const QString& sql);

    // The client handle (isc_db_handle*), for code that calls the client library itself.
    void* uchwyt() { return &uchwyt_; }

    // Marks one call of the client library on this connection for the guard of remote calls while it
    // runs. For code that calls the client library itself; does nothing on an embedded connection.
    class Wywolanie {
    public:
        explicit Wywolanie(PolaczenieBazy& polaczenie);
        ~Wywolanie();
        Wywolanie(const Wywolanie&) = delete;
        Wywolanie& operator=(const Wywolanie&) = delete;

    private:
        StanWywolan* stan_;
    };
    // Throws BladBazy for a failed call of the client library on this connection (status: its
    // ISC_STATUS vector), marking the connection lost as the layer's own calls do.
    void sprawdzStatus(const void* status);

    // Called from another thread while this connection's thread waits in a statement: the engine ends
    // that statement with an error ("operation was cancelled"), so its caller rolls back and returns.
    // Does nothing when no statement runs.
    void przerwij();

    // Creates a new database file with the default character set UNICODE_FSS and leaves this
    // connection open on it. Throws BladBazy (also when the file exists).
    void utworzBaze(const QString& polaczenie);

    // The words of an error this layer raised as a lost connection (of any connection of the
    // process, among the latest few), for code that was handed only the words.
    static bool tekstUtratyPolaczenia(const QString& tekst);

    // A fresh attach to the server of a connection string with the parameters and the login time-out
    // of this layer's attaches, on a thread of its own (StrazWywolan::SprawdzenieSerwera). Null for the
    // embedded engine.
    static std::unique_ptr<StrazWywolan::SprawdzenieSerwera> sprawdzSerwer(const QString& polaczenie);

    // What the client library gets for a connection string: the bare path for the embedded prefix.
    static QString sciezkaKlienta(const QString& polaczenie);
    // The administrator password: "ustawienia.ini", section "Baza", key "HasloSYSDBA" (scrambled as
    // the other stored passwords), default the system's one. Never logged or shown.
    static QString hasloAdministratora();

    // Once a database has been attached, the client library catches SIGINT and SIGTERM itself and
    // shuts every connection of the process down, leaving the program running without a database. A
    // program that ends in order on those signals calls this before its first connection: the
    // library then declines a shutdown asked by a signal (its handler still chains to the one it
    // found installed). Throws BladBazy.
    static void bezZamykaniaNaSygnal();

private:
    friend class TransakcjaBazy;
    friend class ZapytanieBazy;
    friend class StatusKlienta;
    // czasLogowania: the connect time-out in seconds, 0 for none.
    static QByteArray parametryPolaczenia(bool nowaBaza, bool wbudowany, int czasLogowania);
    // Attaches to an existing database or creates a new one, leaving this connection open on it.
    void dolacz(const QString& polaczenie, bool nowaBaza);
    // Marks the connection lost; a server connection is dropped on the client side. zWywolania: a call
    // of this connection met the loss, and the outage of its server began with that call.
    void oznaczUtrate(bool zWywolania = true);

    unsigned int uchwyt_ = 0;
    bool utracone_ = false;
    bool porzucone_ = false;  // dropped on the client side: every call on it is local
    QString tekstUtraty_;
    int sekundyCzekaniaNaBlokade_ = 20;  // the edit transactions' lock time-out: the bound of a call
    std::shared_ptr<StanWywolan> stan_;  // a server connection: the guard's view of its calls
    QString nazwa_;
    std::unique_ptr<TransakcjaBazy> przegladanie_;
    std::unique_ptr<TransakcjaBazy> edycja_;
};

// A statement with named parameters (":name", names compared without case) bound to one transaction.
// The text is prepared once and reused until it changes; a select is opened as a forward cursor whose
// current row is read by field name (without case). Every call that talks to the server throws
// BladBazy on failure.
class ZapytanieBazy {
public:
    explicit ZapytanieBazy(TransakcjaBazy& transakcja, const QString& sql = QString());
    ~ZapytanieBazy();
    ZapytanieBazy(const ZapytanieBazy&) = delete;
    ZapytanieBazy& operator=(const ZapytanieBazy&) = delete;

    TransakcjaBazy& transakcja() const { return *transakcja_; }
    void ustawTransakcje(TransakcjaBazy& transakcja);

    // Replaces the text: closes the cursor, forgets the prepared statement and the parameter values.
    void ustawSql(const QString& sql);
    QString sql() const { return sql_; }
    // Parameter names in their first order of appearance, in upper case.
    QStringList parametry() const;

    // Sets a parameter by name (case ignored); a null QVariant stores NULL. Throws BladBazy for a
    // name the text does not have. Values are kept until the text changes.
    void ustawParametr(QAnyStringView nazwa, const QVariant& wartosc);

    // Prepares the text (starting the transaction when it is not active). Called by otworz and
    // wykonaj when needed.
    void przygotuj();
    bool przygotowane() const;
    // Opens a select and reads its first row.
    void otworz();
    // Executes a statement that returns no cursor (insert, update, delete, DDL).
    void wykonaj();
    // Closes an open cursor; the prepared statement stays.
    void zamknij();
    bool otwarte() const { return otwarty_; }
    bool eof() const { return eof_; }
    void nastepny();

    int liczbaPol() const;
    QString nazwaPola(int i) const;
    bool maPole(QAnyStringView nazwa) const;
    // Value of the current row; null QVariant for NULL. Throws BladBazy for an unknown field or when
    // no row is current. A column is made a value when it is first read (a blob with its row).
    QVariant pole(QAnyStringView nazwa) const;
    QVariant pole(int i) const;
    // A timestamp field's date and time as stored, in no time zone (Qt::UTC), for showing it and for
    // the charts' wall-clock axis: fields in the hour the clock skips in spring stay as they stand,
    // where pole() gives the local time past that hour. Null for NULL. Throws BladBazy as pole() does,
    // and for a field of another type.
    QDateTime polaCzasu(QAnyStringView nazwa) const;
    QDateTime polaCzasu(int i) const;
    // Rows changed by the last executed statement.
    int zmienioneWiersze();
    // The server's access plan of the prepared statement (for checking which index a query uses).
    QString plan();

private:
    friend class TransakcjaBazy;
    friend class PolaczenieBazy;
    struct Dane;
    void zwolnij();
    void pobierz();
    void transakcjaZakonczona();
    void zbudujParametry();
    // Closes a cursor left open, prepares the text, starts the transaction and binds the parameters.
    void przedWykonaniem();
    // Executes the prepared statement (zWyjsciem: its one row into the output); throws BladBazy.
    void wykonajPrzygotowane(bool zWyjsciem);
    // The executed select's cursor, on its first row.
    void otworzKursor();

    TransakcjaBazy* transakcja_;
    QString sql_;
    QString sqlSerwera_;             // text with "?" in place of the names
    QStringList nazwyWKolejnosci_;  // one entry per "?" (upper case)
    std::unique_ptr<Dane> d_;
    bool otwarty_ = false;
    bool eof_ = true;
};

// Runs one write in its own transaction: starts the transaction when it is not active, executes,
// commits. Any error rolls the transaction back and gives false; nothing is shown or thrown.
// WykonajZapis that also reports the error it swallowed.
bool WykonajZapisZBledem(ZapytanieBazy& q, std::unique_ptr<BladBazy>& blad);
bool WykonajZapis(ZapytanieBazy& q);

// Several statements as one change on one transaction: it starts unless active; zatwierdz commits.
// Leaving the scope without zatwierdz (a statement threw BladBazy) rolls the change back; a failing
// roll-back is swallowed, so the caller sees the statement's error.
class ZmianyBazy {
public:
    explicit ZmianyBazy(TransakcjaBazy& t);
    ~ZmianyBazy();
    ZmianyBazy(const ZmianyBazy&) = delete;
    ZmianyBazy& operator=(const ZmianyBazy&) = delete;
    // Binds the parameters by name and executes; throws BladBazy on failure.
    void wykonaj(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry);
    void zatwierdz();

private:
    TransakcjaBazy& t_;
    bool zatwierdzone_ = false;
};
