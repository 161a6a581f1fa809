/*
 * Builds the request frames of the Pavona commands, sends them through the shared exchange helpers
 * and decodes the answers into the caller's variables. Commands that return data go through
 * WymianaKomendy and read the answer from byte 5 on; the others hand their frame and an expected
 * length to WykonajKomende. Alarm limits pass through TLimityPavona in both directions, so the
 * encoder and the decoder here have to keep the same byte order. Two macros produce the limit
 * writers and readers for three kinds of alarm. A mask registered at start-up hides the secrets of
 * the network image in logged frames.
 */
#include "komendypavona.h"

#include "logramek.h"
#include "wspolne.h"
#include "wymianakomendy.h"

#include <cstddef>
#include <cstring>

namespace {
// Size of the network image in a frame. The expected length 227 of its read and write is this plus
// 7, and the read checks for 5 + 220 = 225 bytes before copying, so the three numbers change
// together.
constexpr int DlugoscETH = 220;

// Keeps the low 8 bits without a range check: 300 goes out as 44 and -1 as 0xFF.
void dodajBajt(QByteArray& b, int32_t v) { b.append(static_cast<char>(v & 0xFF)); }

// Secrets inside the network image: ftp_pass, ftp_tolvery_pass, wifi_pass and vostrum_pin.
constexpr struct {
    // od counts from the start of eth_config_t, not of the frame, and ile is a length in bytes. A
    // new secret field in the structure needs its own entry here, or it appears in the log in
    // clear.
    int od, ile;
} sekretyETH[] = {{offsetof(eth_config_t, ftp_pass), sizeof eth_config_t::ftp_pass},
                  {offsetof(eth_config_t, ftp_tolvery_pass), sizeof eth_config_t::ftp_tolvery_pass},
                  {offsetof(eth_config_t, wifi_pass), sizeof eth_config_t::wifi_pass},
                  {offsetof(eth_config_t, vostrum_pin), sizeof eth_config_t::vostrum_pin}};

// Registered once with the frame log when this unit is linked.
[[maybe_unused]] const bool maskaZarejestrowana = [] {
    // Runs during static initialization, normally before main, so DodajMaskeRamek must not depend
    // on anything that main sets up first. The constant exists for this side effect and its value
    // is not used.
    DodajMaskeRamek(ZamaskujRamkeETH);
    return true;
}();
}  // namespace

// The order of the lines is the wire format: offset k of this block is byte 5 + k of a read
// answer. For example tmax starts at offset 5 here and at byte 10 in DekodujLimityPavona. The
// sizes add up to 1 + 4 + 4 + 2 + 4 + 2 + 1 = 18 bytes. A field moved here must move in the
// decoder too.
QByteArray KodujLimityPavona(const TLimityPavona& l) {
    QByteArray b;
    dodajBajt(b, l.opoznienie <= 0 ? 1 : l.opoznienie);
    dodajBajt(b, l.taktywne);
    dodajBajt(b, l.haktywne);
    dodajBajt(b, l.taktywne2);
    dodajBajt(b, l.haktywne2);
    DodajSlowo(b, l.tmax);
    DodajSlowo(b, l.tmin);
    dodajBajt(b, l.hmax);
    dodajBajt(b, l.hmin);
    DodajSlowo(b, l.tmax2);
    DodajSlowo(b, l.tmin2);
    dodajBajt(b, l.hmax2);
    dodajBajt(b, l.hmin2);
    // Unlike the delay of channel 1, this one has no lower limit: 0 is sent as 0.
    dodajBajt(b, l.opoznienie2);
    return b;
}

