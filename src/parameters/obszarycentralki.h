#pragma once
// Controller memory image files (".mzg"): the four configuration areas of a radio or Klempos
// controller, one line each, every byte written as it is and followed by CR LF. The file has no
// header, so the reader is told the area length; a file whose size or line ends do not match that
// length exactly is refused, so nothing of the wrong family ever reaches a device.

#include <QByteArray>
#include <QString>
#include <array>

namespace ObszaryCentralki {
inline constexpr int DlugoscRadio = 512;
inline constexpr int DlugoscKlempos = 88;
}  // namespace ObszaryCentralki

// False, with the system's reason in powod, when the file cannot be written whole (an earlier file
// then stays as it was).
bool ZapiszObszaryCentralki(const QString& plik, const QByteArray& o0, const QByteArray& o1, const QByteArray& o2,
                            const QByteArray& o3, QString* powod = nullptr);
// False (the outputs emptied) when the file cannot be opened, is not exactly four lines of `dlugosc`
// bytes each ended by CR LF, or the length is not positive.
bool WczytajObszaryCentralki(const QString& plik, QByteArray& o0, QByteArray& o1, QByteArray& o2, QByteArray& o3,
                             int dlugosc);
