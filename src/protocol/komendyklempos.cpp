/*
 * Builds the KLEMPOS request frames and passes each, with its expected answer length, to the
 * shared exchange helpers, whose answers are then decoded at fixed byte positions. Blocks of fixed
 * size are checked before a frame is built, so a refused block sends nothing. Modem operations
 * share one sub-command and are told apart by an operation code in the first data byte. The file
 * also registers a rule with the frame log that hides the PIN, the SMS centre and the modem
 * settings; it recognises frames by function, sub-command and length, so a change of frame layout
 * must be made there too.
 */
#include "komendyklempos.h"

#include "logramek.h"
#include "wymianakomendy.h"

namespace {
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
constexpr uint8_t D = 0x44;
// Unlike the three function bytes above, this is a sub-command; it is sent under function F.
constexpr uint8_t GSM = 0x97;

QByteArray bajt(uint8_t v) { return QByteArray(1, char(v)); }

// Exists for its side effect: its initialiser registers the masking rule during static
// initialisation, so no exchange has to ask for it. Nothing reads the variable, hence the
// attribute.
[[maybe_unused]] const bool maskaZarejestrowana = [] {
    DodajMaskeRamek(ZamaskujRamkeKlempos);
    return true;
}();

KodWynikuKomunikacji odczytCzujnika(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t adresczuj,
                                    uint8_t nrwcentr, const TParamTrans& trans, uint8_t sub, bool bezKorekty) {
    QByteArray odp;
    // Sensor address 0 means asking the master at adres for its channel nrwcentr. Any other value
    // is used as the bus address itself, and then adres and nrwcentr play no part in the request.
    const bool przezMaster = adresczuj == 0;
    const QByteArray ramka = przezMaster ? ZbudujRamke(adres, F, sub, bajt(nrwcentr)) : ZbudujRamke(adresczuj, F, sub);
    const KodWynikuKomunikacji w = WymianaKomendy(
        k, ramka, przezMaster ? DlugoscOdpowiedziCzujnikKlemposPrzezMaster : DlugoscOdpowiedziCzujnikKlempos, odp, trans);
    // The door flags are cleared whatever the result, while the measured values change only after
    // a successful exchange; a caller must look at the result before using them.
    dane.Drzwi = false;
    dane.Drzwi2 = false;
    if (w == Kod::OK) DekodujCzujnikKlempos(UkladCzujnikaKlempos(odp), bezKorekty, dane);
    return w;
}

// A GSM operation: sub-command 0x97 with the operation code and its data.
QByteArray ramkaGSM(uint8_t adres, uint8_t operacja, const QByteArray& dane = {}) {
    return ZbudujRamke(adres, F, GSM, bajt(operacja) + dane);
}

// A block read whose answer must carry function F (3 otherwise): ile bytes from byte 5.
KodWynikuKomunikacji blokZFunkcjaF(const QByteArray& odp, int ile, QByteArray& blok) {
    // Another function byte means that the answer does not carry the requested block, so blok
    // keeps its previous content.
    if (Bajt(odp, 1) != F) return Kod::KrotkaOdpowiedz;
    blok = odp.mid(5, ile);
    return Kod::OK;
}

// A GSM operation answered by its status byte (byte 5 of an 8-byte answer).
KodWynikuKomunikacji operacjaGSM(TFkomunikacja& k, int32_t& status, uint8_t adres, uint8_t operacja,
                                 const QByteArray& dane, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ramkaGSM(adres, operacja, dane), 8, trans,
                            [&](const QByteArray& odp) { status = Bajt(odp, 5); });
}
}  // namespace

QByteArray UkladCzujnikaKlempos(const QByteArray& odp) {
    // The master's answer has one more byte at position 5. Cutting it out moves byte 6 to 5, byte
    // 10 to 9 and so on, which lets a single decoder serve both paths; an answer of any other
    // length passes unchanged.
    if (odp.size() == DlugoscOdpowiedziCzujnikKlemposPrzezMaster) return odp.left(5) + odp.mid(6);
    return odp;
}