bool DekodujLimityPavona(const QByteArray& o, TLimityPavona& l) {
    // The fields end at byte 22, but the whole 28-byte answer is demanded. The test comes before
    // the first assignment, so l is unchanged when the result is false.
    if (o.size() < 28) return false;
    // Temperatures can be negative, so the word is read as signed: 0xFFF6 becomes -10, not 65526.
    auto slowo = [&](int i) { return static_cast<int16_t>(Slowo(o, i)); };
    l.opoznienie = Bajt(o, 5);
    l.taktywne = Bajt(o, 6);
    l.haktywne = Bajt(o, 7);
    l.taktywne2 = Bajt(o, 8);
    l.haktywne2 = Bajt(o, 9);
    l.tmax = slowo(10);
    l.tmin = slowo(12);
    l.hmax = Bajt(o, 14);
    l.hmin = Bajt(o, 15);
    l.tmax2 = slowo(16);
    l.tmin2 = slowo(18);
    l.hmax2 = Bajt(o, 20);
    l.hmin2 = Bajt(o, 21);
    l.opoznienie2 = Bajt(o, 22);
    return true;
}

QByteArray KodujNazwePavona(const QString& nazwa) {
    // Polish letters are replaced before the text becomes bytes, so the fixed field is cut and
    // padded on the final bytes. A name of 5 plain letters gives those 5 bytes and 27 zero bytes.
    return PoleStalejDlugosci(BajtyTekstu(UsunPolskieZnaki(nazwa)), DlugoscNazwyPavona, KrotkieDane::Dopelnij).value();
}

QString DekodujNazwePavona(const QByteArray& o) {
    QString s;
    // At most 17 bytes are looked at, fewer than the 32 that KodujNazwePavona writes, so the two
    // are not inverse for longer names. The second condition ends the loop early on a short
    // answer.
    for (int i = 5; i <= 21 && i < o.size(); ++i) {
        const uint8_t b = Bajt(o, i);
        // Filler bytes are skipped and do not end the name: 'A', 0x00, 'B' gives "AB". Other bytes
        // become the character with the same code, as in Latin-1.
        if (b != 0x00 && b != 0xFF) s += QChar(b);
    }
    return s;
}

void ZamaskujRamkeETH(QByteArray& ramka, const QByteArray& zadanie) {
    // The request is tested as well as the frame, so an answer is also recognized by the request
    // it belongs to.
    const auto komenda = [&](uint8_t sub) { return RamkaKomendy(ramka, 'J', sub) || RamkaKomendy(zadanie, 'J', sub); };
    // The image from byte 5: answer of the read (0x02), request and answer of the write (0x03).
    if (!komenda(0x02) && !komenda(0x03)) return;
    // The offsets of the table are moved by the 5 bytes in front of the image. The request of the
    // read matches too, although it carries no image, so ZamaskujBajty must cope with ranges
    // beyond the end of a frame.
    for (const auto& s : sekretyETH) ZamaskujBajty(ramka, 5 + s.od, s.ile);
}

KodWynikuKomunikacji TFkomunikacja::ZapiszETHPavona(const eth_config_t& dane, uint8_t adres,
                                                    const TParamTrans& trans) {
    // The memory of the structure is sent as it lies, so its field order, packing and byte order
    // are the wire format. Changing eth_config_t changes what the device receives.
    QByteArray obraz(reinterpret_cast<const char*>(&dane), sizeof dane);
    return WykonajKomende(*this, ZbudujRamke(adres, 'J', 0x03, obraz), 227, trans);
}

KodWynikuKomunikacji TFkomunikacja::OdczytajETHPavona(eth_config_t& dane, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const int w = WymianaKomendy(*this, ZbudujRamke(adres, 'J', 0x02), 227, odp, trans);
    // The test uses DlugoscETH while the copy uses the size of the structure, so the two must stay
    // equal. dane keeps its old content after a failed exchange or a shorter answer.
    if (w == Kod::OK && odp.size() >= 5 + DlugoscETH) std::memcpy(&dane, odp.constData() + 5, sizeof dane);
    return w;
}

KodWynikuKomunikacji TFkomunikacja::UruchomPonowniePAVONA(uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(*this, ZbudujRamke(adres, 'J', 0x0A), 9, trans);
}

KodWynikuKomunikacji TFkomunikacja::WyslijSMSTestowyPavona(uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(*this, ZbudujRamke(adres, 'J', 'C'), 9, trans);
}

