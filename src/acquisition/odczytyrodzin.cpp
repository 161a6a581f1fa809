// The polling thread's live reads of the ZQ inputs, the Klempo sensors, the ZigBit radio sensors and
// the door lamps of the radio sensors behind a radio controller.

#include "watekodczytu.h"

#include "kluczstron.h"
#include "plikistron.h"
#include "ponowklempos.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "zegar.h"

namespace {
// Numbers that a request carries as one byte.
bool JedenBajt(int v) { return v >= 0 && v <= 255; }
}  // namespace

void TMyThread::PozycjaPozaUkladem() {
    d.temperatura = Wartosci::BrakKomunikacji;
    d.wilg = Wartosci::BrakKomunikacji;
    d.czas_odczytu = Zegar::teraz();
    blad = Kod::KrotkaOdpowiedz;
}

void TMyThread::OdczytZQ() {
    // An input number that no frame can carry is not asked for.
    if (!JedenBajt(wCentr) || !JedenBajt(adres)) return PozycjaPozaUkladem();
    blad = OdczytajCzujnikZQPonow(d, uint8_t(adres), uint8_t(wCentr), nr_seryjny_centralki, t);
}

void TMyThread::OdczytKlempos() {
    if (!JedenBajt(wCentr) || !JedenBajt(adres) || !JedenBajt(adresRSCzuj)) return PozycjaPozaUkladem();
    blad = OdczytajCzujnikKLEMPOSPonow(d, uint8_t(adres), uint8_t(adresRSCzuj), uint8_t(wCentr), t);
}

void TMyThread::OdczytZigBit() {
    QByteArray odp;
    blad = odczytRadioZIGBEEPonow(odp, d, uint8_t(adres), nr, wCentr, t, true);
    d.typ_jednostki = uint8_t(Myjednostka1);
    if (typ == 21) d.typ_jednostki2 = uint8_t(Myjednostka2);
    d.Drzwi = false;
    d.Drzwi2 = false;
}

void TMyThread::DrzwiRadiowe() {
    // The doors are shown only when the sensor's cached flash header is of the newer format.
    QByteArray strona;
    InfoStronyRadio naglowek;
    if (CzytajPlikFlash(KluczStronCzujnika(NR_CENTRALKI, wCentr), strona, naglowek) != 0 || naglowek.format == 0) {
        d.Drzwi = false;
        d.Drzwi2 = false;
    }
}
