/*
 * Builds requests and decodes answers for the ZQ recorder and the ZQTV-16 controller. Requests
 * that name a recorder go through ramkaZQ, which puts the serial word ahead of the data; the
 * matching answers therefore carry their data from byte 7, while ZQTV-16 answers carry it from
 * byte 5. Each command function gives a frame and an expected length to an exchange helper, and
 * most reads add a decoder that fills the caller's object. The code also registers a mask with the
 * frame log, whose fixed byte positions depend on the same layout.
 */
#include "komendyzq.h"

#include "komendyklempos.h"
#include "logramek.h"
#include "wymianakomendy.h"

namespace {
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
// Function byte of the commands on recorded data: page pointer, page read and erase. F reads the
// other values and G writes or controls.
constexpr uint8_t D = 0x44;

// The variable exists only so that its initialiser runs and registers the mask during static
// initialisation. This takes effect only if this object file is linked into the program.
[[maybe_unused]] const bool maskaZarejestrowana = [] {
    DodajMaskeRamek(ZamaskujRamkeZQ);
    return true;
}();

// Only the low 16 bits of nr_seryjny are sent: 70000 goes out as 4464. Data that follows starts at
// byte 7 of the frame.
QByteArray ramkaZQ(uint8_t adres, uint8_t f, uint8_t sub, int32_t nr_seryjny, const QByteArray& dane = {}) {
    return ZbudujRamke(adres, f, sub, BajtySlowa(nr_seryjny) + dane);
}
}  // namespace

bool DekodujCzujnikZQ(const QByteArray& odp, int nrwcentr, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziCzujnikZQ) return false;
    const double pierwsze = SlowoZeZnakiem(odp, 8) / 10.0;
    const double drugie = SlowoZeZnakiem(odp, 10) / 10.0;
    dane.wilg = pierwsze;
    // A raw -3000 divided by 10.0 is exactly -300.0, so comparing doubles with == is reliable
    // here.
    dane.temperatura = drugie == -300.0 ? Wartosci::BrakKanalu : drugie;
    const uint8_t status = Bajt(odp, 12);
    dane.status = status;
    dane.tryb_pracy = Bajt(odp, 13);
    // Both bits matter: status 0x80 gives true, while 0xC0 and 0x00 give false.
    dane.Drzwi = (status & 0x80) && !(status & 0x40);
    dane.typ_jednostki = (status & 0x10) ? 1 : 0;
    // This overrides the temperature, humidity and unit set above, so it has to stay after those
    // assignments.
    if (nrwcentr > 10) {
        // A two-state input or output: its state is the first word.
        dane.temperatura = pierwsze;
        dane.wilg = Wartosci::BrakKanalu;
        dane.typ_jednostki = 20;
        dane.typ_jednostki2 = 20;
    }
    if (dane.wilg == -300.0) dane.wilg = Wartosci::BrakKanalu;
    // A humidity of exactly 0 is reported as no humidity, not as a measured zero.
    if (dane.wilg == 0.0) dane.wilg = Wartosci::BrakWilgotnosci;
    return true;
}

// The last byte used is 10, hence the minimum of 11. The full answer is 13 bytes: 7 before the
// data, two words and 2 closing bytes.
bool DekodujStronaZQ(const QByteArray& odp, TStronaKlempos& d) {
    if (odp.size() < 11) return false;
    d.nr_strony = Slowo(odp, 9);
    d.nrprobki = Slowo(odp, 7);
    return true;
}

// There is no serial word here, so the page is at byte 5, and the sample is two bytes further on
// than in the ZQ answer. Bytes 7 and 8 are not used.
bool DekodujStronaZQTV(const QByteArray& odp, TStronaKlempos& d) {
    if (odp.size() < 11) return false;
    d.nr_strony = Slowo(odp, 5);
    d.nrprobki = Slowo(odp, 9);
    return true;
}

// Byte 10, between the version text and the flash flag, is skipped. The flag counts as set only
// when its byte is exactly 1.
bool DekodujSetupZQ(const QByteArray& odp, TKonfigZQ& d) {
    if (odp.size() < 17) return false;
    d.wersja = QString::fromLatin1(odp.mid(7, 3));
    d.jestDataFlash = Bajt(odp, 11) == 1;
    d.ileczuj = Bajt(odp, 12);
    d.maksCzuj = Bajt(odp, 13);
    d.iloscCzujTemp = Bajt(odp, 14);
    d.iloscCzujDrzwi = Bajt(odp, 15);
    d.iloscCzujOut = Bajt(odp, 16);
    return true;
}

