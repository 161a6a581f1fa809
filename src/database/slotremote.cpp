#include "slotremote.h"

#include <cmath>
#include <vector>

namespace {
// The widths of the slot's fields: a signed word of tenths (temperature limits), a signed byte of
// tenths (offsets), one byte (interval, delay, and the humidity limits in whole per cent: in tenths
// the byte would hold no limit above 25.5 per cent).
constexpr ZakresPolaUrzadzenia dziesiateSlowa{-3276.8, 3276.7, 1};
constexpr ZakresPolaUrzadzenia dziesiateBajtuZeZnakiem{-12.8, 12.7, 1};
constexpr ZakresPolaUrzadzenia bajt{0, 255, 0};

// Tenths and whole numbers rounded half away from zero, as the slot takes them.
int zaokraglij(double v) { return static_cast<int>(std::lround(v)); }

void wpiszSlowo16LE(QByteArray& b, int poz, int v) {
    b[poz] = static_cast<char>(v & 0xFF);
    b[poz + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The value as the slot gets it, in the field's unit, against the field's range.
bool miesciSie(double wartosc, const ZakresPolaUrzadzenia& z) {
    const double skala = std::pow(10.0, z.miejsca);
    const double w = std::round(wartosc * skala);
    return w >= std::round(z.od * skala) && w <= std::round(z.doWart * skala);
}
}  // namespace

bool SlotRadiowyRemote(int typCzujnika) { return typCzujnika == 28 || typCzujnika == 29; }

ZakresPolaUrzadzenia ZakresPozycjiRemote(int typCzujnika) {
    return SlotRadiowyRemote(typCzujnika) ? ZakresPolaUrzadzenia{0, 65535, 0}
                                          : ZakresPolaUrzadzenia{1, PierwszySlotRadiowyRemote, 0};
}

std::optional<PolePozaZakresem> PoleSlotuRemotePozaZakresem(const UstawieniaSlotuRemote& u) {
    std::vector<PolePozaZakresem> pola = {
        {QStringLiteral("Pozycja w centralce"), double(u.pozycja), ZakresPozycjiRemote(u.typCzujnika), 0},
        {QStringLiteral("Ofset temperatury"), u.ofsetT / 10.0, dziesiateBajtuZeZnakiem, 1},
        {QStringLiteral("Ofset wilgotności"), u.ofsetH / 10.0, dziesiateBajtuZeZnakiem, 1},
        {QStringLiteral("Rejestracja co [min]"), double(u.coilerej), bajt},
    };
    if (u.alarmT != 0) {
        pola.push_back({QStringLiteral("Alarmy, alarm temperatury, próg dolny"), u.tMin, dziesiateSlowa});
        pola.push_back({QStringLiteral("Alarmy, alarm temperatury, próg górny"), u.tMax, dziesiateSlowa});
    }
    if (u.alarmH != 0) {
        pola.push_back({QStringLiteral("Alarmy, alarm wilgotności, próg dolny"), u.hMin, bajt});
        pola.push_back({QStringLiteral("Alarmy, alarm wilgotności, próg górny"), u.hMax, bajt});
    }
    if (u.alarmT != 0 || u.alarmH != 0) pola.push_back({QStringLiteral("Alarmy, czas trwania [min]"), double(u.czas), bajt});
    for (const PolePozaZakresem& p : pola)
        if (!miesciSie(p.wartosc, p.zakres)) return p;
    return std::nullopt;
}

void WpiszSlotRemote(QByteArray& obraz, int slot, const UstawieniaSlotuRemote& u) {
    const int p = slot * RozmiarSlotuRemote;
    wpiszSlowo16LE(obraz, p, u.pozycja);
    obraz[p + 4] = static_cast<char>(u.alarmT + 2 * u.alarmH);
    obraz[p + 5] = static_cast<char>(u.ofsetT & 0xFF);
    obraz[p + 6] = static_cast<char>(u.ofsetH & 0xFF);
    obraz[p + 7] = static_cast<char>((u.coilerej == 0 ? 1 : u.coilerej) & 0xFF);
    wpiszSlowo16LE(obraz, p + 8, zaokraglij(u.tMin * 10));
    wpiszSlowo16LE(obraz, p + 10, zaokraglij(u.tMax * 10));
    obraz[p + 12] = static_cast<char>(zaokraglij(u.hMin) & 0xFF);
    obraz[p + 13] = static_cast<char>(zaokraglij(u.hMax) & 0xFF);
    obraz[p + 14] = static_cast<char>(u.czas & 0xFF);
    const QString nazwa = u.nazwa.left(16);
    for (int i = 0; i < nazwa.size(); ++i) obraz[p + 16 + i] = static_cast<char>(nazwa[i].unicode() & 0xFF);
}
