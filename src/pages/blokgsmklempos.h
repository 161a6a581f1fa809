#pragma once
// The GSM block of Klempos and VIVO - VJ controllers (141 bytes) and their block of six SMS texts
// (245 bytes): decoding into the window's record and building the blocks the controller is sent.
//
// The report settings (bytes 123..128) lie inside phone slot 9 (bytes 117..128), so a ninth number
// cannot be kept: the builder refuses it instead of letting the settings overwrite it. It refuses as
// well a number that its 12-byte slot would not keep whole.

#include "rekordy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace BlokGSMKlempos {
inline constexpr int Rozmiar = 141;
inline constexpr int Wysylac = 2;
inline constexpr int Pin = 3, DlugoscPin = 4;
inline constexpr int Centrum = 7, DlugoscNumeru = 12;
inline constexpr int MaxSMS = 19;
inline constexpr int Telefony = 21, IleTelefonow = 10;
inline constexpr int TrybPowiadomien = 123, GodzinaWyslania = 124, PoczatekZakresu = 125, KoniecZakresu = 126,
                     CoIleGodzin = 127, PowerOffInfo = 128;
// The phone slot (1..10) that the report settings overlap.
inline constexpr int TelefonPodUstawieniami = 9;

inline constexpr int RozmiarTekstow = 245;
inline constexpr int IleTekstow = 6, DlugoscTekstu = 30;
}  // namespace BlokGSMKlempos

// Fills d from a block of at least 140 bytes; a shorter block leaves d untouched.
void DekodujDaneGSMCentralki(const QByteArray& blok, TDaneGSMKLEMPOS& d);

// What the window edits. `raporty` false writes report mode 2 (none), else `tryb` (0 or 1).
struct EdycjaGSMKlempos {
    bool wysylac = false;
    QString pin;
    QString centrum;
    int maxSMS = 0;
    QStringList telefony;  // lines 1..10; empty lines leave their slot empty
    bool raporty = false;
    int tryb = 0;
    int godzina = 0, poczatek = 0, koniec = 0, coIle = 1;
    bool powerOff = false;
};

// A number as it is stored: trimmed, "+48" in front unless it begins with "+", padded with blanks and
// cut to its 12-byte slot.
QByteArray NumerGSMKlempos(const QString& numer);

// Whether a slot keeps a typed number whole: trimmed and with "+48" in front unless it begins with "+",
// it must be "+" and digits only (no blanks inside) and at most 12 characters. A number cut to its slot,
// or one with blanks, would take the module's alarms to a stranger.
enum class OcenaNumeruGSM { Dobry, Znaki, ZaDlugi };
OcenaNumeruGSM OcenNumerGSMKlempos(const QString& numer);

// Why an edit cannot be stored whole: line 9 of the phone list holding a number (the settings would
// overwrite it), or a number that its slot cannot keep whole (telefon 1..10, 0 the message centre; an
// empty centre is stored as the prefix alone).
struct OdmowaGSMKlempos {
    enum Powod { Brak, TelefonPodUstawieniami, Numer } powod = Brak;
    int telefon = 0;
    OcenaNumeruGSM ocena = OcenaNumeruGSM::Dobry;
};
OdmowaGSMKlempos SprawdzEdycjeGSMKlempos(const EdycjaGSMKlempos& e);

// Changes the block read from the controller (padded to 141 bytes) in place. False, with the block
// unchanged, when the edit cannot be stored whole (SprawdzEdycjeGSMKlempos).
bool ZbudujBlokGSMKlempos(QByteArray& blok, const EdycjaGSMKlempos& e);

// The six texts of a text block (each up to its first byte 0, at most 30 bytes); missing ones empty.
QStringList DekodujTekstySMSKlempos(const QByteArray& blok);
// The 245-byte text block: each text without Polish letters, at most 30 characters, zero-filled.
QByteArray ZbudujTekstySMSKlempos(const QStringList& teksty);
