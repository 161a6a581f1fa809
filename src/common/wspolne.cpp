/*
 * Holds the settings shared by the whole program and small helpers: unit names and formats, event
 * and day texts, hex conversion, logs, a file writer with a checksum, and the scrambling of stored
 * passwords. The log functions all go through dopiszLinie, which appends one line under a mutex,
 * writes nothing in archive mode and throws on failure; LogujSystem swallows that failure. The
 * unit functions look a code up in one table and use fixed defaults outside it. ZakodujHaslo and
 * OdkodujHaslo share one byte ring, so changing the ring or the marker order changes how stored
 * passwords read back.
 */
#include "wspolne.h"

#include "folderprogramu.h"
#include "kodowanie.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QMutex>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace Wspolne {
// The strings and dates here are plain objects, unlike the atomic numbers and flags: changing one
// while another thread reads it is a data race.
QString NazwaBazy;
QString AdresIP;
std::atomic<int> NrUzytkownika{0};
QString NazwaUzytkownika;
std::atomic<int> PrawaUzytkownika{0};
// While this is set, neither dopiszLinie nor the hard end's watcher in strazprogramu.cpp adds a
// line. ZapiszPlikZCRC does not look at it and still writes.
std::atomic<bool> TrybArchiwum{false};
std::atomic<bool> LogStartu{false};
std::atomic<bool> LogRamek{false};
std::atomic<bool> LogGSMWlaczony{false};
QString SciezkaRaportow;
QDate ArchiwumOd;
QDate ArchiwumDo;
}  // namespace Wspolne

namespace {
struct Jednostka {
    const char* nazwa;
    const char* sufiks;
    int miejsca;  // decimal places of the display format
};

// Codes 0 to 41; the long forms of 0 to 2 are separate.
const std::array<Jednostka, 42> jednostki = {{
    {" \u00B0C", " C", 1},       {" F", " F", 1},          {" %", "%", 0},
    {"bar", "bar", 1},           {"K", "K", 1},            {"%PH", "%PH", 0},
    {"%RH", "%RH", 0},           {"atm", "atm", 1},        {"Pa", "Pa", 1},
    {"hPa", "hPa", 0},           {"kPa", "kPa", 1},        {"s", "s", 1},
    {"min", "min", 0},           {"h", "h", 0},            {"KG", "KG", 1},
    {"kG", "kG", 1},             {"m3/h", "m3/h", 1},      {"", "", 1},
    {"", "", 2},                 {"", "", 0},              {"m3/min", "0/1", 0},
    {"dm3/min", "dm3/min", 1},   {"dm3/h", "dm3/h", 1},    {"dm3", "dm3", 1},
    {"m3", "m3", 1},             {"x100 l/min", "x100 l/min", 1},
    {"x10 l/min", "x10 l/min", 1}, {"l/min", "l/min", 1}, {"l/min", "l/min", 1},
    {"l/min", "l/min", 1},       {"x100 m3/min", "x100 m3/min", 1},
    {"x10 m3/min", "x10 m3/min", 1}, {"m3/min", "m3/min", 1}, {"m3/min", "m3/min", 1},
    {"m3/min", "m3/min", 1},     {"x100 ml/min", "x100 ml/min", 1},
    {"x10 ml/min", "x10 ml/min", 1}, {"ml/min", "ml/min", 1}, {"ml/min", "ml/min", 1},
    {"ml/min", "ml/min", 1},     {"ml", "ml", 1},          {"ppm", "", 1},
}};

// A code outside the table counts as one decimal place, so FormatJednostki and ZeroJednostki give
// a usable result for any number.
int miejscaJednostki(int kod) {
    if (kod >= 0 && kod < static_cast<int>(jednostki.size())) return jednostki[kod].miejsca;
    return 1;
}

QMutex blokadaLogow;

void dopiszLinie(const QString& plik, const QString& linia) {
    if (Wspolne::TrybArchiwum) return;
    // Keeps lines of this process's threads apart. The hard end's watcher appends to
    // RaportSystem.txt through its own descriptor without this mutex, so a thread stuck here
    // cannot hold it up.
    QMutexLocker l(&blokadaLogow);
    QFile f(FolderProgramu::plik(plik));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("Nie można otworzyć pliku " + plik.toStdString());
    const QByteArray bajty = Kodowanie::naCp1250(linia + QStringLiteral("\r\n"));
    if (f.write(bajty) != bajty.size())
        throw std::runtime_error("Nie można zapisać pliku " + plik.toStdString());
    f.flush();
}

// The scrambler works on the Windows-1250 bytes of a password, the form the settings files hold.
// Every printable byte of the code page (blank and no-break space included) stands on one ring in
// ascending order; a byte is scrambled into the next byte of the ring, the top byte 0xFF coming round
// to the blank. Within printable ASCII this is the old shift by one, so stored letters and digits read
// as before, and no control byte or byte the code page leaves undefined is ever written.
struct PierscienSzyfru {
    // One step forward encodes, one step back decodes. Both tables start as the identity, so a
    // byte outside the ring passes through unchanged instead of becoming zero.
    std::array<uint8_t, 256> nastepny{}, poprzedni{};
    // The length marker: the printable bytes from "0" up without the two blanks, so that the
    // trimming of a settings value can never take it; marker n is the n-th of them.
    QByteArray znaczniki;

