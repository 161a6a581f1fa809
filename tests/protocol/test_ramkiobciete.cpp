// Frames cut at every length: each masking rule of the frame log, alone and through the exchange
// that applies them all, masks every secret byte a cut request or answer still holds and changes
// nothing else (but the CRC of a frame it changed); each decoder that reads fields of a frame refuses
// it while it is too short and, from the length it accepts on, decodes exactly what the whole frame
// gives. The whole frames carry distinct non-zero bytes, so a length check that falls short of a
// field shows as a different result; the debug build stops on any read past the end.

#include "crc16modbus.h"
#include "komendy3kanaly.h"
#include "komendyferox.h"
#include "komendyidentyfikacja.h"
#include "komendyklempos.h"
#include "komendykrd.h"
#include "komendyomnibloc.h"
#include "komendypavona.h"
#include "komendyqvdl.h"
#include "komendyqvt.h"
#include "komendyradio.h"
#include "komendyrnq020.h"
#include "komendyzigbit.h"
#include "komendyzq.h"
#include "komendyztw.h"
#include "komunikacjaudp.h"
#include "logramek.h"
#include "obciecia.h"
#include "odczytsektorow.h"
#include "pamiecsektorow.h"
#include "symulatorudp.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

// Feeds frames cut at every length to the decoders and to the masking rules of the frame log.
// Dekodery() pairs whole frames with decoders that turn their result into text, and a shared check
// compares the cuts with the whole. Sekrety() pairs exchanges with the positions of their secrets,
// and SprawdzMaske compares a frame byte by byte before and after masking. Decoders that need the
// current time get the fixed Teraz, so that two runs over the same bytes give the same text.
const QDateTime Teraz(QDate(2024, 6, 10), QTime(8, 30));

QByteArray Bajty(std::initializer_list<int> b) {
    QByteArray w;
    // Values above 127 go through uint8_t first, so they can be written as plain numbers on
    // platforms where char is signed.
    for (int v : b) w.append(char(uint8_t(v)));
    return w;
}
// n distinct non-zero bytes from `od` on.
QByteArray Wzor(int n, int od = 0x11) {
    QByteArray w;
    // The values stay within 1 to 255, as 1 is added after the remainder. They are distinct for up
    // to 255 bytes because 7 and 255 have no common factor; longer patterns repeat from there.
    // With the default start the first bytes are 18, 25 and 32, and the 35th wraps round to 1.
    for (int i = 0; i < n; ++i) w.append(char(uint8_t(1 + (od + 7 * i) % 255)));
    return w;
}
// For frames that ZbudujRamke can't build because they have no length word, such as the Modbus
// answers below. The array is taken by value, so the caller's bytes stay without a CRC.
QByteArray ZCRC(QByteArray r) {
    DodajCRC(r);
    return r;
}

// A decoded result as text, so that results of every kind compare alike.
QString Pola(std::initializer_list<QVariant> p) {
    // The separator keeps neighbouring fields apart: without it 1 and 23 would read the same as 12
    // and 3.
    QStringList l;
    for (const QVariant& v : p) l << v.toString();
    return l.join(QLatin1Char('|'));
}
// Only fields listed here are compared. A field added to TDaneQVT and filled by a decoder has to
// be added here too, or a wrong value in it will pass unnoticed.
QString Opis(const TDaneQVT& d) {
    return Pola({d.temperatura, d.wilg, d.pom3, d.status, d.tryb_pracy, d.Drzwi2, d.Drzwi, d.typ_jednostki,
                 d.typ_jednostki2, d.czas_odczytu, d.sygnal_bateria, d.podzielnik1, d.podzielnik2,
                 d.ZamienioneJednostki, d.zmianaDrzwi, d.PokazacDrzwi, d.strona_rej, d.sygnal, d.bateria,
                 d.nadrzedny, d.jestWrej, d.wilgotnosc1, d.wilgotnosc2, d.flagaBledu});
}
// A refused frame gives no value at all, so it can't be confused with an accepted frame whose text
// happens to be empty.
std::optional<QString> Jesli(bool przyjeta, const QString& opis) { return przyjeta ? std::optional(opis) : std::nullopt; }

// A decoder of TDaneQVT readings that says whether it took the frame.
template <class F>
DekoderObciecia Odczyt(F f) {
    // The reading is created anew for every call. A field the decoder doesn't set keeps its
    // default and can't carry over from another cut.
    return [f](const QByteArray& r) {
        TDaneQVT d;
        const bool ok = f(r, d);
        return Jesli(ok, Opis(d));
    };
}