bool DekodujTekstyZQ(const QByteArray& odp, int pierwszy, int ile, TOpisyZQ& op) {
    if (pierwszy < 0 || ile < 0 || pierwszy + ile > int(op.n.size())) return false;
    // The last text needs only its 16 characters, not the full step of 20: five texts need 7 + 80
    // + 16 = 103 bytes, twelve need 243.
    if (odp.size() < 7 + 20 * (ile - 1) + 16) return false;
    for (int i = 0; i < ile; ++i) op.n[size_t(pierwszy + i)] = QString::fromLatin1(odp.mid(7 + 20 * i, 16));
    return true;
}

bool DekodujEkranZQ(const QByteArray& odp, QString& ekran) {
    if (odp.size() < 47) return false;
    // A copy, so the replacement below leaves odp as received. The 47-byte minimum guarantees a
    // full 40 characters.
    QByteArray b = odp.mid(7, 40);
    for (char& c : b)
        if (c == '\0' || c == '\x02') c = ' ';
    ekran = QString::fromLatin1(b);
    return true;
}

// Bytes 5 and 6 are dropped, which gives 275 - 2 = 273 bytes and moves the page data to where a
// ZQTV-16 answer has it. The length field and the closing bytes are copied as received, so they
// still describe the longer frame.
QByteArray StronaZQ(const QByteArray& odp) { return odp.left(5) + odp.mid(7); }

// A short set-up is filled up and sent, whereas the header and name blocks below are refused when
// short.
QByteArray KodujSetupZQ(const QByteArray& data) {
    return PoleStalejDlugosci(data, DlugoscBlokuSetupZQ, KrotkieDane::Dopelnij).value();
}

// The block starts at byte 7, so the masked bytes 60 to 65 are its bytes 53 to 58. The same
// positions serve both directions because the answer and the write request each have the serial
// word ahead of the block; a change to that layout must be matched here.
void ZamaskujRamkeZQ(QByteArray& ramka, const QByteArray&) {
    // The set-up block travels in frames of 204 bytes: the read answer and the write request. The
    // frame's own command decides, so a late answer to another request is masked too.
    if (SlowoRamki(ramka, 3) != DlugoscOdpowiedziSetupZQ) return;
    // Length alone is not enough: the answers to 0xFA and 0x86 are also expected to be 204 bytes,
    // and they stay readable in the log. The 0x84 read request is shorter and has already been
    // left alone by the length test.
    if (RamkaKomendy(ramka, F, 0x84) || RamkaKomendy(ramka, G, 0x84))
        ZamaskujBajty(ramka, PozycjaKoduDostepuZQ, DlugoscKoduDostepuZQ);
}

KodWynikuKomunikacji OdczytajCzujnikZQ(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t nrwcentr,
                                       int32_t nr_seryjny, const TParamTrans& trans) {
    const QByteArray ramka = ramkaZQ(adres, F, 0x00, nr_seryjny, QByteArray(1, char(nrwcentr)));
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziCzujnikZQ, trans, [&](const QByteArray& odp) {
        // The input number comes from the request, not from the answer, and decides whether the
        // words are read as a measurement or as a two-state input.
        DekodujCzujnikZQ(odp, nrwcentr, dane);
    });
}

KodWynikuKomunikacji AktualnaStronaIProbkaZQ(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres, int32_t nr_seryjny,
                                             const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ramkaZQ(adres, D, 0x03, nr_seryjny), 13, trans,
                            [&](const QByteArray& odp) { DekodujStronaZQ(odp, d); }, true);
}

KodWynikuKomunikacji CzytajRejestracjeZQ(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                         int32_t nr_seryjny, const TParamTrans& trans) {
    // The raw answer goes into a local buffer because the caller gets the shortened page. With any
    // result other than the two tested below, data keeps its earlier content.
    QByteArray odp;
    const KodWynikuKomunikacji w =
        OdczytajBlok(k, ramkaZQ(adres, D, 0x01, nr_seryjny, BajtySlowa(strona)), DlugoscOdpowiedziStronyZQ, odp, trans);
    if (w == Kod::OK || w == Kod::BrakEchaFunkcji) data = StronaZQ(odp);
    return w;
}

KodWynikuKomunikacji KasujRejestracjeZQ(TFkomunikacja& k, uint8_t adres, int32_t nr_seryjny, const TParamTrans& trans) {
    return WykonajKomende(k, ramkaZQ(adres, D, 0x04, nr_seryjny), 9, trans, true);
}