bool DekodujCzujnikKlempos(const QByteArray& odp13, bool bezKorekty, TDaneQVT& dane) {
    if (odp13.size() < 11) return false;
    const double h = SlowoZeZnakiem(odp13, 5) / 10.0;
    // A corrected temperature comes in tenths and an uncorrected one in hundredths: 235 and 2350
    // both mean 23.5. Humidity is in tenths in both cases.
    const double t = SlowoZeZnakiem(odp13, 7) / (bezKorekty ? 100.0 : 10.0);
    // The value -300 marks a missing channel: raw -3000 in tenths, or -30000 for a temperature in
    // hundredths. Both quotients are exact in a double, so comparing with == works.
    dane.wilg = h == -300.0 ? Wartosci::BrakKanalu : h;
    dane.temperatura = t == -300.0 ? Wartosci::BrakKanalu : t;
    // A humidity of exactly zero is taken as not measured. A missing channel was replaced in the
    // step above, so the two cases stay distinct.
    if (dane.wilg == 0.0) dane.wilg = Wartosci::BrakWilgotnosci;
    const uint8_t status = Bajt(odp13, 9);
    dane.status = status;
    dane.tryb_pracy = Bajt(odp13, 10);
    // Bit 4 of the status byte selects the unit type: status 0x13 gives 1, status 0x03 gives 0.
    // The whole byte is kept in dane.status as well.
    dane.typ_jednostki = (status & 0x10) ? 1 : 0;
    return true;
}

bool DekodujStronaKlempos(const QByteArray& odp, TStronaKlempos& d) {
    // Two words at bytes 5 and 7 are needed, so the answer must reach byte 8. The sample number
    // comes first and the page number second.
    if (odp.size() < 9) return false;
    d.nrprobki = Slowo(odp, 5);
    d.nr_strony = Slowo(odp, 7);
    return true;
}

bool DekodujSetupKlempos(const QByteArray& odp, TKonfigKLEMPOS& d) {
    if (odp.size() < 11) return false;
    d.wersja = QString::fromLatin1(odp.mid(5, 3));
    d.testRTC = Bajt(odp, 8);
    d.DetekcjaFLASH = Bajt(odp, 9);
    d.ILeKlempos = Bajt(odp, 10);
    return true;
}

QByteArray KodujAlarmKlempos(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                             int32_t haktywne, int32_t opoznienie, uint8_t adresczuj) {
    // The delay is sent as at least 1: 0 and -5 both become 1, while 30 stays 30. The sensor
    // address comes first, then the delay, then the thresholds.
    return bajt(adresczuj) + BajtySlowa(opoznienie <= 0 ? 1 : opoznienie) +
           KodujProgiAlarmu(tmax, tmin, hmax, hmin, taktywne, haktywne);
}

// Overwrites the confidential fields of a frame in place. A frame is judged by its own function,
// sub-command and length word; zadanie, the request it belongs to, is consulted only in the last
// rule.
void ZamaskujRamkeKlempos(QByteArray& ramka, const QByteArray& zadanie) {
    // Every field is read through the frame's bounds: the rule sees every exchange of every family,
    // cut and garbled answers too.
    const std::optional<uint16_t> dlugosc = SlowoRamki(ramka, 3);
    // A frame cut before the end of its length word stops at byte 4 at the latest, and data fields
    // begin at byte 5, so there is nothing to hide in it.
    if (!dlugosc) return;
    // PIN entry request: the operation code, then the four PIN characters.
    if (RamkaKomendy(ramka, F, GSM) && dlugosc == 12 && BajtRamki(ramka, 5) == OperacjaGSMKlempos::WprowadzPIN)
        ZamaskujBajty(ramka, 6, DlugoscPINKlempos);
    // The SMS centre follows the operation code or status byte in the 20-byte frames of its read
    // answer and its write request.
    if (RamkaKomendy(ramka, F, GSM) && dlugosc == 20) ZamaskujBajty(ramka, 6, DlugoscCentrumSMSKlempos);
    // The GSM settings block: read answer and write request, 148 bytes.
    const bool blokGSM = dlugosc == DlugoscOdpowiedziGSMKlempos;
    // The length is tested besides the command because the short request for the block and the
    // short answer to its write carry the same command bytes but no settings.
    if ((RamkaKomendy(ramka, F, 0x32) || RamkaKomendy(ramka, G, 0x33)) && blokGSM)
        ZamaskujBajty(ramka, 5, DlugoscBlokuGSMKlempos);
    // A read answer whose function byte was damaged: the request says what it carries.
    if (RamkaKomendy(zadanie, F, 0x32) && BajtRamki(ramka, 2) == 0x32 && blokGSM)
        ZamaskujBajty(ramka, 5, DlugoscBlokuGSMKlempos);
}

KodWynikuKomunikacji OdczytajCzujnikKLEMPOS(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t adresczuj,
                                            uint8_t nrwcentr, const TParamTrans& trans) {
    // Sub-command 0x00 returns the corrected values, with the temperature in tenths.
    return odczytCzujnika(k, dane, adres, adresczuj, nrwcentr, trans, 0x00, false);
}

