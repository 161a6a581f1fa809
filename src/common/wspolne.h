#pragma once
// Shared routines and values used from every part of the program: unit texts, day and event names,
// starting sibling programs, Polish letters, hexadecimal texts, the text logs, the workstation's
// address, CRC-32 with the framed image file, and the scrambling of passwords kept outside the
// database.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <atomic>
#include <cstdint>

// Values shared by the whole program once it has started.
namespace Wspolne {
extern QString NazwaBazy;       // connection string of the open main database
extern QString AdresIP;         // this workstation's IPv4 address
extern std::atomic<int> NrUzytkownika;
extern QString NazwaUzytkownika;
extern std::atomic<int> PrawaUzytkownika;
extern std::atomic<bool> TrybArchiwum;  // archive installation: nothing is logged
extern std::atomic<bool> LogStartu;     // "/K": start-up trace on
extern std::atomic<bool> LogRamek;      // "/D": frame log on
extern std::atomic<bool> LogGSMWlaczony;
extern QString SciezkaRaportow;
// Date range of an archive installation ("archivstatus.ini"), read by the main window's creation.
extern QDate ArchiwumOd;
extern QDate ArchiwumDo;
}  // namespace Wspolne

QString NazwaJednostki(int kod, bool krotka);
QString SufiksJednostki(int kod);
QString FormatJednostki(int kod);
QString ZeroJednostki(int kod);

// Day name for 0 (Monday) to 6; any other value leaves the output unchanged.
void NazwaDnia(int dzien, QString& wynik);
QString OpisZdarzenia(int numer);

QString UsunPolskieZnaki(const QString& tekst);
// Parses n groups "hh " (two hexadecimal digits, then any character) into bytes; stops at the first
// invalid group or at the end of the text.
QByteArray HexNaBajty(const QString& tekst, int n);
// Each byte as two hexadecimal digits and a blank: lower-case letters, or upper-case ones (the dump
// files of downloaded pages, frame logs, register dumps).
QString BajtyNaHex(const QByteArray& bajty, bool wielkieLitery = false);
// The path with a trailing separator ("/" here; an existing "\" counts as one).
QString DodajUkosnik(const QString& sciezka);

inline constexpr double JednaMinuta() { return 1.0 / 24 / 60; }
inline constexpr double JednaSekunda() { return 1.0 / 24 / 60 / 60; }

// Text logs beside the program, one line per call, appended; nothing while TrybArchiwum is on.
// A failure to open or write throws std::runtime_error.
void LogStart(const QString& linia);
void LogSystem(const QString& linia);
void LogGSM(const QString& linia);
void LogEmail(const QString& linia);
// The usual line: date and time, the separator and the text.
QString LiniaLogu(const QString& tekst, const QString& separator = QStringLiteral(": "));
// The usual line in the system log, for work that goes on whatever the log does: a log that cannot be
// written is passed over.
void LogujSystem(const QString& tekst, const QString& separator = QStringLiteral(": "));

// First non-loopback IPv4 address of the workstation, else "127.0.0.1".
QString AdresIPKomputera();

// CRC-32 (IEEE 802.3, as zlib) continued from a running value over the first n bytes.
uint32_t CRC32(uint32_t biezacy, const QByteArray& dane, int n);
// Writes serial number (big-endian), the data and the CRC-32 of both (big-endian), creating the
// folder when missing, as the whole new file. Throws std::runtime_error (naming the file and the
// system's reason) when it was not written whole; an earlier file then stays as it was.
void ZapiszPlikZCRC(const QByteArray& dane, int n, uint32_t numerSeryjny, const QString& nazwaPliku);

// Reversible scrambling of the passwords stored in settings, backups and task files: 41 characters
// for a password of up to 40 characters. It works on the Windows-1250 text, so every password the
// settings files can hold comes back unchanged, and writes printable characters only.
QString ZakodujHaslo(const QString& haslo);
QString OdkodujHaslo(const QString& zakodowane);