// The list of frames and their decoders. The payloads are made of Wzor except where a decoder
// accepts only certain values, such as a clock; there valid bytes are put in, as a decoder that
// refuses the whole frame would leave nothing to compare the cuts with.
std::vector<PrzypadekObciecia> Dekodery() {
    std::vector<PrzypadekObciecia> p;
    auto dodaj = [&](std::string opis, const QByteArray& r, DekoderObciecia d) { p.push_back({std::move(opis), r, std::move(d)}); };

    // This clock stands at byte 10, so five pattern bytes fill the space between the header and
    // the year.
    dodaj("device clock", ZbudujRamke(1, 'F', 0x64, Wzor(5) + Bajty({24, 6, 10, 8, 30, 15})), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujDateUrzadzenia(c, r), Pola({c}));
    });

    // Klempos.
    for (bool bez : {false, true}) {
        dodaj("Klempos sensor", ZbudujRamke(17, 'F', 0, Wzor(6)),
              Odczyt([bez](const QByteArray& r, TDaneQVT& d) { return DekodujCzujnikKlempos(r, bez, d); }));
        // The answer that comes through the master has another layout. UkladCzujnikaKlempos
        // rearranges it, after which the same decoder reads both; it is the rearranged frame that
        // gets cut here.
        dodaj("Klempos sensor through the master", UkladCzujnikaKlempos(ZbudujRamke(4, 'F', 0, Wzor(7))),
              Odczyt([bez](const QByteArray& r, TDaneQVT& d) { return DekodujCzujnikKlempos(r, bez, d); }));
    }
    dodaj("Klempos page pointer", ZbudujRamke(4, 'D', 3, Wzor(4)), [](const QByteArray& r) {
        TStronaKlempos s;
        return Jesli(DekodujStronaKlempos(r, s), Pola({s.nr_strony, s.nrprobki}));
    });
    // This clock starts with the day: 10, 24, 6 is 10 June 2024, followed by hour, minute and
    // second. The year-first decoder used further down needs the same date as 24, 6, 10.
    dodaj("Klempos clock", ZbudujRamke(4, 'F', 0x1E, Bajty({10, 24, 6, 8, 30, 15})), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujCzasOdDnia(r, 5, c), Pola({c}));
    });
    dodaj("Klempos header", ZbudujRamke(4, 'F', 0xFA, "2.1" + Wzor(3)), [](const QByteArray& r) {
        TKonfigKLEMPOS k;
        return Jesli(DekodujSetupKlempos(r, k), Pola({k.wersja, k.testRTC, k.DetekcjaFLASH, k.ILeKlempos}));
    });

    // Omnibloc.
    for (int rodzaj : {0, 4, 6, 9}) {
        QByteArray d = Wzor(26);
        // Payload byte 14 holds the kind of the sensor, which is byte 19 of the frame. It is set
        // by hand because the pattern would give just one arbitrary value there.
        d[14] = char(rodzaj);
        for (bool drugi : {false, true})
            dodaj("Omnibloc radio sensor of kind " + std::to_string(rodzaj), ZbudujRamke(3, 'F', 0x30, d),
                  Odczyt([drugi](const QByteArray& r, TDaneQVT& w) { return DekodujRadioOmnibloc(r, drugi, Teraz, w); }));
    }
    // The wired sensor sends its time backwards, from the seconds to the year: 15, 30, 8, 10, 6,
    // 24 is 08:30:15 on 10 June 2024.
    dodaj("Omnibloc wired sensor", ZbudujRamke(3, 'F', 0x15, Wzor(7) + Bajty({15, 30, 8, 10, 6, 24})),
          Odczyt([](const QByteArray& r, TDaneQVT& d) { return DekodujCzujnikOmnibloc(r, d); }));
    dodaj("Omnibloc record number", ZbudujRamke(3, 'F', 0x09, Wzor(4)), [](const QByteArray& r) {
        int32_t n = 0;
        return Jesli(DekodujNumerRejOmnibloc(r, n), Pola({n}));
    });
    dodaj("Omnibloc identification", ZbudujRamke(3, 'J', 0x00, Wzor(10)), [](const QByteArray& r) {
        uint32_t data = 0, numer = 0;
        return Jesli(DekodujSoftOmnibloc(r, data, numer), Pola({data, numer}));
    });
    dodaj("Omnibloc clock", ZbudujRamke(3, 'G', 0x04, Bajty({24, 6, 10, 8, 30, 15})), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujCzasUrzadzenia(r, 5, c), Pola({c}));
    });

    // ZQ and ZQTV-16.
    for (int wejscie : {1, 11})
        dodaj("ZQ input", ZbudujRamke(5, 'F', 0, Wzor(43)),
              Odczyt([wejscie](const QByteArray& r, TDaneQVT& d) { return DekodujCzujnikZQ(r, wejscie, d); }));
    dodaj("ZQ page pointer", ZbudujRamke(5, 'D', 3, Wzor(6)), [](const QByteArray& r) {
        TStronaKlempos s;
        return Jesli(DekodujStronaZQ(r, s), Pola({s.nr_strony, s.nrprobki}));
    });
    dodaj("ZQTV-16 page pointer", ZbudujRamke(6, 'D', 6, Wzor(8)), [](const QByteArray& r) {
        TStronaKlempos s;
        return Jesli(DekodujStronaZQTV(r, s), Pola({s.nr_strony, s.nrprobki}));
    });
    // Two bytes stand before the day, so the clock begins at 7 and not at 5 as in the Klempos
    // frame.
    dodaj("ZQ clock", ZbudujRamke(5, 'F', 0x1E, Bajty({0x11, 0x70, 10, 24, 6, 8, 30, 15})), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujCzasOdDnia(r, 7, c), Pola({c}));
    });
    dodaj("ZQTV-16 clock", ZbudujRamke(6, 'F', 0x1E, Bajty({24, 6, 10, 8, 30, 15})), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujCzasUrzadzenia(r, 5, c), Pola({c}));
    });
    dodaj("ZQ header", ZbudujRamke(5, 'F', 0xFA, Wzor(2) + "1.2" + Wzor(192)), [](const QByteArray& r) {
        TKonfigZQ k;
        return Jesli(DekodujSetupZQ(r, k), Pola({k.wersja, k.jestDataFlash, k.ileczuj, k.maksCzuj, k.iloscCzujTemp,
                                                  k.iloscCzujDrzwi, k.iloscCzujOut}));
    });
    // Both answers fill the same list of texts: the first gives five entries from 0, the second
    // twelve from 5. Each has its own fixed length.
    const struct {
        int pierwszy, ile, dlugosc;
    } teksty[] = {{0, 5, DlugoscOdpowiedziSetupZQ}, {5, 12, DlugoscOdpowiedziNazwZQ}};
    for (const auto& t : teksty)
        dodaj("ZQ texts", ZbudujRamke(5, 'F', 0x86, Wzor(t.dlugosc - 7, 0x41)), [t](const QByteArray& r) {
            // The texts are joined in full, so entries outside the range of this answer are
            // compared as well and have to stay the same.
            TOpisyZQ op;
            const bool ok = DekodujTekstyZQ(r, t.pierwszy, t.ile, op);
            return Jesli(ok, QStringList(op.n.begin(), op.n.end()).join(QLatin1Char('|')));
        });
    dodaj("ZQ screen", ZbudujRamke(5, 'F', 0x83, Wzor(42, 0x41)), [](const QByteArray& r) {
        QString e;
        return Jesli(DekodujEkranZQ(r, e), e);
    });

    // QVT sensors.
    dodaj("QVT", ZbudujRamke(1, 'F', 0, Wzor(4)), Odczyt([](const QByteArray& r, TDaneQVT& d) { return DekodujQVT(r, d); }));
    // The two switches of the decoder are tried in all four combinations, since each may read the
    // same bytes differently.
    for (bool licznik : {false, true})
        for (bool zamien : {false, true})
            dodaj("QVTH", ZbudujRamke(2, 'F', 0, Wzor(6)), Odczyt([=](const QByteArray& r, TDaneQVT& d) {
                      return DekodujQVTH(r, licznik, zamien, d);
                  }));
    dodaj("QVTH uncorrected", ZbudujRamke(2, 'F', 0x0A, Wzor(6)),
          Odczyt([](const QByteArray& r, TDaneQVT& d) { return DekodujQVTHBezKorekty(r, d); }));
    dodaj("QVADC", ZbudujRamke(4, 'F', 0, Wzor(8)), Odczyt([](const QByteArray& r, TDaneQVT& d) { return DekodujQVADC(r, d); }));
    dodaj("QVTHR", ZbudujRamke(5, 'F', 1, Wzor(9)),
          Odczyt([](const QByteArray& r, TDaneQVT& d) { return DekodujQVTHR(r, 5, -5, Teraz, d); }));

    // Three-channel recorder, ZTW, identification, RNQ-020.
    QByteArray blok3 = Wzor(24);
    // The pattern alone would give a year byte of 81 and a month of 88, and the clock decoders
    // would refuse even the whole frame. The six bytes from payload byte 9 are therefore a real
    // date, at frame bytes 14 to 19.
    blok3.replace(9, 6, Bajty({24, 6, 10, 8, 30, 15}));
    for (int kanal = 1; kanal <= 3; ++kanal)
        dodaj("three-channel recorder", ZbudujRamke(6, 'F', 1, blok3),
              Odczyt([kanal](const QByteArray& r, TDaneQVT& d) { return Dekoduj3Kanaly(r, kanal, d); }));
    dodaj("three-channel page", ZbudujRamke(6, 'F', 1, blok3), [](const QByteArray& r) {
        TStronaKlempos s;
        return Jesli(DekodujStrone3Kanaly(r, s), Pola({s.nr_strony, s.nrprobki}));
    });
    dodaj("three-channel clock", ZbudujRamke(6, 'F', 1, blok3), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujCzas3Kanaly(r, c), Pola({c}));
    });
    // The answer to setting the clock has the time right after the header, while the answer to
    // reading it has it at byte 14. That is why there are two decoders.
    dodaj("three-channel clock set", ZbudujRamke(6, 'G', 2, Bajty({24, 6, 10, 8, 30, 15})), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujZapisanyCzas3Kanaly(r, c), Pola({c}));
    });
    dodaj("three-channel identification", ZbudujRamke(6, 'F', 0x15, Bajty({TypRejestratora3Kanaly}) + Wzor(16)),
          [](const QByteArray& r) {
              QString soft;
              return Jesli(DekodujSoft3Kanaly(r, soft) == Kod::OK, soft);
          });
    // The first and the last of the sixteen channels mark the two ends of the data the decoder can
    // reach.
    for (int kanal : {1, 16})
        dodaj("ZTW channel", ZbudujRamke(7, 'F', 0, Wzor(70)),
              Odczyt([kanal](const QByteArray& r, TDaneQVT& d) { return DekodujZTW(r, kanal, d); }));
    dodaj("identification", ZbudujRamke(1, 'F', 0x15, Wzor(17)), [](const QByteArray& r) {
        TInfo i;
        return Jesli(DekodujInfoCzujnik(r, i), Pola({i.typ, i.podtyp, i.numer, i.data_produkcji, i.wersja_programu}));
    });
    dodaj("sensor parameters", ZbudujRamke(1, 'F', 0x16, Wzor(3)), [](const QByteArray& r) {
        TParametryCzujnika c;
        return Jesli(DekodujParametryCzujnika(r, c), Pola({c.predkosc, c.parzystosc, c.adres}));
    });
    // A Modbus answer: address, function 3, a byte count of 8 and four registers of two bytes.
    // There is no length word, so the frame is put together by hand.
    dodaj("RNQ-020 registers", ZCRC(Bajty({8, 3, 8}) + Wzor(8)), [](const QByteArray& r) {
        std::vector<uint16_t> w;
        const bool ok = DekodujRejestryRNQ020(r, 4, w);
        // The text is built for refused frames as well, when the list may be empty. The registers
        // are therefore read only if there are four of them.
        return Jesli(ok, Pola({w.size() == 4 ? w[0] : 0, w.size() == 4 ? w[3] : 0}));
    });

    // FEROX, QVDL and QVSA, KRD.
    for (int wcentr = 1; wcentr <= 4; ++wcentr)
        for (bool f70 : {false, true})
            dodaj("FEROX current", ZbudujRamke(3, 'F', 0, Wzor(6)), [=](const QByteArray& r) {
                // The raw bytes the decoder hands back are compared along with the reading, as
                // both come from the same frame.
                QByteArray surowe;
                TDaneQVT d;
                const bool ok = DekodujBiezaceFEROX(r, wcentr, f70, Teraz, surowe, d) == Kod::OK;
                return Jesli(ok, Opis(d) + surowe.toHex());
            });
    dodaj("FEROX status", ZbudujRamke(3, 'F', 0x37, Wzor(93)), [](const QByteArray& r) {
        TDaneFerox f;
        const bool ok = DekodujDaneFerox(f, r) == Kod::OK;
        return Jesli(ok, Pola({f.typ_sterownika, f.wskaznik_rej, f.czas, f.wersja, f.odczyty[0], f.odczyty[2], f.alarmy,
                               f.podstawa_czasu, f.ZadanaGodzina, f.ZadanaMinuta, f.czasWsek, f.planowanyczasEndsek,
                               f.zadane[0], f.zadane[2], f.tryb_pracy, f.autoStartsek}));
    });
    QByteArray rejestry = Wzor(DlugoscRejestrowQVDL - 7);
    // One byte in every eight from payload byte 150 on is replaced, one for each of the 32
    // sensors. The high nibble runs from 1 to 15 and is never zero: sensor 1 gets 0x20, sensor 14
    // gets 0xF0 and sensor 15 starts again with 0x10.
    for (int n = 1; n <= 32; ++n) rejestry[150 + 8 * (n - 1)] = char(((n % 15) + 1) << 4);  // valid: high nibble only
    // Sensors 1 and 32 are the two ends of the block, so their fields lie at the lowest and the
    // highest positions.
    for (int n : {1, 32})
        for (int typ : {0, 8, 16, 17})
            dodaj("QVDL sensor " + std::to_string(n), ZbudujRamke(1, 'F', 0, rejestry), [=](const QByteArray& r) {
                TDaneQVT d;
                const bool ok = DekodujOdczytZCentralkiKablowej(n, d, r, typ) == Kod::OK;
                return Jesli(ok, Opis(d));
            });
    for (int n : {1, 32})
        dodaj("QVDL record bytes", ZbudujRamke(1, 'F', 0, rejestry), [n](const QByteArray& r) {
            const uint32_t b = BajtyRejestracjiQVDL(r, n);
            // This function has no separate success flag, so zero is taken as a refusal. That
            // works here because the pattern holds no zero bytes.
            return Jesli(b != 0, Pola({b}));
        });
    dodaj("QVSA state", ZbudujRamke(2, 'F', 0, Wzor(65)), [](const QByteArray& r) {
        TDaneQVT d;
        TDaneQVSA s;
        const bool ok = DekodujQVSA(r, 21, true, Teraz, d, s);
        return Jesli(ok, Opis(d) + Pola({s.temp, s.wilg, s.tempPar, s.cisnienie, s.ZadTempKomory, s.ZadTempParownika,
                                         s.DataCzas, s.Wersja, s.Dioda_alarm, s.WE_Alarm, s.drzwi, s.Reg_adres,
                                         s.AlarmAdres, s.AlarmStatus, s.ControlMode}));
    });
    for (int kanal : {1, 8})
        dodaj("KRD channel", ZCRC(Bajty({2, 4, 32}) + Wzor(32)), [kanal](const QByteArray& r) {
            TDaneQVT d;
            const bool ok = DekodujOdczytKRD(kanal, d, r, 0) == Kod::OK;
            // This decoder isn't given Teraz, and the time of reading is no part of the frame. It
            // is cleared so that it plays no role when two runs are compared.
            d.czas_odczytu = {};
            return Jesli(ok, Opis(d));
        });
    // The clock is tried at the start of the data and three bytes in, which shows that the length
    // check takes the starting position into account. The four bytes after the digits let a cut
    // frame still hold the whole clock.
    for (int od : {0, 3})
        dodaj("KRD clock", Wzor(od) + CyfryCzasuKRD(QDateTime(QDate(2024, 6, 10), QTime(8, 30, 15))) + Wzor(4),
              [od](const QByteArray& r) {
                  QDateTime c;
                  return Jesli(DekodujCzasKRD(r, od, c), Pola({c}));
              });

    // Radio controller and ZigBit.
    dodaj("radio controller clock", ZbudujRamke(9, 'F', 4, Bajty({24, 6, 10, 8, 30, 15})), [](const QByteArray& r) {
        QDateTime c;
        return Jesli(DekodujCzasUrzadzenia(r, 5, c), Pola({c}));
    });
    // The date is in the record's own order: 8 h, day 10, month 6, year 24, minute 30. The twelve
    // pattern bytes cover the serial number, the eight one-byte fields, the version and one more
    // byte.
    dodaj("radio controller set-up", ZbudujRamke(9, 'F', 9, Bajty({8, 10, 6, 24, 30}) + Wzor(12)), [](const QByteArray& r) {
        TSetupRadio s;
        return Jesli(DekodujSetupRadio(r, s), Pola({s.Czas_OstatniejModyfikacji, s.nr_seryjny, s.nr_sieci, s.Nr_modbus,
                                                    s.Predkosc, s.refresh_rate, s.Time_out_Sensor, s.Numb_Stored_page,
                                                    s.Max_Time_Out_com, s.Time_Of_Sensor, s.WersjaProg}));
    });
    dodaj("alarm centre settings", ZbudujRamke(9, 'F', 0x50, Wzor(25, 0x30)), [](const QByteArray& r) {
        QString n1, n2;
        int32_t czas = 0;
        return Jesli(DekodujUstawieniaCentraliAlRadio(r, n1, n2, czas), Pola({n1, n2, czas}));
    });
    for (int rodzaj : {0, 4, 6}) {
        QByteArray d = Wzor(26);
        d[14] = char(rodzaj);
        dodaj("ZigBit sensor of kind " + std::to_string(rodzaj), ZbudujRamke(8, 'F', 2, d),
              Odczyt([](const QByteArray& r, TDaneQVT& w) { return DekodujRadioZigBit(r, Teraz, w); }));
    }

    // PAVONA PLUS and the network path.
    dodaj("PAVONA PLUS limits", ZbudujRamke(1, 'F', 'c', Wzor(21)), [](const QByteArray& r) {
        TLimityPavona l;
        return Jesli(DekodujLimityPavona(r, l), Pola({l.opoznienie, l.taktywne, l.haktywne, l.taktywne2, l.haktywne2,
                                                      l.tmax, l.tmin, l.hmax, l.hmin, l.tmax2, l.tmin2, l.hmax2, l.hmin2,
                                                      l.opoznienie2}));
    });
    // The decoder is told which sector was asked for, so the simulated answer has to be built for
    // the same number.
    const uint32_t sektor = 0x1234;
    dodaj("sector answer", devsim::OdpowiedzSektora(1, sektor, devsim::WzorSektora(sektor)), [](const QByteArray& r) {
        const auto d = DaneSektora(r, sektor);
        return Jesli(d.has_value(), QString::fromLatin1(d.value_or(QByteArray()).toHex()));
    });
    // Four different bytes, so a number put together in the wrong order or from the wrong place
    // would not match.
    const uint32_t numer = 0x01020304;
    dodaj("datagram", devsim::DatagramUDP(numer, ZbudujRamke(4, 'F', 0, Wzor(6))), [](const QByteArray& r) {
        const QByteArray ramka = RamkaZDatagramu(r, numer);
        // An empty array stands for refusal, as a frame is never empty.
        return Jesli(!ramka.isEmpty(), QString::fromLatin1(ramka.toHex()));
    });
    // The datagram carries no frame, which leaves only the part that the serial number is read
    // from.
    dodaj("serial number of a datagram", devsim::DatagramUDP(numer, {}), [](const QByteArray& r) {
        const auto n = NumerSeryjnyUDP(r);
        return Jesli(n.has_value(), Pola({n.value_or(0)}));
    });
    // The datagram itself is addressed to WszystkieUrzadzenia; the number looked for is inside the
    // frame it carries. Reading the outer number by mistake would give a different result.
    dodaj("search answer", devsim::DatagramUDP(WszystkieUrzadzenia, devsim::RamkaOdpowiedziSzukania(numer)),
          [](const QByteArray& r) {
              const auto n = NumerZOdpowiedziSzukania(r);
              return Jesli(n.has_value(), Pola({n.value_or(0)}));
          });
    return p;
}

