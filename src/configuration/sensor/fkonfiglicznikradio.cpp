#include "fkonfiglicznikradio.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "oknoserwisowe.h"
#include "ponowradio.h"
#include "przerwaniewymiany.h"
#include "zakrespola.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <optional>

namespace {
// Rounded to the nearest whole number, halves to the even one.
double ZaokraglijDoParzystej(double x) { return std::nearbyint(x); }

// Digits after the decimal separator of the value's shortest fixed-point text (never an exponent form,
// whose digits would not be decimals).
int LiczbaMiejsc(double v) {
    const QString tekst = QString::number(v, 'f', QLocale::FloatingPointShortest);
    const int i = int(tekst.indexOf(QLatin1Char('.')));
    return i < 0 ? 0 : int(tekst.size() - i - 1);
}

// The constant travels in 32 bits, the number of its decimals in a nibble; the window edits five.
constexpr double NajwiekszaMantysa = 4294967295.0;
constexpr int MiejscaStalej = 5;
// Pulses per unit above this travel as a reciprocal that rounds to 0 at five decimals.
constexpr double NajwiecejImpulsow = 199999.99999;
}  // namespace

QString UstawieniaLicznikaRadio(double stala, int jednostkaStalej, int wyswietlanie, QByteArray& bajty,
                                double* wUrzadzeniu) {
    if (stala == 0) return QStringLiteral("Stała przepływu nie może być 0");
    // Pulses per unit travel as their reciprocal, units per pulse.
    const bool odwrotnosc = jednostkaStalej >= 3;
    const double wyslana = odwrotnosc ? ZaokraglijDoParzystej(1.0 / stala * 100000.0) / 100000.0 : stala;
    const int miejsca = LiczbaMiejsc(wyslana);
    const double mantysa = ZaokraglijDoParzystej(wyslana * std::pow(10.0, miejsca));
    if (mantysa < 1 || mantysa > NajwiekszaMantysa || miejsca > 15) {
        const double najmniejsza = std::pow(10.0, -MiejscaStalej);
        const ZakresPolaUrzadzenia zakres =
            odwrotnosc ? ZakresPolaUrzadzenia{najmniejsza, NajwiecejImpulsow, MiejscaStalej}
                       : ZakresPolaUrzadzenia{najmniejsza, NajwiekszaMantysa / std::pow(10.0, miejsca), MiejscaStalej};
        return TekstPozaZakresem(QStringLiteral("Stała licznika"), stala, zakres, QStringLiteral("Nic nie wysłano."),
                                 MiejscaStalej);
    }
    const uint32_t m = uint32_t(mantysa);
    const int klasa = (jednostkaStalej == 0 || jednostkaStalej == 3) ? 2 : (jednostkaStalej == 2 || jednostkaStalej == 5) ? 1 : 0;
    const int w = wyswietlanie >= 15 ? 0 : wyswietlanie;
    bajty = QByteArray(7, '\0');
    for (int i = 0; i < 4; ++i) bajty[i] = char((m >> (8 * (3 - i))) & 0xFF);
    bajty[4] = char(60);
    bajty[5] = char((klasa << 4) | (miejsca & 0x0F));
    bajty[6] = char(((w / 5) << 4) | (w % 5));
    // What the device counts with, in the window's unit: a reciprocal back from its five decimals.
    if (wUrzadzeniu) *wUrzadzeniu = odwrotnosc ? 1.0 / wyslana : wyslana;
    return QString();
}