    PierscienSzyfru() {
        QByteArray pierscien;
        for (int b = 0x20; b <= 0xFF; ++b) {
            if (b == 0x7F || b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) continue;
            pierscien += char(b);
            // This gives 201 markers: "0" stands for length 0, "~" for 78 and, as 0x7F is skipped,
            // 0x80 for 79. Adding or dropping a byte here shifts the length that each later marker
            // stands for.
            if (b >= 0x30 && b != 0xA0) znaczniki += char(b);
        }
        for (int b = 0; b < 256; ++b) nastepny[b] = poprzedni[b] = uint8_t(b);
        for (int i = 0; i < pierscien.size(); ++i) {
            const uint8_t b = uint8_t(pierscien[i]);
            // The neighbour is taken from the ring, not by adding one: 0x7E goes to 0x80, and the
            // modulo takes the last byte, 0xFF, to 0x20.
            const uint8_t n = uint8_t(pierscien[(i + 1) % pierscien.size()]);
            nastepny[b] = n;
            poprzedni[n] = b;
        }
        // Older versions shifted "~" to DEL: read it back as "~".
        poprzedni[0x7F] = '~';
    }
};

// Built on the first call and then only read; the language makes the initialisation of a local
// static thread-safe, so no lock is needed.
const PierscienSzyfru& pierscien() {
    static const PierscienSzyfru p;
    return p;
}

constexpr int wypelnienieOd = 0x41;
constexpr int wypelnienieDo = 0x5A;
constexpr int dlugoscZWypelnieniem = 41;

bool bialy(char b) { return b == ' ' || uint8_t(b) == 0xA0; }
}  // namespace

QString NazwaJednostki(int kod, bool krotka) {
    if (!krotka) {
        if (kod == 0) return QStringLiteral("Temperatura \u00B0C");
        if (kod == 1) return QStringLiteral("Temperatura F");
        if (kod == 2) return QStringLiteral("Wilgotno\u015B\u0107 %");
    }
    // This code lies outside the table and has only a name: its suffix is empty and its format has
    // one decimal place.
    if (kod == 201) return QStringLiteral("%");
    if (kod >= 0 && kod < static_cast<int>(jednostki.size())) return QString::fromUtf8(jednostki[kod].nazwa);
    return {};
}

QString SufiksJednostki(int kod) {
    if (kod >= 0 && kod < static_cast<int>(jednostki.size())) return QString::fromUtf8(jednostki[kod].sufiks);
    return {};
}

QString FormatJednostki(int kod) {
    // Two places occur only for code 18, which gives "%2.2f" here and "0.00" in ZeroJednostki; the
    // two switches must stay in step.
    switch (miejscaJednostki(kod)) {
    case 0: return QStringLiteral("%0.0f");
    case 2: return QStringLiteral("%2.2f");
    default: return QStringLiteral("%1.1f");
    }
}

QString ZeroJednostki(int kod) {
    switch (miejscaJednostki(kod)) {
    case 0: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    default: return QStringLiteral("0.0");
    }
}


// Days count from 0 for Monday to 6 for Sunday, while QDate::dayOfWeek() starts at 1. Any other
// number leaves the caller's text as it was, so it should be set beforehand.
void NazwaDnia(int dzien, QString& wynik) {
    static const char* const nazwy[] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek",
                                        "Piątek",       "Sobota", "Niedziela"};
    if (dzien >= 0 && dzien <= 6) wynik = QString::fromUtf8(nazwy[dzien]);
}