// A new decoder comes under this check as soon as a whole, valid frame for it is added to
// Dekodery().
TEST(RamkiObciete, DekoderOdrzucaKrotkaRamkeIOdSwojejDlugosciDajeToCoCala) { SprawdzObciecia(Dekodery()); }

// The decoders that take whatever part of the frame there is: a cut frame gives the fields it
// holds whole, the others keep their value.
TEST(RamkiObciete, DekoderCzesciowyCzytaTylkoPolaWRamce) {
    const QByteArray nazwa = ZbudujRamke(1, 'F', '2', Wzor(17, 0x41));
    const QString cala = DekodujNazwePavona(nazwa);
    // The name takes payload bytes 5 to 21. Cut at 10, the frame gives five characters; from 22 on
    // it gives all 17, and the upper limit of the clamp keeps the CRC bytes out of the name.
    for (int n = 0; n <= nazwa.size(); ++n)
        EXPECT_EQ(DekodujNazwePavona(nazwa.left(n)), cala.left(std::clamp(n - 5, 0, 17))) << n;

    // Three header bytes, 130 of data and two at the end. The data are 30 two-byte values followed
    // by 70 single bytes.
    const QByteArray funkcje = Bajty({2, 4, 0}) + Wzor(130) + Bajty({0, 0});
    TFunkcjeKRD wzor;
    DekodujFunkcjeKRD(funkcje, wzor);
    for (int n = 0; n <= funkcje.size(); ++n) {
        SCOPED_TRACE(n);
        TFunkcjeKRD f;
        // A marker in every field shows which ones the decoder left alone.
        std::fill(std::begin(f.F), std::end(f.F), int16_t(-7));
        DekodujFunkcjeKRD(funkcje.left(n), f);
        for (int i = 0; i < 100; ++i) {
            // The first 30 values are words from byte 3 on, so F[29] ends at byte 62. The rest are
            // single bytes at 33 + i, from F[30] at 63 to F[99] at 132.
            const int od = i < 30 ? 3 + 2 * i : 33 + i;
            const int koniec = i < 30 ? od + 2 : od + 1;
            // A value is compared if it lies wholly inside the cut and must keep the marker if it
            // starts at or after the end. A word cut in half, such as F[0] at n = 4, meets neither
            // condition.
            if (koniec <= n) EXPECT_EQ(f.F[i], wzor.F[i]) << i;
            if (od >= n) EXPECT_EQ(f.F[i], -7) << i;
        }
    }
}

