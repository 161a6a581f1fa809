/*
 * Cuts the settings image out of an answer frame, reads and writes its fixed-width text fields by
 * offset, and seals it with a checksum for sending. The image is a plain byte array, so UstawTekst
 * relies on the caller for a field that lies wholly inside it.
 */
#include "obrazgsm.h"

#include "crc16modbus.h"

namespace ObrazGSM {

QString NumerDoZapisu(const QString& wpisany) {
    const QString n = wpisany.trimmed();
    // A typed "600700800" becomes "+48600700800", exactly the 12 characters of a slot.
    if (n.isEmpty() || n.startsWith(QLatin1Char('+'))) return n;
    return QStringLiteral("+48") + n;
}

bool NumerMiesciSie(const QString& wpisany) { return NumerDoZapisu(wpisany).size() <= DlugoscTelefonu; }

QByteArray ZRamki(const QByteArray& ramka) {
    QByteArray o = ramka.mid(5, Rozmiar);
    o.append(QByteArray(Rozmiar - o.size(), '\0'));
    return o;
}

QString Tekst(const QByteArray& obraz, int od, int dlugosc) {
    QString s;
    for (int i = 0; i < dlugosc && od + i < obraz.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(obraz[od + i]);
        if (b == 0 || b == 0xFF) break;
        s += QChar(b);
    }
    return s;
}

void UstawTekst(QByteArray& obraz, int od, int dlugosc, const QString& tekst) {
    // A text as long as the field leaves no closing 0; Tekst then stops at the field's width.
    for (int i = 0; i < dlugosc; ++i)
        obraz[od + i] = i < tekst.size() ? static_cast<char>(tekst[i].unicode() & 0xFF) : '\0';
}

QByteArray ZCRC(const QByteArray& obraz) {
    QByteArray b = obraz.left(Crc);
    b.append(QByteArray(Crc - b.size(), '\0'));
    const uint16_t crc = CRC16Modbus(b, Crc);
    b.append(static_cast<char>(crc & 0xFF)).append(static_cast<char>(crc >> 8));
    return b;
}

}  // namespace ObrazGSM