QString OpisZdarzenia(int numer) {
    static const char* const opisy[] = {"",
                                        "Poprawne logowanie",
                                        "Błąd logowania",
                                        "Reset centralki",
                                        "Przywrócenie ustawień centralki",
                                        "Zmiana czasu w centralce",
                                        "Usunięcie czujnika",
                                        "Zmiana konfiguracji programu",
                                        "Zmiana konfiguracji centralki",
                                        "Zmiana konfiguracji czujnika",
                                        "Usunięcie centralki",
                                        "Wyszukiwanie czujników",
                                        "Zmiana ofsetu"};
    // Higher bits are dropped before the range check: 257 reads as event 1, and -1 becomes 255,
    // which has no text.
    const int n = numer & 0xFF;  // the event number is a byte
    if (n >= 1 && n <= 12) return QString::fromUtf8(opisy[n]);
    return {};
}

QString UsunPolskieZnaki(const QString& tekst) {
    static const QString z = QString::fromUtf8("ĄąĆćĘęŁłŃńÓóŚśŹźŻż");
    static const QString na = QStringLiteral("AaCcEeLlNnOoSsZzZz");
    QString wynik = tekst;
    // The two strings are parallel, letter for letter, so an addition must go into both at the
    // same position. The text keeps its length.
    for (QChar& c : wynik) {
        const int i = z.indexOf(c);
        if (i >= 0) c = na[i];
    }
    return wynik;
}

// Reads at most n bytes from groups of three characters, two digits and a separator that is not
// checked. It stops at the first bad or incomplete pair, so callers must check the size: "1A 2B"
// with n = 3 gives two bytes.
QByteArray HexNaBajty(const QString& tekst, int n) {
    QByteArray wynik;
    for (int i = 0; i < n; ++i) {
        const int p = i * 3;
        if (p + 2 > tekst.size()) break;
        bool ok = false;
        const int b = tekst.mid(p, 2).toInt(&ok, 16);
        // The digits are tested as well because toInt also accepts a sign or surrounding blanks:
        // "+5" would otherwise pass as a byte.
        if (!ok || !isxdigit(tekst[p].toLatin1()) || !isxdigit(tekst[p + 1].toLatin1())) break;
        wynik.append(static_cast<char>(b));
    }
    return wynik;
}

QString BajtyNaHex(const QByteArray& bajty, bool wielkieLitery) {
    const char* cyfry = wielkieLitery ? "0123456789ABCDEF" : "0123456789abcdef";
    QString wynik;
    wynik.reserve(bajty.size() * 3);
    for (char c : bajty) {
        // Without the cast a byte from 0x80 up could be negative, and the shift would index before
        // the digits. Each byte leaves a blank after it, the last one too, which is the spacing
        // HexNaBajty reads.
        const auto b = static_cast<unsigned char>(c);
        wynik += QChar(cyfry[b >> 4]);
        wynik += QChar(cyfry[b & 15]);
        wynik += QChar(' ');
    }
    return wynik;
}

QString DodajUkosnik(const QString& sciezka) {
    if (sciezka.endsWith('/') || sciezka.endsWith('\\')) return sciezka;
    return sciezka + '/';
}

// Writes whatever the flag Wspolne::LogStart says, so a caller that honours the flag tests it
// first; LogGSM tests its own.
void LogStart(const QString& linia) { dopiszLinie(QStringLiteral("LogStart.txt"), linia); }
void LogSystem(const QString& linia) { dopiszLinie(QStringLiteral("RaportSystem.txt"), linia); }
void LogGSM(const QString& linia) {
    if (Wspolne::LogGSMWlaczony) dopiszLinie(QStringLiteral("RaportGSM.txt"), linia);
}
void LogEmail(const QString& linia) { dopiszLinie(QStringLiteral("RaportEMAIL.txt"), linia); }

QString LiniaLogu(const QString& tekst, const QString& separator) {
    return Zegar::teraz().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + separator + tekst;
}

void LogujSystem(const QString& tekst, const QString& separator) {
    try {
        LogSystem(LiniaLogu(tekst, separator));
    } catch (const std::exception&) {
    }
}