KodWynikuKomunikacji OdczytajCzujnikKLEMPOSBezKorekty(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres,
                                                      uint8_t adresczuj, uint8_t nrwcentr, const TParamTrans& trans) {
    // Sub-command 0x0A and the last argument belong together: this answer has its temperature in
    // hundredths, and decoding it as tenths would give ten times the value.
    return odczytCzujnika(k, dane, adres, adresczuj, nrwcentr, trans, 0x0A, true);
}

KodWynikuKomunikacji CzytajOfsetKlempos(TFkomunikacja& k, QByteArray& dane, uint8_t adres, uint8_t adresczuj,
                                        const TParamTrans& trans) {
    // The four offset bytes start at byte 6, after the 5-byte head and one further byte; with the
    // 2-byte CRC this makes the 12 bytes expected.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x2A, bajt(adresczuj)), 12, dane, trans, 6, 4);
}

// The sensor address precedes the bus address here, the reverse of CzytajOfsetKlempos. Both are
// uint8_t, so swapped arguments compile without an error. The temperature offset is sent before
// the humidity one.
KodWynikuKomunikacji WyslijOfsetyKlempos(TFkomunikacja& k, int16_t tof, int16_t wof, uint8_t adresczuj, uint8_t adres,
                                         const TParamTrans& trans) {
    QByteArray b = bajt(adresczuj);
    DodajSlowo(b, tof);
    DodajSlowo(b, wof);
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x2A, b), 7, trans);
}

KodWynikuKomunikacji OdczytEEpromKlempos(TFkomunikacja& k, QByteArray& c, uint8_t adres, uint8_t adresCzujnika,
                                         uint8_t nr_strony, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x64, bajt(adresCzujnika) + bajt(nr_strony)), 17, c, trans, 7,
                             DlugoscStronyEEpromKlempos, true);
}

KodWynikuKomunikacji ZapiszEEpromKlempos(TFkomunikacja& k, const QByteArray& c, uint8_t adres, uint8_t adresCzujnika,
                                         uint8_t nr_strony, const TParamTrans& trans) {
    // A short page is refused rather than padded, since padding would overwrite memory cells the
    // caller did not supply.
    const auto strona = PoleStalejDlugosci(c, DlugoscStronyEEpromKlempos, KrotkieDane::Odmow);
    if (!strona) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x65, bajt(adresCzujnika) + bajt(nr_strony) + *strona), 7, trans,
                          true);
}

KodWynikuKomunikacji SzukajCzujnikaKlempos(TFkomunikacja& k, QByteArray& data, uint8_t nrczujnika, uint8_t adres,
                                           const TParamTrans& trans) {
    // The search goes out under function G although it brings back data, so the function byte
    // alone does not tell reads from writes in this family.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, G, 0x79, bajt(nrczujnika)), 22, data, trans, 0, -1, true);
}

KodWynikuKomunikacji WyslijAlarmKlempos(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                        int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj,
                                        uint8_t adres, const TParamTrans& trans) {
    const QByteArray alarm = KodujAlarmKlempos(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, adresczuj);
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x29, alarm), 7, trans);
}

KodWynikuKomunikacji AktualnaStronaIProbkaKlempos(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres,
                                                  const TParamTrans& trans) {
    // The expected 11 bytes are the 5-byte head, the two words that DekodujStronaKlempos reads and
    // the CRC.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, D, 0x03), 11, trans,
                            [&](const QByteArray& odp) { DekodujStronaKlempos(odp, d); }, true);
}

KodWynikuKomunikacji CzytajRejestracjeKlempos(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                              const TParamTrans& trans) {
    // The page number travels as a two-byte word, so pages above 255 can be asked for: page 258 is
    // sent as 0x0102.
    return OdczytajBlok(k, ZbudujRamke(adres, D, 0x01, BajtySlowa(strona)), DlugoscOdpowiedziStronyKlempos, data,
                        trans);
}

KodWynikuKomunikacji KasujRejestracjeKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    // Only the sub-command separates clearing the recordings (0x04) from acknowledging them (0x02)
    // and from clearing the offsets (0x06); none of the three frames carries data that would tell
    // them apart.
    return WykonajKomende(k, ZbudujRamke(adres, D, 0x04), 7, trans, true);
}

KodWynikuKomunikacji PotwierdzenieRejestracjeKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, D, 0x02), 7, trans, true);
}