KodWynikuKomunikacji OdczytajCzasZQ(TFkomunikacja& k, QDateTime& czas, uint8_t adres, int32_t nr_seryjny,
                                    const TParamTrans& trans) {
    // The recorder sends the day first, so this needs DekodujCzasOdDnia and not the decoder used
    // for the ZQTV-16. KodZegara turns the decoder's success or failure into the result code. The
    // length is 7 + 6 clock bytes + 2 = 15.
    return OdczytajIDekoduj(k, ramkaZQ(adres, F, 0x1E, nr_seryjny), 15, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujCzasOdDnia(odp, 7, czas)); });
}

KodWynikuKomunikacji ZapiszCzasZQ(TFkomunikacja& k, const QDateTime& czas, uint8_t adres, int32_t nr_seryjny,
                                  const TParamTrans& trans) {
    return WykonajKomende(k, ramkaZQ(adres, G, 0x06, nr_seryjny, KodujCzasUrzadzenia(czas)), 9, trans, true);
}

KodWynikuKomunikacji ZapisCzestotliwosciZQ(TFkomunikacja& k, int32_t c, uint8_t adres, int32_t nr_seryjny,
                                           const TParamTrans& trans) {
    // The interval goes out as a 16-bit word, and a 0 is sent as given; only the read below
    // replaces it by 1.
    return WykonajKomende(k, ramkaZQ(adres, G, 0x83, nr_seryjny, BajtySlowa(c)), 9, trans, true);
}

KodWynikuKomunikacji OdczytCzestotliwosciZQ(TFkomunikacja& k, int32_t& c, uint8_t adres, int32_t nr_seryjny,
                                            const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ramkaZQ(adres, F, 0x82, nr_seryjny), 11, trans, [&](const QByteArray& odp) {
        c = Slowo(odp, 7);
        if (c == 0) c = 1;
    }, true);
}

KodWynikuKomunikacji CzytajSetupZQ(TFkomunikacja& k, TKonfigZQ& d, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans) {
    const QByteArray ramka = ramkaZQ(adres, F, 0xFA, nr_seryjny);
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziSetupZQ, trans, [&](const QByteArray& odp) {
        // Other reads of this recorder have the same answer length, so the echoed sub-command is
        // what identifies this answer. Testing it before decoding keeps d unchanged when it does
        // not match.
        if (Bajt(odp, 2) != 0xFA) return Kod::KrotkaOdpowiedz;
        DekodujSetupZQ(odp, d);
        return Kod::OK;
    });
}

KodWynikuKomunikacji OdczytajSetupZQ(TFkomunikacja& k, QByteArray& data, uint8_t adres, int32_t nr_seryjny,
                                     const TParamTrans& trans) {
    // ZapiszSetupZQ expects the bare block, so a caller that edits and writes back must first take
    // the 195 bytes from byte 7; the whole answer would put its 7 leading bytes into the settings.
    return OdczytajOdpowiedz(k, ramkaZQ(adres, F, 0x84, nr_seryjny), DlugoscOdpowiedziSetupZQ, data, trans);
}

KodWynikuKomunikacji ZapiszSetupZQ(TFkomunikacja& k, const QByteArray& data, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans) {
    return WykonajKomende(k, ramkaZQ(adres, G, 0x84, nr_seryjny, KodujSetupZQ(data)), 9, trans, true);
}

KodWynikuKomunikacji CzytajNaglowkiZQ(TFkomunikacja& k, TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny,
                                      const TParamTrans& trans) {
    // The five headers fill op.n[0] to op.n[4] and CzytajNazwyZQ fills op.n[5] to op.n[16], so
    // both reads can share one op without overwriting each other. The array needs at least 17
    // entries, or the decoder rejects the names.
    return OdczytajIDekoduj(k, ramkaZQ(adres, F, 0x86, nr_seryjny), DlugoscOdpowiedziSetupZQ, trans,
                            [&](const QByteArray& odp) { DekodujTekstyZQ(odp, 0, 5, op); });
}

KodWynikuKomunikacji ZapiszNaglowkiZQ(TFkomunikacja& k, const QByteArray& s, uint8_t adres, int32_t nr_seryjny,
                                      const TParamTrans& trans) {
    // With Odmow a short block gives an empty result, so the function returns before anything is
    // sent.
    const auto naglowki = PoleStalejDlugosci(s, DlugoscBlokuNaglowkowZQ, KrotkieDane::Odmow);
    if (!naglowki) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ramkaZQ(adres, G, 0x86, nr_seryjny, *naglowki), 9, trans);
}