// The first IPv4 address in the order Qt lists the interfaces wins, so with several network cards
// the result depends on that order. With none found the loopback address is returned, never an
// empty text.
QString AdresIPKomputera() {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& a : i.addressEntries()) {
            if (a.ip().protocol() == QAbstractSocket::IPv4Protocol && !a.ip().isLoopback())
                return a.ip().toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

// The usual reflected CRC-32, a byte at a time through a table. The inversions at entry and exit
// cancel between calls, so passing an earlier result as biezacy continues it over the next block;
// 0 starts afresh. "123456789" gives 0xCBF43926. With n at zero or below, biezacy comes back
// unchanged.
uint32_t CRC32(uint32_t biezacy, const QByteArray& dane, int n) {
    static const auto tablica = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = ~biezacy;
    const int ile = std::min<int>(n, dane.size());
    for (int i = 0; i < ile; ++i) c = tablica[(c ^ static_cast<unsigned char>(dane[i])) & 0xFF] ^ (c >> 8);
    return ~c;
}

// The file is the serial number, at most n bytes of data, then the CRC of both, with the two
// numbers written high byte first. Ten bytes of data make an 18-byte file.
void ZapiszPlikZCRC(const QByteArray& dane, int n, uint32_t numerSeryjny, const QString& nazwaPliku) {
    QByteArray wynik;
    for (int s = 24; s >= 0; s -= 8) wynik.append(static_cast<char>((numerSeryjny >> s) & 0xFF));
    const QByteArray tresc = dane.left(n);
    wynik.append(tresc);
    const uint32_t crc = CRC32(0, wynik, wynik.size());
    for (int s = 24; s >= 0; s -= 8) wynik.append(static_cast<char>((crc >> s) & 0xFF));
    const QString sciezka = FolderProgramu::plik(nazwaPliku);
    QDir().mkpath(QFileInfo(sciezka).path());
    QString powod;
    if (!ZapisCalegoPliku::zapisz(sciezka, wynik, &powod))
        throw std::runtime_error(QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(sciezka, powod).toStdString());
}

// The result is a length marker, the shifted bytes in reverse order, then random letters up to 41
// bytes. "abc" becomes "3dcb" and 37 letters; the marker alone tells where the password ends.
QString ZakodujHaslo(const QString& haslo) {
    const PierscienSzyfru& p = pierscien();
    // A character the code page cannot hold could not be stored anyway; longer passwords than the
    // marker can count are cut.
    const QByteArray bajty = Kodowanie::naCp1250(haslo).left(p.znaczniki.size() - 1);
    QByteArray s;
    s.reserve(dlugoscZWypelnieniem + 1);
    s += p.znaczniki[bajty.size()];
    for (auto it = bajty.crbegin(); it != bajty.crend(); ++it) s += char(p.nastepny[uint8_t(*it)]);
    QRandomGenerator los(static_cast<quint32>(Zegar::teraz().toMSecsSinceEpoch()));
    const auto wypelnienie = [&] { return char(los.bounded(wypelnienieOd, wypelnienieDo + 1)); };
    // A password of up to 39 bytes is padded. A longer one gets a filler only if it ends in a
    // blank, which happens when its first byte was 0xFF or 0x9F, as the order is reversed.
    if (s.size() <= 40) {
        while (s.size() < dlugoscZWypelnieniem) s += wypelnienie();
    } else if (bialy(s.back())) {
        // A settings value loses its trailing blanks: one filler character keeps the last one.
        s += wypelnienie();
    }
    return Kodowanie::zCp1250(s);
}

// From 40 bytes up the text is taken as the marked form: "3dcb..." gives n = 3, is read back from
// position 3 to 1 as "bcd" and shifted to "abc". Shorter text has no marker and is only shifted,
// in its own order.
QString OdkodujHaslo(const QString& zakodowane) {
    const PierscienSzyfru& p = pierscien();
    QByteArray s = Kodowanie::naCp1250(zakodowane);
    if (s.size() >= 40) {
        int n = p.znaczniki.indexOf(s[0]);
        if (n < 0) n = uint8_t(s[0]) - 0x30;
        // Keeps the loop below inside the text when the marker is foreign or counts more bytes
        // than are there; zero gives an empty password.
        n = std::clamp<int>(n, 0, s.size() - 1);
        QByteArray odwrocone;
        for (int i = n; i >= 1; --i) odwrocone += s[i];
        s = odwrocone;
    }
    for (char& c : s) c = char(p.poprzedni[uint8_t(c)]);
    return Kodowanie::zCp1250(s);
}