KodWynikuKomunikacji KasujOfsetyKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, D, 0x06), 7, trans, true);
}

KodWynikuKomunikacji UstawTrybPracyKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    // The request has no data byte, so the caller cannot choose among modes here.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x9B), 7, trans, true);
}

KodWynikuKomunikacji CzytajKonfiguracjeKlempos(TFkomunikacja& k, QByteArray& data, uint8_t obszar, uint8_t adres,
                                               const TParamTrans& trans) {
    // The area number is the first data byte in both directions, but the sub-commands differ: 0x78
    // reads an area and 0xFB writes it.
    return OdczytajBlok(k, ZbudujRamke(adres, F, 0x78, bajt(obszar)), DlugoscOdpowiedziKonfiguracjiKlempos, data,
                        trans);
}

KodWynikuKomunikacji ZapiszKonfiguracjeKlempos(TFkomunikacja& k, const QByteArray& data, uint8_t obszar,
                                               uint8_t adres, const TParamTrans& trans) {
    const auto obszarDanych = PoleStalejDlugosci(data, DlugoscObszaruKlempos, KrotkieDane::Odmow);
    // Refusing here means that the device receives no partly filled area; the caller gets the same
    // code as for a short answer.
    if (!obszarDanych) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, G, 0xFB, bajt(obszar) + *obszarDanych), 7, trans, true);
}

KodWynikuKomunikacji CzytajSetupKlempos(TFkomunikacja& k, TKonfigKLEMPOS& d, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0xFA), 13, trans, [&](const QByteArray& odp) {
        // The length does not identify this answer: the clock read below also expects 13 bytes.
        // Without the sub-command check a late clock answer could be decoded as a set-up; on a
        // mismatch d stays untouched.
        if (Bajt(odp, 2) != 0xFA) return Kod::KrotkaOdpowiedz;
        DekodujSetupKlempos(odp, d);
        return Kod::OK;
    });
}

KodWynikuKomunikacji OdczytCzestotliwosciKlempos(TFkomunikacja& k, int32_t& c, uint8_t adres,
                                                 const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x82), 9, trans, [&](const QByteArray& odp) {
        c = Slowo(odp, 5);
        // An interval of zero is reported as 1, so after a successful read the caller can divide
        // by it.
        if (c == 0) c = 1;
    }, true);
}

KodWynikuKomunikacji ZapisCzestotliwosciKlempos(TFkomunikacja& k, int32_t c, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x83, BajtySlowa(c)), 7, trans, true);
}

KodWynikuKomunikacji OdczytajCzasKlempos(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    // KodZegara turns the decoder's verdict into the result, so an exchange that worked can still
    // end in an error when the bytes form no valid clock.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x1E), 13, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujCzasOdDnia(odp, 5, czas)); });
}

KodWynikuKomunikacji ZapiszCzasKlempos(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                       const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x06, KodujCzasUrzadzenia(czas)), 7, trans, true);
}

KodWynikuKomunikacji ZapiszPredkoscTransKLEMPO(TFkomunikacja& k, uint8_t pred, uint8_t adres, uint8_t nowyadres,
                                               const TParamTrans& trans) {
    // Speed and address go out in one frame, so a caller that changes one of them must pass the
    // current value of the other.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x8D, bajt(pred) + bajt(nowyadres)), 7, trans, true);
}

KodWynikuKomunikacji KlemposSprawdzPIN(TFkomunikacja& k, int32_t& status, uint8_t adresRS, const TParamTrans& trans) {
    // The returned code tells whether the exchange worked, while status holds what the device
    // reported; both have to be checked.
    return operacjaGSM(k, status, adresRS, OperacjaGSMKlempos::SprawdzPIN, {}, trans);
}

KodWynikuKomunikacji KlemposWprowadzPIN(TFkomunikacja& k, int32_t& status, const QString& PIN, uint8_t adresRS,
                                        const TParamTrans& trans) {
    // The fixed PIN length also keeps the frame at 5 + 1 + 4 + 2 = 12 bytes, the length by which
    // ZamaskujRamkeKlempos finds it. A refused PIN leaves status unchanged.
    const auto pin = PoleStalejDlugosci(BajtyTekstu(PIN), DlugoscPINKlempos, KrotkieDane::Odmow);
    if (!pin) return Kod::KrotkaOdpowiedz;
    return operacjaGSM(k, status, adresRS, OperacjaGSMKlempos::WprowadzPIN, *pin, trans);
}