Tfkonfiglicznikradio::Tfkonfiglicznikradio(QWidget* rodzic) : OknoSerwisowe(rodzic) {
    setWindowTitle(QStringLiteral("Konfiguracja"));
    auto* uklad = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EditStala = new QDoubleSpinBox(this);
    EditStala->setDecimals(5);
    EditStala->setRange(0, 1000000);
    EditStala->setValue(1.0);
    f->addRow(QStringLiteral("Stała licznika"), EditStala);
    ComboJednostkaStalej = new QComboBox(this);
    ComboJednostkaStalej->addItems({QStringLiteral("ml/imp"), QStringLiteral("l/imp"), QStringLiteral("m3/imp"),
                                    QStringLiteral("imp/ml"), QStringLiteral("imp/l"), QStringLiteral("imp/m3")});
    ComboJednostkaStalej->setCurrentIndex(1);
    f->addRow(QStringLiteral("jednostka stałej licznika"), ComboJednostkaStalej);
    ComboWyswietlanie = new QComboBox(this);
    ComboWyswietlanie->addItems(
        {QStringLiteral("x100  l/min"), QStringLiteral("x10    l/min"), QStringLiteral("x1      l/min"),
         QStringLiteral("x.x     l/min"), QStringLiteral("x.xx    l/min"), QStringLiteral("x100  m3/min"),
         QStringLiteral("x10    m3/min"), QStringLiteral("x1      m3/min"), QStringLiteral("x.x     m3/min"),
         QStringLiteral("x.xx   m3/min"), QStringLiteral("x100  ml/min"), QStringLiteral("x10    ml/min"),
         QStringLiteral("x1      ml/min"), QStringLiteral("x.x     ml/min"), QStringLiteral("x.xx    ml/min"),
         QString(), QString(), QString()});
    ComboWyswietlanie->setCurrentIndex(2);
    f->addRow(QStringLiteral("Sposób wyświetlania"), ComboWyswietlanie);
    uklad->addLayout(f);
    const PrzyciskiWysylki p = DodajPrzyciskiWysylki(*this, *uklad);
    ButtonWyslij = p.wyslij;
    ButtonZamknij = p.zamknij;
    connect(ButtonWyslij, &QPushButton::clicked, this, &Tfkonfiglicznikradio::WyslijClick);
}

void Tfkonfiglicznikradio::WyslijClick() {
    QByteArray bajty;
    double wUrzadzeniu = 0;
    const QString odmowa = UstawieniaLicznikaRadio(EditStala->value(), ComboJednostkaStalej->currentIndex(),
                                                   ComboWyswietlanie->currentIndex(), bajty, &wUrzadzeniu);
    if (!odmowa.isEmpty()) {
        PokazWiadomosc(odmowa);
        return;
    }
    const uint8_t a = adres;
    const int32_t k = fwcentralce;
    const TParamTrans tr = t;
    int kod = -1;
    const std::optional<bool> przyjete = WyslijZOdpowiedzia([&] {
        // The sensor dialog stores what the device took: a close lets the write's try end.
        const ProbyDoKonca doKonca;
        kod = ZapiszRadioVJLicznikPonow(bajty, a, k, tr);
        return kod;
    });
    // The sensor dialog stores the settings only when the device took them, and the constant as the
    // device counts with it; so too when the window was closed during the write.
    wynik = kod == 0;
    if (wynik) EditStala->setValue(wUrzadzeniu);
    if (!przyjete) return;
    accept();
}

bool PokazKonfiguracjeLicznikaRadio(TParamTrans t, uint8_t adres, int32_t fwcentralce, TDaneKonfigLicznikRadio& dane) {
    auto okno = std::make_unique<Tfkonfiglicznikradio>();
    okno->t = t;
    okno->adres = adres;
    okno->fwcentralce = fwcentralce;
    okno->ComboJednostkaStalej->setCurrentIndex(dane.jednstalejLicz);
    okno->EditStala->setValue(dane.przel);
    okno->ComboWyswietlanie->setCurrentIndex(dane.jednwys);
    WykonajModalnie(*okno);
    // The caller's settings change only when the device took the window's.
    if (!okno->wynik) return false;
    dane.jednstalejLicz = okno->ComboJednostkaStalej->currentIndex();
    dane.przel = okno->EditStala->value();
    dane.jednwys = okno->ComboWyswietlanie->currentIndex();
    dane.jedn1 = dane.jednwys + 25;
    switch (dane.jednstalejLicz) {
    case 2:
    case 5: dane.jedn2 = 24; break;
    case 0:
    case 3: dane.jedn2 = 40; break;
    default: dane.jedn2 = 23; break;
    }
    return true;
}
