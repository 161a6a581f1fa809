#pragma once
// The frame log "trans.txt": written only when the program was started with "/D". Secrets that a
// command carries inside a frame (a PIN, a password, a settings image holding them) are masked by the
// rules that the command families register beside their commands, before anything reaches the file.
// A frame that had a byte masked also has its CRC masked: a 16-bit CRC over a frame in which only a
// few bytes are hidden gives those bytes away. The frames on the wire are never changed.

#include <QByteArray>
#include <QString>
#include <functional>

// The byte that replaces every secret byte and the CRC of a frame that carried one.
inline constexpr char BajtMaski = '*';

// A masking rule of a command family. It is called for the request of a logged exchange (ramka is a
// copy of it, zadanie the request itself) and for its answer (ramka a copy of the answer), and
// replaces the secret bytes of ramka in place. It should look at the command of the request and of
// the frame itself: an answer that arrives late, to another request, still carries its secrets.
using MaskaRamek = std::function<void(QByteArray& ramka, const QByteArray& zadanie)>;
void DodajMaskeRamek(MaskaRamek maska);

// True when the frame is long enough to show its function and sub-command and shows these.
bool RamkaKomendy(const QByteArray& ramka, uint8_t funkcja, uint8_t podkomenda);
// Masks ile bytes from frame position od, as far as the frame's data reaches: up to its CRC in a
// frame as long as its length field says, up to its last byte in a cut or damaged one.
void ZamaskujBajty(QByteArray& ramka, int od, int ile);

// One exchange as it goes to the log: every rule applied to both frames, and the CRC of each frame
// that a rule changed masked as well.
struct WymianaDoLogu {
    QByteArray zadanie;
    QByteArray odpowiedz;
};
WymianaDoLogu ZamaskujWymiane(const QByteArray& zadanie, const QByteArray& odpowiedz);

// Bytes as two upper-case hexadecimal digits and one space each.
QString RamkaHex(const QByteArray& bajty);

// The lines of one logged exchange, each without its line break, secrets masked.
QStringList LinieLoguRamki(const QByteArray& wys, const QByteArray& wyn, int wynik,
                           const QString& protudp, bool isUDP);
