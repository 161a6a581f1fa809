#pragma once
// Writes of the running program that nobody asked for and nobody waits for: the status bookkeeping in
// the settings file, the SMS queue, the panel's acknowledgements. Their writer goes on in memory when
// the file cannot be written (a full disk), so a failure is said where it will be seen, and only once
// however often the writer tries: one line in the system log at the first failure, one at the first
// write that succeeds again (with the failure's length), and one entry in the notification panel
// while the failure lasts. A writer keeps one of these per file.
//
// The panel may come later than the first write (the queue is read before the panel is made): a
// failure that still lasts then shows as soon as the panel is given. GUI thread; the times come from
// the program's clock (zegar.h).

#include <QDateTime>
#include <QString>

class SygnalizacjaAlarmow;

// Entry types of the panel for failures of the running program's own stores: its unattended writes,
// the readings the database refuses, and the files set aside at the start (30-33 and 50 are
// NadzorDoreczen's, 38 NadzorNadawcy's).
namespace WpisyAwarii {
inline constexpr int ZapisStatusu = 34;
inline constexpr int ZapisKolejkiSMS = 35;
inline constexpr int ZapisPotwierdzen = 36;
inline constexpr int ZapisOdczytow = 37;
// E-mail tasks kept in memory because their files cannot be written (KolejkaZadanEmail).
inline constexpr int ZapisZadanEmail = 39;
// A file set aside or found unreadable at the start (and the notices about it), one entry each from
// this type on, kept until acknowledged.
inline constexpr int PlikOdlozony = 40;
inline constexpr int PlikowOdlozonych = 10;
// "naprawa.ini" cannot be read (the maintenance's day marks), or could not be written at a close the
// program made by itself; kept while that lasts.
inline constexpr int PlikNaprawy = 58;
// An automatic CSV report whose file cannot be written, while that lasts (autoraportcsv.h).
inline constexpr int RaportCSV = 59;
// A general recipient list that cannot be read, while it lasts (listyodbiorcow.h).
inline constexpr int ListaEmailNieczytelna = 54;
inline constexpr int ListaSMSNieczytelna = 55;

// Every file set aside so far (PlikiOdlozone) gets its entry, to be acknowledged; the notices go.
void PokazOdlozone(SygnalizacjaAlarmow& panel);
// The acknowledgement of an entry of a file set aside: the entry goes. False for any other type.
bool Potwierdz(SygnalizacjaAlarmow& panel, int typ);
}  // namespace WpisyAwarii

class AwariaZapisu {
public:
    // zrodlo starts the log lines ("Kolejka SMS"); typWpisu is the panel entry's type.
    AwariaZapisu(QString zrodlo, int typWpisu);

    void ustawPanel(SygnalizacjaAlarmow* panel);
    // The outcome of one write of the file sciezka; powod is the system's reason of a failure.
    void wynik(bool udany, const QString& sciezka, const QString& powod = QString());
    bool trwa() const { return poczatek_.isValid(); }

private:
    void pokaz();

    QString zrodlo_;
    int typ_;
    SygnalizacjaAlarmow* panel_ = nullptr;
    QDateTime poczatek_;
    QString plik_, powod_;
};