// A frame carrying secrets and where they stand in it.
struct Sekret {
    std::string opis;
    QByteArray zadanie;      // the request of the exchange
    QByteArray ramka;        // the frame that carries them: the request itself or its answer
    // Positions count from the first byte of the frame, not of the payload, so payload byte k is 5
    // + k.
    std::set<int> pozycje;
    MaskaRamek regula;       // the family's own rule
};

// The range excludes its end: Od(6, 4) is 6, 7, 8 and 9.
std::set<int> Od(int od, int ile) {
    std::set<int> s;
    for (int i = od; i < od + ile; ++i) s.insert(i);
    return s;
}

// Exchanges to be masked. For a write the request itself carries the secret and is given twice;
// for a read the secret is in the answer, and the request stands beside it because the rule may
// need it to know what the answer holds. An entry with no positions demands that the frame comes
// through unchanged.
std::vector<Sekret> Sekrety() {
    std::vector<Sekret> s;
    // The operation code takes byte 5, so the four digits of the PIN are bytes 6 to 9.
    const QByteArray pin = ZbudujRamke(4, 'F', 0x97, Bajty({OperacjaGSMKlempos::WprowadzPIN}) + "4321");
    s.push_back({"Klempos PIN entry", pin, pin, Od(6, 4), ZamaskujRamkeKlempos});
    const QByteArray centrum = ZbudujRamke(4, 'F', 0x97, Bajty({OperacjaGSMKlempos::OdczytajCentrum}));
    // Where the request has the operation code, this answer has a zero. The answer alone doesn't
    // say that a centre number follows; that can only be learnt from the request.
    s.push_back({"Klempos SMS centre read", centrum, ZbudujRamke(4, 'F', 0x97, Bajty({0}) + "+48601000111"), Od(6, 12),
                 ZamaskujRamkeKlempos});
    const QByteArray zapisCentrum = ZbudujRamke(4, 'F', 0x97, Bajty({OperacjaGSMKlempos::ZapiszCentrum}) + "+48601000111");
    s.push_back({"Klempos SMS centre write", zapisCentrum, zapisCentrum, Od(6, 12), ZamaskujRamkeKlempos});
    const QByteArray blok = Wzor(DlugoscBlokuGSMKlempos);
    s.push_back({"Klempos GSM block read", ZbudujRamke(4, 'F', 0x32), ZbudujRamke(4, 'F', 0x32, blok), Od(5, 141),
                 ZamaskujRamkeKlempos});
    // The answer has x where the function F belongs, as after a transmission error. Its block is
    // still secret and must be masked all the same.
    s.push_back({"Klempos GSM block, damaged function byte", ZbudujRamke(4, 'F', 0x32), ZbudujRamke(4, 'x', 0x32, blok),
                 Od(5, 141), ZamaskujRamkeKlempos});
    const QByteArray zapisBloku = ZbudujRamke(4, 'G', 0x33, blok);
    s.push_back({"Klempos GSM block write", zapisBloku, zapisBloku, Od(5, 141), ZamaskujRamkeKlempos});

    // There is no operation code in this frame, so the PIN begins right at byte 5.
    const QByteArray pinOmnibloc = RamkaStalejDlugosci(3, 'G', 0x55, 11, "4321");
    s.push_back({"Omnibloc PIN entry", pinOmnibloc, pinOmnibloc, Od(5, 4), ZamaskujRamkeOmnibloc});
    // Two separate stretches of the image are secret, the PIN and the two bytes at ObrazGSMCRC.
    // The bytes between and around them must stay readable in the log.
    std::set<int> gsm = Od(5 + ObrazGSMPIN, DlugoscPINGSM);
    gsm.merge(Od(5 + ObrazGSMCRC, 2));
    s.push_back({"Omnibloc GSM image read", ZbudujRamke(3, 'J', 0x0C), ZbudujRamke(3, 'J', 0x0C, Wzor(512)), gsm,
                 ZamaskujRamkeOmnibloc});
    const QByteArray zapisGSM = ZbudujRamke(3, 'J', 0x0D, Wzor(512));
    s.push_back({"Omnibloc GSM image write", zapisGSM, zapisGSM, gsm, ZamaskujRamkeOmnibloc});

    std::set<int> eth;
    // The places are taken from the structure itself, so they follow when its fields move or
    // change size. The 5 added below is the frame header before the image.
    for (const auto& [od, ile] : {std::pair{offsetof(eth_config_t, ftp_pass), sizeof eth_config_t::ftp_pass},
                                  std::pair{offsetof(eth_config_t, ftp_tolvery_pass), sizeof eth_config_t::ftp_tolvery_pass},
                                  std::pair{offsetof(eth_config_t, wifi_pass), sizeof eth_config_t::wifi_pass},
                                  std::pair{offsetof(eth_config_t, vostrum_pin), sizeof eth_config_t::vostrum_pin}})
        eth.merge(Od(5 + int(od), int(ile)));
    // The pattern is 220 bytes long and carries the image from its first byte, so the offsets
    // computed above apply to the read and the write alike.
    s.push_back({"network image read", ZbudujRamke(1, 'J', 0x02), ZbudujRamke(1, 'J', 0x02, Wzor(220)), eth,
                 ZamaskujRamkeETH});
    const QByteArray zapisETH = ZbudujRamke(1, 'J', 0x03, Wzor(220));
    s.push_back({"network image write", zapisETH, zapisETH, eth, ZamaskujRamkeETH});

    // The same two bytes, 11 70, stand in the request and before the block in the answer.
    const QByteArray nr = BajtySlowa(0x1170);
    const QByteArray setup = ZbudujRamke(5, 'F', 0x84, nr + Wzor(DlugoscBlokuSetupZQ));
    // PozycjaKoduDostepuZQ already counts from the start of the frame, so no 5 is added as for the
    // images above.
    s.push_back({"ZQ set-up read", ZbudujRamke(5, 'F', 0x84, nr), setup, Od(PozycjaKoduDostepuZQ, DlugoscKoduDostepuZQ),
                 ZamaskujRamkeZQ});
    const QByteArray zapisSetup = ZbudujRamke(5, 'G', 0x84, nr + Wzor(DlugoscBlokuSetupZQ));
    s.push_back({"ZQ set-up write", zapisSetup, zapisSetup, Od(PozycjaKoduDostepuZQ, DlugoscKoduDostepuZQ),
                 ZamaskujRamkeZQ});

    // Frames without secrets: the three that read past the end of a five-byte frame, answers of
    // other commands of the same families.
    for (const QByteArray& r : {Bajty({0x57, 0x46, 0x97, 0x00, 0x0C}), Bajty({0xFF, 0x46, 0x97, 0x00, 0x0C}),
                                Bajty({0x03, 0x46, 0x97, 0x00, 0x0C}),
                                ZbudujRamke(4, 'F', 0x97, Bajty({OperacjaGSMKlempos::SprawdzPIN})),
                                ZbudujRamke(4, 'F', 0x97, Bajty({0, 17})), ZbudujRamke(5, 'F', 0x97, Bajty({0x11, 0x70})),
                                ZbudujRamke(4, 'F', 0x1E, Wzor(6)), ZbudujRamke(3, 'F', 0x30, Wzor(26))})
        s.push_back({"no secret: " + r.left(8).toHex().toStdString(), r, r, {}, ZamaskujRamkeKlempos});
    return s;
}