KodWynikuKomunikacji TFkomunikacja::OdczytajStatusLANPavona(int32_t& status, int32_t& typSMS, uint8_t adres,
                                                            const TParamTrans& trans) {
    QByteArray odp;
    const int w = WymianaKomendy(*this, ZbudujRamke(adres, 'J', 'B'), 13, odp, trans);
    // Bytes 5 and 6 are read, hence at least 7 bytes. Otherwise both outputs keep their earlier
    // values, so callers should look at the result first.
    if (w == Kod::OK && odp.size() >= 7) {
        status = Bajt(odp, 5);
        typSMS = Bajt(odp, 6);
    }
    return w;
}

KodWynikuKomunikacji TFkomunikacja::CzytajCzestotliwoscPAVONA(int32_t& czest, int32_t nr_czujnika, uint8_t adres,
                                                              const TParamTrans& trans) {
    QByteArray odp;
    const int w = WymianaKomendy(*this, ZbudujRamke(adres, 'F', 0xF8, BajtySlowa(nr_czujnika)), 8, odp, trans);
    // The value is a single byte, so it lies between 0 and 255 even though czest is 32 bits wide.
    if (w == Kod::OK && odp.size() >= 6) czest = Bajt(odp, 5);
    return w;
}

KodWynikuKomunikacji TFkomunikacja::CzytajNazwePavona(QString& op, uint8_t adres, int32_t nr_seryjny,
                                                      const TParamTrans& trans) {
    QByteArray odp;
    const int w = WymianaKomendy(*this, ZbudujRamke(adres, 'F', '2', BajtySlowa(nr_seryjny)), 24, odp, trans);
    // op is replaced only after a successful exchange. No length test is needed, because the
    // decoder stops at the end of the answer.
    if (w == Kod::OK) op = DekodujNazwePavona(odp);
    return w;
}

KodWynikuKomunikacji TFkomunikacja::WyslijNazweCentraliPavona(const QString& nazwa, uint8_t adres,
                                                              const TParamTrans& trans) {
    return WykonajKomende(*this, ZbudujRamke(adres, 'G', 0xFC, KodujNazwePavona(nazwa)), 39, trans);
}

namespace {
// Gathers the long parameter lists of the writers into one structure. Many neighbouring parameters
// share a type, so two swapped arguments would still compile; the order has to match the call in
// the macro below.
TLimityPavona limity(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne,
                     int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2,
                     int32_t taktywne2, int32_t haktywne2, int32_t opoznienie2) {
    TLimityPavona l;
    l.tmax = tmax;
    l.tmin = tmin;
    l.hmax = hmax;
    l.hmin = hmin;
    // The switches are cut to one byte here, the width they have in the frame.
    l.taktywne = static_cast<int16_t>(taktywne & 0xFF);
    l.haktywne = static_cast<int16_t>(haktywne & 0xFF);
    // The delay is passed on uncut because KodujLimityPavona must still see its sign: -1 has to be
    // sent as 1, while its low byte alone would be 255.
    l.opoznienie = opoznienie;
    l.tmax2 = tmax2;
    l.tmin2 = tmin2;
    l.hmax2 = hmax2;
    l.hmin2 = hmin2;
    l.taktywne2 = static_cast<int16_t>(taktywne2 & 0xFF);
    l.haktywne2 = static_cast<int16_t>(haktywne2 & 0xFF);
    l.opoznienie2 = opoznienie2;
    return l;
}

QByteArray ramkaLimitow(uint8_t adres, int pod, int32_t adresczuj, const TLimityPavona& l) {
    // The data are 2 bytes of sensor number and 18 of limits, 20 together; the expected length 27
    // is again 7 more.
    return ZbudujRamke(adres, 'G', pod, BajtySlowa(adresczuj) + KodujLimityPavona(l));
}
}  // namespace

// The three limit writers differ in name and command letter alone, so the body is written once.
// The parameter list must stay equal to the declarations in TFkomunikacja.
#define PAVONA_ZAPIS_LIMITOW(nazwa, pod)                                                                           \
    KodWynikuKomunikacji TFkomunikacja::nazwa(                                                                      \
        int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne,                 \
        int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2,          \
        int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj, uint8_t adres, const TParamTrans& trans) {       \
        const TLimityPavona l = limity(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, tmax2, tmin2, hmax2, \
                                       hmin2, taktywne2, haktywne2, opoznienie2);                                   \
        return WykonajKomende(*this, ramkaLimitow(adres, pod, adresczuj, l), 27, trans);                            \
    }