KodWynikuKomunikacji KlemposOdczytajCentrumSMS(TFkomunikacja& k, int32_t& status, QString& centrum, uint8_t adresRS,
                                               const TParamTrans& trans) {
    const QByteArray ramka = ramkaGSM(adresRS, OperacjaGSMKlempos::OdczytajCentrum);
    // Status is at byte 5 and the number follows from byte 6, the positions that the masking rule
    // covers for 20-byte frames.
    return OdczytajIDekoduj(k, ramka, 20, trans, [&](const QByteArray& odp) {
        status = Bajt(odp, 5);
        centrum = QString::fromLatin1(odp.mid(6, DlugoscCentrumSMSKlempos));
    });
}

KodWynikuKomunikacji KlemposZapiszCentrumSMS(TFkomunikacja& k, int32_t& status, const QString& centrum,
                                             uint8_t adresRS, const TParamTrans& trans) {
    // The number must fill its field, because the write request is masked in the log by its total
    // length of 20. Its answer is short and brings back only the status.
    const auto numer = PoleStalejDlugosci(BajtyTekstu(centrum), DlugoscCentrumSMSKlempos, KrotkieDane::Odmow);
    if (!numer) return Kod::KrotkaOdpowiedz;
    return operacjaGSM(k, status, adresRS, OperacjaGSMKlempos::ZapiszCentrum, *numer, trans);
}

KodWynikuKomunikacji KlemposPoziomsygnaluGSM(TFkomunikacja& k, int32_t& status, int32_t& poziom, uint8_t adresRS,
                                             const TParamTrans& trans) {
    const QByteArray ramka = ramkaGSM(adresRS, OperacjaGSMKlempos::PoziomSygnalu);
    // The 9 bytes are the head, one status byte, one level byte and the CRC.
    return OdczytajIDekoduj(k, ramka, 9, trans, [&](const QByteArray& odp) {
        status = Bajt(odp, 5);
        poziom = Bajt(odp, 6);
    });
}

KodWynikuKomunikacji KlemposOdczytajtekstySMS(TFkomunikacja& k, QByteArray& opisy, uint8_t adresRS,
                                              const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adresRS, F, 0x3C), DlugoscOdpowiedziTekstowSMSKlempos, opisy, trans, 5);
}

KodWynikuKomunikacji KlemposWyslijtekstySMS(TFkomunikacja& k, const QByteArray& opisy, uint8_t adresRS,
                                            const TParamTrans& trans) {
    // The texts are sent as one block of fixed size, so a caller changes a single text by reading
    // the block, editing it and writing it back whole.
    const auto teksty = PoleStalejDlugosci(opisy, DlugoscTekstowSMSKlempos, KrotkieDane::Odmow);
    if (!teksty) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adresRS, G, 0x3D, *teksty), 7, trans);
}

KodWynikuKomunikacji CzytajGSMKlempos(TFkomunikacja& k, QByteArray& ramka, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x32), DlugoscOdpowiedziGSMKlempos, trans,
                            [&](const QByteArray& odp) { return blokZFunkcjaF(odp, DlugoscBlokuGSMKlempos, ramka); });
}

KodWynikuKomunikacji ZapiszGSMKlempos(TFkomunikacja& k, const QByteArray& ramka, uint8_t adres,
                                      const TParamTrans& trans) {
    const auto blok = PoleStalejDlugosci(ramka, DlugoscBlokuGSMKlempos, KrotkieDane::Odmow);
    if (!blok) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x33, *blok), 7, trans);
}

KodWynikuKomunikacji CzytajAlarmyKlempos(TFkomunikacja& k, QByteArray& ramka, uint8_t strona, uint8_t adres,
                                         const TParamTrans& trans) {
    // Takes 260 bytes from byte 5, and only when the answer carries function F; otherwise ramka
    // keeps its old content.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x28, bajt(strona)), DlugoscOdpowiedziAlarmowKlempos, trans,
                            [&](const QByteArray& odp) { return blokZFunkcjaF(odp, 260, ramka); });
}

KodWynikuKomunikacji KlemposPytajoserwis(TFkomunikacja& k, uint8_t adresRS, const TParamTrans& trans) {
    // The question and the setting below share sub-command 0xC8 and differ only in the function
    // byte. The caller gets just the result code, no data from the answer.
    return WykonajKomende(k, ZbudujRamke(adresRS, F, 0xC8), 7, trans);
}

KodWynikuKomunikacji KlemposUstawserwis(TFkomunikacja& k, uint8_t adresRS, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adresRS, G, 0xC8), 7, trans);
}
