#pragma once
// E-mail task files: one message per file in the folder "EMAIL_SENDER" of the program folder, for the
// e-mail sender program. A file is written under a temporary name and then linked to its final name,
// which must not exist yet, so the sender never reads half a file and no file is overwritten. The
// folder and the files are readable by their owner only: they carry the scrambled (reversible)
// password of the mail account.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The maker's own mail account, the one the settings name when they name none: its server and login.
QString DomyslnySerwerPoczty();
QString DomyslnyUzytkownikPoczty();
// That account's password, used with it alone when no password is stored: the installation's
// "DomyslneHasloNadawcy" (ustawienia.ini) when the key is there, else the built-in one.
QString WbudowaneHasloNadawcy();
// Whether a password is the maker's: the built-in one or the installation's value in its place. Such a
// password stored with the settings or found in a task file counts as none.
bool JestHaslemProducenta(const QString& haslo);
bool JestKontemProducenta(const QString& serwer, const QString& uzytkownik);
// The password a server gets for a login: the maker's password only with the maker's own account.
QString HasloDlaSerwera(const QString& serwer, const QString& uzytkownik, const QString& haslo);

// The mail account a task is written with (the password in clear in memory; the file scrambles it).
struct KontoPoczty {
    QString SerwerPoczty;
    QString UserNadawcy;
    QString AdresNadawcy;
    QString HasloNadawcy;  // as stored: empty when none is set
    QString PortPoczty = QStringLiteral("25");
    bool jestSSL = false;

    // The password the server gets: the stored one; without one (or with the maker's password stored),
    // the maker's password when server and login are both the maker's defaults, and none (no login)
    // with any other server, such as a plant's own relay, which never sees the maker's password.
    QString hasloLogowania() const;
};

struct ZadanieEmail {
    QString host, username, usermail, password;  // password in clear after reading
    QString subject, to;
    int port = 25;
    bool ssl = false;
    int repeatcount = 2;
    QString zalacznik;
    QString body;
};

// The folder of the task files (created when missing, owner only).
QString FolderZadanEmail();

// Writes one task file. body: the lines of the body (each ended by CR LF, then one more CR LF), or
// nothing when absent. zalacznik: a file path for the attachment section, or empty. Returns the
// path written, or nothing with the reason in `blad` (no file is then left behind).
std::optional<QString> ZapiszZadanieEmail(const KontoPoczty& konto, const QString& adresat, const QString& temat,
                                          const QStringList* body, const QString& zalacznik = QString(),
                                          QString* blad = nullptr);

// Writes a task file of these bytes (TrescZadaniaEmail) as ZapiszZadanieEmail does: named by the moment
// of writing, stamped later than every task written before by this process.
std::optional<QString> ZapiszPlikZadaniaEmail(const QByteArray& tresc, QString* blad = nullptr);

// The task file's bytes (Windows-1250, CR LF); an invalid port gives nothing.
std::optional<QByteArray> TrescZadaniaEmail(const KontoPoczty& konto, const QString& adresat, const QString& temat,
                                            const QStringList* body, const QString& zalacznik);

// Reads a task file's bytes; nothing when "[task]", "host=" or "to=" is missing or the port is bad.
std::optional<ZadanieEmail> CzytajZadanieEmail(const QByteArray& bajty, QString* blad = nullptr);
