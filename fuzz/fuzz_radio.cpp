// Feeds arbitrary answers to the radio controller decoders (clock, set-up record, alarm-panel block,
// the page-not-available test) and arbitrary arguments to its request encoders (set-up record, alarm
// panels, sensor name, clock). The first bytes choose the decoder and its arguments, the rest is the
// answer.

#include "komendyradio.h"

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t wybor = data[0];
    const uint8_t arg = data[1];
    const QByteArray odp(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));

    switch (wybor % 5) {
    case 0: {
        QDateTime c;
        DekodujCzasUrzadzenia(odp, 5, c);
        (void)BrakStronyFlashRadio(odp);
        break;
    }
    case 1: {
        TSetupRadio s;
        DekodujSetupRadio(odp, s);
        (void)KodujSetupRadio(s);
        break;
    }
    case 2: {
        QString n1, n2;
        int32_t czas = 0;
        DekodujUstawieniaCentraliAlRadio(odp, n1, n2, czas);
        (void)KodujUstawieniaCentraliAlRadio(n1, n2, czas);
        break;
    }
    case 3: {
        const QString tekst = QString::fromUtf8(odp);
        (void)KodujNazweCzujnikaRadio(tekst);
        (void)KodujUstawieniaCentraliAlRadio(tekst, tekst.mid(arg), arg);
        break;
    }
    case 4: {
        const QDateTime t(QDate(2000 + arg % 200, 1 + arg % 12, 1 + arg % 28), QTime(arg % 24, arg % 60, arg % 60));
        (void)KodujCzasUrzadzenia(t);
        break;
    }
    }
    return 0;
}
