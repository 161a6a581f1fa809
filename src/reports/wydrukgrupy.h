#pragma once
// The jobs made from the group readings table: the "Wykaz rejestracji" printout (A4 pages with the
// header, the period, a legend of the channels, up to 16 value columns and a summary of every
// channel), the tab-separated text export and the XML export with the channels' thresholds.
//
// Both exports are Windows-1250 with CR LF line ends. The XML export escapes the markup characters
// and writes characters that Windows-1250 lacks as character references, so every name gives a file
// that XML readers accept.

#include "tabelagrupy.h"
#include "wydrukpasmowy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class TFwydrukGrupy {
public:
    TabelaGrupy RxMemoryData1;
    QString FnapisDaty;
    QString FDodOpis;
    QString FNazwaPliku;
    QString nazwaProjektu;
    // The first paragraph block of the stored print header (plain text), read when the printout is made.
    QString naglowek;

    // Fills the table on a read-only transaction of its own, rolled back afterwards.
    bool WypelnijDanymi(const SkladRaportu& sklad, const QDateTime& od, const QDateTime& do_, int tryb, int krok);

    // The text export to FNazwaPliku; false with the system's reason in powod when it was not written whole.
    bool EksportujAll(QString* powod = nullptr);
    // Asks the target (*.xml) and writes the XML export, then "OK"; false when cancelled or not written.
    bool EksportujXML();

    QByteArray TekstEksportu() const;
    QByteArray XmlEksportu() const;
    // The printout's pages.
    WydrukPasmowy Wydruk() const;

    // The summary column texts of the printout (one line per visible channel).
    QString zmiennaWydruku(const QString& nazwa) const;
};

// "Wykaz rejestracji w okresie    " + from + "  -  " + to.
QString NapisOkresu(const QDateTime& od, const QDateTime& do_);

// The jobs of a group (or of sensors given by number). The name is not used by the jobs.
void DrukujRaport(const SkladRaportu& sklad, int tryb, int krok, const QString& nazwa, const QString& opis,
                  const QDateTime& od, const QDateTime& do_);
// Fills and writes the text export to plik. 1 written, 0 the fill was cancelled, -1 the file could not
// be written (the reason in powod).
int EksportujGrupeDoPliku(const SkladRaportu& sklad, int tryb, int krok, const QString& plik, const QString& nazwa,
                          const QString& opis, const QDateTime& od, const QDateTime& do_, QString* powod = nullptr);
void EksportujXMLWybranych(const SkladRaportu& sklad, int tryb, int krok, const QString& nazwa, const QString& opis,
                           const QDateTime& od, const QDateTime& do_);

// Not a cycle between libraries: the entry stands for the screen, where the tests read the pages.
namespace UslugiRaportow {
// Shows a made printout: the print preview (print, PDF). Tests replace it to read the pages.
extern std::function<void(const WydrukPasmowy& wydruk)> PokazPodglad;
}  // namespace UslugiRaportow
