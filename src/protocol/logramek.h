#pragma once
// The frame log "trans.txt": written only when the program was started with "/D". Secrets that a
// command carries inside a frame (a PIN, a password) are masked by the maskers that the command
// families register, before anything reaches the file.

#include <QByteArray>
#include <QString>
#include <functional>

// A masker gets a request or answer frame and returns it with secret bytes replaced (or unchanged).
using MaskaRamki = std::function<QByteArray(const QByteArray& ramka)>;
void DodajMaskeRamek(MaskaRamki maska);
QByteArray ZamaskujRamke(const QByteArray& ramka);

// Bytes as two upper-case hexadecimal digits and one space each.
QString RamkaHex(const QByteArray& bajty);

// The lines of one logged exchange, each without its line break.
QStringList LinieLoguRamki(const QByteArray& wys, const QByteArray& wyn, int wynik,
                           const QString& protudp, bool isUDP);