KodWynikuKomunikacji CzytajNazwyZQ(TFkomunikacja& k, TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans) {
    // The length is 7 + 245 + 2 = 254, with the same 245-byte block that ZapiszNazwyZQ sends.
    return OdczytajIDekoduj(k, ramkaZQ(adres, F, 0x85, nr_seryjny), DlugoscOdpowiedziNazwZQ, trans,
                            [&](const QByteArray& odp) { DekodujTekstyZQ(odp, 5, 12, op); });
}

KodWynikuKomunikacji ZapiszNazwyZQ(TFkomunikacja& k, const QByteArray& s, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans) {
    const auto nazwy = PoleStalejDlugosci(s, DlugoscBlokuNazwZQ, KrotkieDane::Odmow);
    if (!nazwy) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ramkaZQ(adres, G, 0x85, nr_seryjny, *nazwy), 9, trans);
}

KodWynikuKomunikacji WyslijAlarmZQ(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                   int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj,
                                   uint8_t adres, int32_t nr_seryjny, const TParamTrans& trans) {
    // adresczuj selects the input and travels inside the alarm block, while adres is the
    // recorder's own address in the frame.
    return WykonajKomende(k,
                   ramkaZQ(adres, G, 0x29, nr_seryjny,
                           KodujAlarmKlempos(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, adresczuj)),
                   9, trans);
}

KodWynikuKomunikacji ZmienJednoskeZQ(TFkomunikacja& k, uint8_t adres, uint8_t jedn, int32_t nr_seryjny,
                                     const TParamTrans& trans) {
    return WykonajKomende(k, ramkaZQ(adres, G, 0x0B, nr_seryjny, QByteArray(1, char(jedn))), 9, trans, true);
}

KodWynikuKomunikacji NacisnijPrzyciskZQ(TFkomunikacja& k, uint8_t data, uint8_t adres, int32_t nr_seryjny,
                                        const TParamTrans& trans) {
    return WykonajKomende(k, ramkaZQ(adres, G, 0x98, nr_seryjny, QByteArray(1, char(data))), 9, trans);
}

KodWynikuKomunikacji ZrzutEkranuZQ(TFkomunikacja& k, QString& data, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ramkaZQ(adres, F, 0x83, nr_seryjny), DlugoscOdpowiedziEkranuZQ, trans,
                            [&](const QByteArray& odp) { DekodujEkranZQ(odp, data); });
}

KodWynikuKomunikacji CzytajNrSeryjnyZQ(TFkomunikacja& k, int32_t& nr, uint8_t adres, const TParamTrans& trans) {
    // Built with ZbudujRamke because the serial number is what is being asked for. The number is
    // therefore at byte 5, and its 16 bits are all that ramkaZQ needs for later requests.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x97), 9, trans, [&](const QByteArray& odp) {
        if (Bajt(odp, 2) != 0x97) return Kod::KrotkaOdpowiedz;
        nr = Slowo(odp, 5);
        return Kod::OK;
    });
}

KodWynikuKomunikacji AktualnaStronaIProbkaZQTV(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres,
                                               const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, D, 0x06), 15, trans,
                            [&](const QByteArray& odp) { DekodujStronaZQTV(odp, d); });
}

KodWynikuKomunikacji CzytajRejestracjeZQTV(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                           const TParamTrans& trans) {
    // The answer has no serial word to remove, so it goes straight into data without a local
    // buffer.
    return OdczytajBlok(k, ZbudujRamke(adres, D, 0x01, BajtySlowa(strona)), DlugoscOdpowiedziStronyZQTV, data, trans);
}

KodWynikuKomunikacji OdczytajCzasZQTV(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    // The clock starts at byte 5 and the answer is 5 + 6 + 2 = 13 bytes, two fewer than the
    // recorder's.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x1E), 13, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujCzasUrzadzenia(odp, 5, czas)); });
}

KodWynikuKomunikacji ZapiszCzasZQTV(TFkomunikacja& k, const QDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    // The clock block is the same as in ZapiszCzasZQ, but the sub-command is 0x01 here and 0x06
    // there, so the two writes are not interchangeable.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x01, KodujCzasUrzadzenia(czas)), 7, trans, true);
}

KodWynikuKomunikacji CzytajBiezaceZQTV16(TFkomunikacja& k, QByteArray& c, uint8_t adres, const TParamTrans& trans) {
    // The answer is handed over undecoded, and picking out the individual values is left to the
    // caller.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x00), DlugoscOdpowiedziBiezacychZQTV, c, trans);
}
