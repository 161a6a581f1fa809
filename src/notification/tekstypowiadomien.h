#pragma once
// The words and layout of every alarm notification: the replaceable texts of "emailTranslate.ini",
// the alarm block of one measured channel, the subjects and bodies of the alarm e-mails to the
// general list and to a level's addresses, the end-of-alarm e-mail, the SMS keys and texts and the
// command to the alarm panel. Values, dates and times are written by the display format
// (formatwyswietlania.h); lines are broken with CR LF. The callers remove the Polish letters.

#include "formatwyswietlania.h"
#include "kodyalarmow.h"

#include <QDateTime>
#include <QString>
#include <memory>

class PlikIni;

class TekstyPowiadomien {
public:
    // Reads "emailTranslate.ini" from the program folder (a missing file gives the built-in texts).
    TekstyPowiadomien();
    ~TekstyPowiadomien();
    void wczytaj();

    // Text nr: key "T" + nr of section "Ustawienia", trimmed; the built-in text when the key is
    // missing or blank. Outside 1..21 the key's value or an empty text.
    QString podajTekstDoMaila(int nr) const;

    // The alarm block of one channel (1..7).
    QString DodajTekst(int kanal, int alarm, double prog, double pomiar, const QString& nazwa,
                       const QString& lokalizacja, const QDateTime& dataalarmu, const QString& adres) const;

    // The first notification's e-mail to the general list, at the moment `teraz`.
    QString tematMailaListy(const TDanePowiadomienia& p, const QDateTime& teraz) const;
    QString trescMailaListy(const TKodyAlarmow& k, const TDanePowiadomienia& p, const QDateTime& teraz) const;
    // The e-mail to a level's addresses: blocks dated with each alarm's start.
    QString tematMailaPoziomu(const TDanePowiadomienia& p, const QDateTime& teraz) const;
    QString trescMailaPoziomu(const TKodyAlarmow& k, const TDanePowiadomienia& p) const;
    // The end-of-alarm e-mail of one code, begun at `start`, ended with reading d.
    QString tematKoncaAlarmu(const TDanePowiadomienia& p, const QDateTime& teraz) const;
    QStringList trescKoncaAlarmu(int kod, const TDanePowiadomienia& p, const QDateTime& start, const QDateTime& teraz) const;

    // SMS: the key shared by the list and level messages, and their texts.
    static QString kluczSMS(const TKodyAlarmow& k, const TDanePowiadomienia& p);
    QString trescSMSListy(const TKodyAlarmow& k, const TDanePowiadomienia& p, const QDateTime& teraz) const;
    QString trescSMSPoziomu(const TKodyAlarmow& k, const TDanePowiadomienia& p, const QDateTime& teraz) const;
    // The alarm panel's command: the text, and for 1 s or more " m:ss".
    static QString komendaCentraliAlarmowej(const QString& tekst, int sekundy);

private:
    std::unique_ptr<PlikIni> ini_;
};

// The formats of the messages: the display format's texts.
namespace FormatPowiadomien {
inline QString liczba(double v) { return FormatWyswietlania::liczba(v, 1); }  // "%.1f"
inline QString calkowita(double v) { return QString::number(FormatWyswietlania::zaokraglona(v)); }  // "%d" rounded
inline QString data(const QDateTime& t) { return FormatWyswietlania::data(t.date()); }
inline QString czas(const QDateTime& t) { return FormatWyswietlania::czas(t.time()); }
inline QString dataCzas(const QDateTime& t) { return FormatWyswietlania::dataCzas(t); }
}  // namespace FormatPowiadomien