// Every secret position the cut frame holds is masked; every other byte is as it was, but the last
// two of a frame the rule changed (its CRC as it arrived).
void SprawdzMaske(const QByteArray& przed, const QByteArray& po, const std::set<int>& pozycje, bool zCRC) {
    // A rule may overwrite bytes but must not change the length; the comparison below also indexes
    // both arrays with the same i. If this fails, only this helper returns and the caller goes on
    // with the next cut.
    ASSERT_EQ(po.size(), przed.size());
    const bool zmieniona = po != przed;
    for (int i = 0; i < przed.size(); ++i) {
        // Secret positions are looked at before the exception for the CRC. A PIN entry cut to 8
        // bytes ends in two digits, bytes 6 and 7, and these must be masks even though they are
        // the last two bytes of a changed frame.
        if (pozycje.count(i)) {
            EXPECT_EQ(po[i], BajtMaski) << "secret byte " << i << " left";
        } else if (!(zCRC && zmieniona && i >= przed.size() - 2)) {
            // The exception applies only through the exchange and only to a changed frame. An
            // unchanged one has to match to the last byte.
            EXPECT_EQ(po[i], przed[i]) << "byte " << i << " changed";
        }
    }
}

TEST(RamkiObciete, RegulyMaskiZakrywajaCoObcietaRamkaNiesieINicPozaTym) {
    for (const Sekret& s : Sekrety()) {
        SCOPED_TRACE(s.opis);
        // Equal frames mean that the secret travels in the request, so it is the request that is
        // cut and checked. Otherwise the request stays whole and the answer is cut.
        const bool wZadaniu = s.zadanie == s.ramka;
        for (int n = 0; n <= s.ramka.size(); ++n) {
            SCOPED_TRACE(n);
            const QByteArray obcieta = s.ramka.left(n);
            // Only the secrets that the cut frame still contains can be asked for: with n = 8 a
            // PIN entry has positions 6 and 7 left out of four.
            std::set<int> obecne;
            for (int p : s.pozycje)
                if (p < n) obecne.insert(p);
            // The family's own rule, with the whole request beside the cut frame, and with the cut
            // frame as the request.
            QByteArray r = obcieta;
            // The rule works on the copy in place, and obcieta remains as the state before it.
            s.regula(r, wZadaniu ? obcieta : s.zadanie);
            // The family's rule has to leave the CRC bytes alone, so the exception is switched off
            // here.
            SprawdzMaske(obcieta, r, obecne, false);
            // Every rule, through the exchange as the frame log writes it.
            const WymianaDoLogu w = wZadaniu ? ZamaskujWymiane(obcieta, {}) : ZamaskujWymiane(s.zadanie, obcieta);
            // Rules of the other families see this frame too, so a wrong match by one of them
            // would show as a changed byte.
            SprawdzMaske(obcieta, wZadaniu ? w.zadanie : w.odpowiedz, obecne, true);
            // A cut request with its whole answer, and a cut answer taken for a request.
            (void)ZamaskujWymiane(obcieta, s.ramka);
            (void)ZamaskujWymiane(s.ramka, s.ramka.left(n));
            for (const MaskaRamek& regula : {MaskaRamek(ZamaskujRamkeKlempos), MaskaRamek(ZamaskujRamkeOmnibloc),
                                             MaskaRamek(ZamaskujRamkeETH), MaskaRamek(ZamaskujRamkeZQ)}) {
                // A frame from one family is given to the rules of all four. A foreign rule may
                // find a match by chance, so only the length is checked, on a fresh copy for each
                // rule.
                QByteArray k = obcieta;
                regula(k, obcieta);
                EXPECT_EQ(k.size(), n);
            }
        }
    }
}

// The three inputs with which the fuzz targets of the Klempos, Omnibloc and ZQ families found the
// Klempos rule reading past a five-byte frame, as the targets hand them to the frame log.
TEST(RamkiObciete, WejsciaKtoreZnalazlyOdczytZaRamka) {
    const QByteArray ramka = QByteArray::fromBase64("vwBXRpcADA==").mid(2);  // request of none, this answer
    // The rule is called directly with an empty request, so it has only the answer to go by. The
    // frame holds no secret and must come out as it went in.
    QByteArray r = ramka;
    ZamaskujRamkeKlempos(r, {});
    EXPECT_EQ(r, ramka);
    const QByteArray omnibloc = QByteArray::fromBase64("////RpcADA==").mid(1);
    // The same bytes serve as request and, without the first one, as answer; the answer has to
    // pass unchanged.
    EXPECT_EQ(ZamaskujWymiane(omnibloc, omnibloc.mid(1)).odpowiedz, omnibloc.mid(1));
    const QByteArray zq = QByteArray::fromBase64("NRADRpcADA==").mid(2);
    // One frame stands on both sides of the exchange here, and it is the request side that is
    // compared.
    EXPECT_EQ(ZamaskujWymiane(zq, zq).zadanie, zq);
}

}  // namespace
