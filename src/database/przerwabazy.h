#pragma once
// A timer's work that the database refuses while it is out of reach (a stopped server, a file shut
// down, a lost connection): the first refusal of an outage writes one line to the system log, the
// repeats that follow every tick write nothing, and the first tick the database answers again writes
// one line with the outage's length. Each timer that logs what the database refuses keeps one of
// these, so an outage leaves at most two lines of each, however long it lasts.
//
// The first line names the server (or the database file of the embedded engine), gives the engine's
// own words, with a hint where those words send a reader astray, and the outage's start. That start,
// from which the second line's length runs, is the moment the outage began as the guard of remote
// calls knows it (strazwywolan.h): the start of the call that met the lost server, not the later
// moment this timer heard of it; without such knowledge (the embedded engine) it is the first
// refusal. GUI thread; the times come from the program's clock (zegar.h).

#include <QDateTime>
#include <QString>

class PrzerwaBazy {
public:
    // zrodlo: what the timer does ("Czas serwera"), which starts the return's line; naglowek: what
    // starts the outage's first line, by default "<zrodlo>: brak połączenia z bazą danych".
    explicit PrzerwaBazy(QString zrodlo, QString naglowek = QString());

    // The database refused: the first refusal of an outage is logged; true when this one was.
    bool odmowa(const QString& tekstSilnika);
    // The database answered: an outage that was logged ends with its line.
    void odpowiedz();
    bool trwa() const { return poczatek_.isValid(); }

    // The first line's text, without the date: "<naglowek>: <engine's words>[ (<hint>)] (<server>)",
    // the engine's words of several lines on one, and "; od hh:mm:ss" (with the date when it is not
    // today's) when `od` is given. The hint says that the connection to the server was lost when the
    // words are those of a lost connection or the main connection is known lost, and that a refused
    // login is no password error.
    QString liniaPoczatku(const QString& tekstSilnika, const QDateTime& od = QDateTime()) const;
    // "<zrodlo>: Połączenie z bazą danych przywrócone po <length>".
    QString liniaKonca(qint64 sekundy) const;

private:
    QString zrodlo_;
    QString naglowek_;
    QDateTime poczatek_;
};

// When the outage of the program's database (Wspolne::NazwaBazy) began, as the guard of remote calls
// knows it, on the program's clock; `teraz` when it knows of none.
QDateTime PoczatekPrzerwyBazy(const QDateTime& teraz);
// The engine's words with a hint where they mislead: a refused attach to a stopped server reads
// "Error occurred during login", which points to passwords.
QString TekstBleduZPodpowiedzia(const QString& tekstSilnika);
// What an outage line of a server connection adds to the engine's words when the connection was lost.
QString UwagaUtratyPolaczenia();
// Where the connection string leads: "serwer <host>, baza <path>", or "baza <path>" for the embedded
// engine; empty for an empty string.
QString OpisSerweraBazy(const QString& nazwaBazy);
// An outage's length in words: "45 s", "3 min 5 s", "2 h 0 min".
QString DlugoscPrzerwy(qint64 sekundy);