// The letters pair with the readers below, which send the same 'c', 'a' and 'b' under 'F' instead
// of 'G'. The readers decode into a local structure first, so a failed exchange or a short answer
// leaves every output of the caller untouched.
PAVONA_ZAPIS_LIMITOW(WyslijAlarmPavona, 'c')
PAVONA_ZAPIS_LIMITOW(WyslijPreAlarmPavona, 'a')
PAVONA_ZAPIS_LIMITOW(WyslijDeadAlarmPavona, 'b')

#define PAVONA_ODCZYT_LIMITOW(nazwa, pod)                                                                         \
    KodWynikuKomunikacji TFkomunikacja::nazwa(                                                                     \
        int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin, int16_t& taktywne, int16_t& haktywne,          \
        int32_t& opoznienie, int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2,   \
        int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj, uint8_t adres, const TParamTrans& trans) {    \
        QByteArray odp;                                                                                            \
        const int w = WymianaKomendy(*this, ZbudujRamke(adres, 'F', pod, BajtySlowa(adresczuj)), 28, odp, trans); \
        TLimityPavona l;                                                                                           \
        if (w != Kod::OK || !DekodujLimityPavona(odp, l)) return w;                                                \
        tmax = l.tmax;                                                                                             \
        tmin = l.tmin;                                                                                             \
        hmax = l.hmax;                                                                                             \
        hmin = l.hmin;                                                                                             \
        taktywne = l.taktywne;                                                                                     \
        haktywne = l.haktywne;                                                                                     \
        opoznienie = l.opoznienie;                                                                                 \
        tmax2 = l.tmax2;                                                                                           \
        tmin2 = l.tmin2;                                                                                           \
        hmax2 = l.hmax2;                                                                                           \
        hmin2 = l.hmin2;                                                                                           \
        taktywne2 = l.taktywne2;                                                                                   \
        haktywne2 = l.haktywne2;                                                                                   \
        opoznienie2 = l.opoznienie2;                                                                               \
        return w;                                                                                                  \
    }

PAVONA_ODCZYT_LIMITOW(CzytajAlarmPavona, 'c')
PAVONA_ODCZYT_LIMITOW(CzytajPreAlarmPavona, 'a')
PAVONA_ODCZYT_LIMITOW(CzytajDeadAlarmPavona, 'b')

KodWynikuKomunikacji TFkomunikacja::TrybSzukaniaPANID(uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(*this, ZbudujRamke(adres, 'G', 0xFA), 7, trans);
}

KodWynikuKomunikacji TFkomunikacja::SprawdzStanSzukaniaPANID(int32_t& stat, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const int w = WymianaKomendy(*this, ZbudujRamke(adres, 'F', 0xFA), 12, odp, trans);
    // Of the 12 bytes expected, byte 5 alone carries the state handed out; stat is unchanged on
    // failure.
    if (w == Kod::OK && odp.size() >= 6) stat = Bajt(odp, 5);
    return w;
}

KodWynikuKomunikacji TFkomunikacja::UstawWyszukiwaniePavona(uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(*this, ZbudujRamke(adres, 'G', 0xFB), 7, trans);
}

KodWynikuKomunikacji TFkomunikacja::KoniecWyszukiwaniePavona(uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(*this, ZbudujRamke(adres, 'G', 0xF9), 7, trans);
}

KodWynikuKomunikacji TFkomunikacja::TrybSzukaniaPAVONA(int32_t tryb, uint8_t adres, const TParamTrans& trans) {
    QByteArray d;
    // The mode travels as one byte, which makes the expected length 8 where the search commands
    // without data expect 7.
    dodajBajt(d, tryb);
    return WykonajKomende(*this, ZbudujRamke(adres, 'G', 0xF6, d), 8, trans);
}
