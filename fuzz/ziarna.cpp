// Seed maker of the fuzz targets: writes, for each target, inputs made of real frames and pages (the
// device simulator's answers to the program's own requests, pages laid out as the devices and the
// page tests lay them out) behind the selector bytes that the target reads first. scripts/fuzz.sh
// merges them into the targets' corpora in fuzz/corpus.
//
// Usage: fuzz-ziarna <folder>; the seeds of target fuzz_x go to <folder>/fuzz_x.

#include "alarmycentralki.h"
#include "blokgsmklempos.h"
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
#include "komunikacjaudp.h"
#include "modelklempos.h"
#include "modelkrd.h"
#include "modelomnibloc.h"
#include "modelpavonaplus.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "modelrejestratory.h"
#include "modelzigbit.h"
#include "modelzq.h"
#include "obrazyparametrow.h"
#include "pamiecsektorow.h"
#include "plikiparametrow.h"
#include "rekordomnibloc.h"
#include "stronaradio.h"
#include "symulatorudp.h"
#include "wymianakomendy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <initializer_list>

using namespace devsim;

namespace {

QString folder;
// Counts seeds that had no frame or could not be written. The run goes on after a failure, and
// main turns a count above zero into exit status 1.
int bledy = 0;

// Keeps the low eight bits of a number, so negative and large values can be given as they are: -1
// becomes 0xFF and 256 becomes 0.
QByteArray Bajty(std::initializer_list<int> b) {
    QByteArray w;
    for (int v : b) w.append(char(uint8_t(v)));
    return w;
}
// High byte first, the order in which the targets' slowo reads words back: 300 gives 01 2C and
// -250 gives FF 06.
QByteArray Slowo(int v) { return Bajty({(v >> 8) & 0xFF, v & 0xFF}); }

// One seed: the selector bytes, then the frame or page. Named by its content, as libFuzzer names them.
void Zapisz(const char* cel, const QByteArray& naglowek, const QByteArray& bajty, const char* opis) {
    // An empty payload means that the simulator gave no answer. It is counted as an error and not
    // written, so a target that ignores its payload still needs at least one byte here.
    if (bajty.isEmpty()) {
        std::fprintf(stderr, "%s: no frame for %s\n", cel, opis);
        ++bledy;
        return;
    }
    // The file name is the SHA-1 of selector and payload together. The same frame behind two
    // selectors makes two files, while a second run writes the same names again.
    const QByteArray d = naglowek + bajty;
    QDir().mkpath(folder + '/' + cel);
    QFile f(folder + '/' + cel + '/' + QCryptographicHash::hash(d, QCryptographicHash::Sha1).toHex());
    // A short write is counted like a file that does not open.
    if (!f.open(QIODevice::WriteOnly) || f.write(d) != d.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", cel, opis);
        ++bledy;
    }
}

// The simulator's answer to a request, empty when it gives none.
QByteArray Odp(Model& m, const QByteArray& zadanie) {
    // No answer becomes an empty array, which Zapisz reports with the seed's description.
    const auto o = m.odpowiedz(zadanie);
    return o ? o->bajty : QByteArray();
}

// The target reads two bytes before the answer: the first modulo 6 picks the decoder, the second
// is its argument. The simulators must be set up before the requests below are sent to them.
void Klempos() {
    const char* cel = "fuzz_klempos";
    ModelKlempos m;
    StanKlempos s;
    s.czujniki[1] = CzujnikKlempos{552, 231, 2315, 0x10, 3, 0, 0, {}};
    s.czujniki[2] = CzujnikKlempos{-3000, -52, -520, 0, 0, 0, 0, {}};
    m.dodaj(4, s);
    StanKlempos sam;
    // The device at address 17 is a sensor by itself: its values sit in slot 0, and the request to
    // it carries no sensor number.
    sam.samCzujnik = true;
    sam.czujniki[0] = s.czujniki[1];
    m.dodaj(17, sam);
    Zapisz(cel, Bajty({0, 0}), Odp(m, ZbudujRamke(4, 'F', 0x00, Bajty({1}))), "sensor through the master");
    // The argument 1 sets the flag that the target passes to the sensor decoder (arg & 1), to go
    // with the answer to sub-command 0x0A.
    Zapisz(cel, Bajty({0, 1}), Odp(m, ZbudujRamke(4, 'F', 0x0A, Bajty({2}))), "uncorrected sensor");
    Zapisz(cel, Bajty({0, 0}), Odp(m, ZbudujRamke(17, 'F', 0x00)), "sensor at its own address");
    Zapisz(cel, Bajty({1, 0}), Odp(m, ZbudujRamke(4, 'D', 0x03)), "page pointer");
    Zapisz(cel, Bajty({2, 0}), Odp(m, ZbudujRamke(4, 'F', 0x1E)), "clock");
    Zapisz(cel, Bajty({3, 0}), Odp(m, ZbudujRamke(4, 'F', 0xFA)), "configuration header");
    // The target reads seven words from the block and passes them to the encoder again. It also
    // builds a date from the argument: 24 gives 2024-01-25 00:24:24.
    Zapisz(cel, Bajty({4, 24}), KodujAlarmKlempos(300, -250, 800, 200, 1, 0, 7, 3), "alarm block");
    // The frame log's rule: a frame, of which the first arg bytes stand for the request.
    const QByteArray pin = ZbudujRamke(4, 'F', 0x97, Bajty({OperacjaGSMKlempos::WprowadzPIN}) + "1234");
    // The argument is the length of the whole frame, so odp.left(arg) in the target is the frame
    // itself and the masking gets the PIN entry as its own request.
    Zapisz(cel, Bajty({5, int(pin.size())}), pin, "PIN entry");
    const QByteArray centrum = ZbudujRamke(4, 'F', 0x97, Bajty({OperacjaGSMKlempos::OdczytajCentrum}));
    Zapisz(cel, Bajty({5, 7}), Odp(m, centrum), "SMS centre");
    Zapisz(cel, Bajty({5, 7}), Odp(m, ZbudujRamke(4, 'F', 0x32)), "GSM block");
}

// The selector is one byte here. The target takes it modulo 8 for the decoder, so bits 0x40 and
// 0x80 are free to serve as flags.
void Omnibloc() {
    const char* cel = "fuzz_omnibloc";
    ModelOmnibloc m(3);
    m.zmien([](StanOmnibloc& s) {
        s.radiowe[1] = CzujnikRadiowyOmnibloc{215, 45, 3, 1, 0, 2, 70, 80, 0x03, 0, 0, 1234};
        s.radiowe[2] = CzujnikRadiowyOmnibloc{0, 0, 0, 0, 0, 1, 60, 90, 0, 4, 100000, 7};
        s.radiowe[3] = CzujnikRadiowyOmnibloc{1234, 2, 0, 0, 0, 5, 50, 50, 0, 6, 0, 9};
        s.radiowe[4] = CzujnikRadiowyOmnibloc{0, 1, 0, 0, 0, 400, 50, 50, 0, 9, 0, 9};
        s.przewodowe[0] = CzujnikPrzewodowyOmnibloc{-52, 455, 1, {5, 30, 8, 10, 6, 24}, 5};
        s.numerRejestracji = 0x012345;
        s.numerSeryjny = 40123;
        s.wersja = 0x20240610;
        // Eight bytes go in for eight taken out, so whatever follows them in the image keeps its
        // place.
        s.gsm.replace(0, 8, "1234abcd");
    });
    for (int n = 1; n <= 4; ++n) {
        const QByteArray odp = Odp(m, ZbudujRamke(3, 'F', 0x30, Slowo(n)));
        Zapisz(cel, Bajty({0}), odp, "radio sensor");
        // 0x80 % 8 is 0, so the same decoder is chosen as in the line above, now with its channel
        // flag set.
        Zapisz(cel, Bajty({0x80}), odp, "radio sensor, second channel");
    }
    Zapisz(cel, Bajty({1}), Odp(m, ZbudujRamke(3, 'F', 0x15, Slowo(0))), "wired sensor");
    Zapisz(cel, Bajty({2}), Odp(m, ZbudujRamke(3, 'F', 0x09)), "record number");
    Zapisz(cel, Bajty({3}), Odp(m, ZbudujRamke(3, 'J', 0x00)), "identification");
    Zapisz(cel, Bajty({4}), Odp(m, ZbudujRamke(3, 'G', 0x04, Bajty({24, 6, 10, 8, 30, 0}))), "set clock");
    Zapisz(cel, Bajty({5}), KodujAlarmOmniblocRadio(300, -250, 800, 200, 1, 1, 5), "alarm block");
    // With bit 0x40 clear the target passes 16 as the name's length. The text has 15 characters
    // but 16 bytes, because "ź" takes two in UTF-8.
    Zapisz(cel, Bajty({6}), "Komora mroźni 1", "name");
    // The rule of the frame log: a request, or the answer that follows its first byte.
    Zapisz(cel, Bajty({7}), RamkaStalejDlugosci(3, 'G', 0x55, 11, "4321"), "PIN entry");
    const QByteArray gsm = ZbudujRamke(3, 'J', 0x0C);
    // The target masks the pair (odp, odp.mid(1)). With one byte put in front, mid(1) gives back
    // exactly the simulator's answer.
    Zapisz(cel, Bajty({7}), gsm.left(1) + Odp(m, gsm), "GSM image");
}

void ZQ() {
    const char* cel = "fuzz_zq";
    ModelZQ m;
    StanZQ s;
    s.nrSeryjny = 0x1170;
    s.wejscia[1] = WejscieZQ{455, 215, 0x10, 1};
    s.wejscia[11] = WejscieZQ{1, 0, 0x80, 0};
    s.strona = 12;
    s.probka = 34;
    s.setup.replace(48, 6, "123456");
    s.naglowki.replace(0, 8, "Komora 1");
    s.nazwy.replace(0, 9, "Czujnik 1");
    s.ekran.replace(0, 12, "T=21.5 H=45%");
    m.dodaj(5, s);
    StanZQ tv;
    tv.zqtv = true;
    m.dodaj(6, tv);
    // The same number as s.nrSeryjny above; change both together. Requests to address 5 carry it
    // in front of their data, those to the ZQTV-16 at address 6 go without it.
    const QByteArray nr = BajtySlowa(0x1170);
    Zapisz(cel, Bajty({0, 1}), Odp(m, ZbudujRamke(5, 'F', 0x00, nr + Bajty({1}))), "input");
    Zapisz(cel, Bajty({0, 11}), Odp(m, ZbudujRamke(5, 'F', 0x00, nr + Bajty({11}))), "two-state input");
    Zapisz(cel, Bajty({1, 0}), Odp(m, ZbudujRamke(5, 'D', 0x03, nr)), "page pointer");
    // Selector 1 runs both page pointer decoders on the answer, so the two devices' seeds share
    // it. Selector 2 does the same for the two clock decoders.
    Zapisz(cel, Bajty({1, 0}), Odp(m, ZbudujRamke(6, 'D', 0x06)), "ZQTV-16 page pointer");
    Zapisz(cel, Bajty({2, 0}), Odp(m, ZbudujRamke(5, 'F', 0x1E, nr)), "clock");
    Zapisz(cel, Bajty({2, 0}), Odp(m, ZbudujRamke(6, 'F', 0x1E)), "ZQTV-16 clock");
    Zapisz(cel, Bajty({3, 0}), Odp(m, ZbudujRamke(5, 'F', 0xFA, nr)), "configuration header");
    // Texts: selector 85 reads 5 texts, 193 reads 12; arg picks the first (arg % 60 - 5).
    Zapisz(cel, Bajty({85, 5}), Odp(m, ZbudujRamke(5, 'F', 0x86, nr)), "headers");
    // 193 % 9 is 4, the text decoder, and 193 >> 4 is 12 texts. The argument 10 gives 10 - 5 = 5
    // as the first text, right behind texts 0 to 4 of the seed above.
    Zapisz(cel, Bajty({193, 10}), Odp(m, ZbudujRamke(5, 'F', 0x85, nr)), "names");
    Zapisz(cel, Bajty({5, 0}), Odp(m, ZbudujRamke(5, 'F', 0x83, nr)), "screen");
    Zapisz(cel, Bajty({6, 24}), KodujAlarmKlempos(300, -250, 800, 200, 1, 0, 7, 3), "alarm block");
    const QByteArray setup = Odp(m, ZbudujRamke(5, 'F', 0x84, nr));
    // The target hands its payload straight to KodujSetupZQ, so the seven bytes in front of the
    // block are cut off here. The whole answer goes to the masking seed below.
    Zapisz(cel, Bajty({7, 24}), setup.mid(7, DlugoscBlokuSetupZQ), "set-up block");
    Zapisz(cel, Bajty({8, 0}), setup, "set-up answer");
    Zapisz(cel, Bajty({8, 0}), ZbudujRamke(5, 'G', 0x84, nr + KodujSetupZQ(setup.mid(7))), "set-up write");
}

void Przewodowe() {
    const char* cel = "fuzz_przewodowe";
    ModelPrzewodowe m;
    // The order fixes the addresses, as entry i becomes device i + 1: QVT is 1, the three-channel
    // recorder 6, RNQ-020 8. The requests below use these numbers, so reordering the list would
    // send them to other devices.
    const RodzajPrzewodowy rodzaje[] = {RodzajPrzewodowy::QVT,    RodzajPrzewodowy::QVTH,          RodzajPrzewodowy::Licznik,
                                        RodzajPrzewodowy::QVADC,  RodzajPrzewodowy::Radiowa,       RodzajPrzewodowy::Rejestrator3K,
                                        RodzajPrzewodowy::ZQTV16, RodzajPrzewodowy::RNQ020};
    for (int i = 0; i < 8; ++i) m.dodaj(i + 1, rodzaje[i]);
    for (int a = 1; a <= 8; ++a)
        m.zmien(a, [](UrzadzeniePrzewodowe& u) {
            // The eight devices get the same state, whichever fields their kind makes use of.
            u.slowa = {215, 455, -52, 1000, -3000, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
            u.wilgotnosci = {45, 0, 200};
            u.status = 0x90;
            u.tryb = 2;
            u.miejsca1 = 1;
            u.miejsca2 = 2;
            u.sygnal = 80;
            u.strona = 17;
            // Slot 3 is the sensor that the request with Slowo(3) asks for below.
            u.radiowe[3] = CzujnikRadiowy{215, 45, 5, 0x05, 0x77};
            for (int r = 0; r < 8; ++r) u.rejestry[size_t(r)] = uint16_t(r * 1000 + 1);
        });
    const auto z = [](int adres, int sub, const QByteArray& d = {}) { return ZbudujRamke(adres, 'F', sub, d); };
    Zapisz(cel, Bajty({0, 0, 0, 0}), Odp(m, z(1, 0x00)), "QVT");
    // The target takes two flags from the last selector byte (kanal & 1 and kanal & 2), so 0 to 3
    // covers their four combinations.
    for (int k = 0; k < 4; ++k) Zapisz(cel, Bajty({1, 0, 0, k}), Odp(m, z(2, 0x00)), "QVTH");
    Zapisz(cel, Bajty({1, 0, 0, 1}), Odp(m, z(3, 0x00)), "counter");
    Zapisz(cel, Bajty({2, 0, 0, 0}), Odp(m, z(2, 0x0A)), "QVTH uncorrected");
    Zapisz(cel, Bajty({3, 0, 0, 0}), Odp(m, z(4, 0x00)), "QVADC");
    // The two middle bytes are signed offsets that the target multiplies by 100: 5 gives 500, and
    // 0xFB is -5 and gives -500.
    Zapisz(cel, Bajty({4, 5, 0xFB, 0}), Odp(m, z(5, 0x01, Slowo(3))), "radio sensor of a controller");
    const QByteArray blok = Odp(m, z(6, 0x01));
    // One answer serves three decoders: the channels (selector 5), the page number (6) and the
    // clock (7).
    for (int k = 1; k <= 3; ++k) Zapisz(cel, Bajty({5, 0, 0, k}), blok, "three-channel recorder");
    Zapisz(cel, Bajty({6, 0, 0, 0}), blok, "three-channel page number");
    Zapisz(cel, Bajty({7, 0, 0, 0}), blok, "three-channel clock");
    Zapisz(cel, Bajty({7, 0, 0, 0}), Odp(m, ZbudujRamke(6, 'G', 0x02, Bajty({24, 6, 10, 8, 30, 0}))), "clock set");
    Zapisz(cel, Bajty({8, 0, 0, 0}), Odp(m, z(6, 0x15)), "three-channel identification");
    Zapisz(cel, Bajty({9, 0, 0, 1}), Odp(m, z(7, 0x00)), "ZQTV-16 channel");
    // The target joins the last byte and the second into a 16-bit argument, 8 | 0 << 8 = 8, which
    // matches the 8 that ends the request.
    Zapisz(cel, Bajty({10, 0, 0, 8}), Odp(m, RamkaCzytajRNQ020(8, 0, 8)), "RNQ-020 registers");
    Zapisz(cel, Bajty({11, 0, 0, 0}), Odp(m, z(1, 0x15)), "identification");
    Zapisz(cel, Bajty({12, 0, 0, 0}), Odp(m, z(1, 0x16)), "sensor parameters");
}

void Radio() {
    const char* cel = "fuzz_radio";
    ModelRadio m;
    m.dodaj(9);
    Zapisz(cel, Bajty({0, 0}), Odp(m, ZbudujRamke(9, 'F', 0x04)), "clock");
    // No flash page is put into the simulator before this request. The seed shares selector 0 with
    // the clock because the target runs BrakStronyFlashRadio in the same case.
    Zapisz(cel, Bajty({0, 0}), Odp(m, ZbudujRamke(9, 'F', 0x10, Slowo(5))), "missing flash page");
    Zapisz(cel, Bajty({1, 0}), Odp(m, ZbudujRamke(9, 'F', 0x09)), "set-up");
    Zapisz(cel, Bajty({2, 0}), Odp(m, ZbudujRamke(9, 'F', 0x50)), "alarm centre settings");
    // The argument 4 also cuts the second panel text: mid(4) counts characters after the UTF-8 is
    // decoded and leaves "dnia 2".
    Zapisz(cel, Bajty({3, 4}), "Chłodnia 2", "sensor name");
    // This case of the target works from the argument alone: 77 gives 2077-06-22 05:17:17. The
    // payload is there because Zapisz refuses an empty one.
    Zapisz(cel, Bajty({4, 77}), KodujCzasUrzadzenia(QDateTime(QDate(2024, 6, 10), QTime(8, 30))), "clock write");
}

void Rejestratory() {
    const char* cel = "fuzz_rejestratory";
    ModelKRD krd;
    krd.dodaj(2);
    RejestratorKRD r;
    krd.zmien(2, [&](RejestratorKRD& k) {
        // Channels 1 to 8 get values from -4500 to 2500 in steps of 1000, and the last argument is
        // true for channel 8 alone.
        for (int c = 1; c <= 8; ++c) ModelKRD::UstawBiezaca(k, c, c * 1000 - 5500, c == 8);
        ModelKRD::UstawZegar(k, 2024, 6, 10, 8, 30, 15);
        r = k;
    });
    // The KRD seeds are not asked for by request: they are cut from the copy of the recorder's
    // memory taken in the callback above, with three bytes put in front by hand.
    const QByteArray biezace = Bajty({1, 4, 0}) + r.pamiec.mid(int(KRD::AdresBiezacych), 32);
    for (int c = 1; c <= 8; ++c) Zapisz(cel, Bajty({0, c, 0, 0}), biezace, "KRD channel");
    TFunkcjeKRD f;
    for (int i = 0; i < 100; ++i) f.F[i] = int16_t(i * 37 - 500);
    Zapisz(cel, Bajty({1, 0, 0, 0}), Bajty({1, 4, 0}) + KodujFunkcjeKRD(f), "KRD parameters");
    // The second selector byte is the position argument of the clock decoder. It is 0, so the
    // memory goes in without the three bytes in front.
    Zapisz(cel, Bajty({2, 0, 0, 0}), r.pamiec.mid(int(KRD::AdresZegara), 16), "KRD clock");

    ModelRejestratory m;
    m.dodaj(1, RodzajRejestratora::QVDL);
    m.dodaj(2, RodzajRejestratora::QVSA);
    m.dodaj(3, RodzajRejestratora::FEROX02);
    m.dodaj(4, RodzajRejestratora::FEROX70);
    m.zmien(1, [](Rejestrator& q) {
        q.czujniki[1] = CzujnikQVDL{0x10, 0x00, 0x20, 215, 455, false, {}, 0};
        q.czujniki[2] = CzujnikQVDL{0x10, 0x82, 0x20, 12345, 0, true, {}, 0};
        for (int i = 0; i < 5; ++i)
            q.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(24, 6, 10, 8, 5 * i, 215 + i, 455, i == 2, i == 4));
    });
    m.zmien(2, [](Rejestrator& q) {
        for (int i = 5; i < 40; ++i) q.stan[i] = char(i * 3);
        for (int i = 0; i < 5; ++i) q.rekordy.push_back(ModelRejestratory::RekordQVSA(24, 6, 10, 8, 5 * i, 215, -52, 45, 3));
    });
    m.zmien(3, [](Rejestrator& q) {
        q.kanaly = {215, -52, -3000};
        for (int i = 10; i < 60; ++i) q.status[i] = char(i);
        for (int i = 0; i < 5; ++i)
            q.rekordy.push_back(ModelRejestratory::RekordFEROX02(i == 3 ? 5 : 4, 24, 6, 10, 8, 5 * i, 0, 215, -52, 0));
    });
    m.zmien(4, [](Rejestrator& q) {
        q.kanaly = {215, -52, 0};
        q.drzwi70 = 3;
        for (int i = 0; i < 5; ++i)
            q.rekordy.push_back(ModelRejestratory::RekordFEROX70(4, 24, 6, 10, 8, 5 * i, 0, 215, -52, 1));
    });
    const QByteArray rejestry = Odp(m, ZbudujRamke(1, 'F', 0x00));
    // One register image is stored under eight selectors, four types for two sensors, because the
    // decoder is told the type and sensor and does not have to find them in the answer.
    for (int typ : {0, 8, 16, 17})
        for (int n : {1, 2}) Zapisz(cel, Bajty({3, n, typ, 0}), rejestry, "QVDL registers");
    for (int typ : {0, 21}) Zapisz(cel, Bajty({4, 0, typ, 1}), Odp(m, ZbudujRamke(2, 'F', 0x00)), "QVSA state");
    // The last selector byte is the decoder's flag: 1 for the FEROX70 at address 4 and 0 for the
    // FEROX02 at address 3. The second byte is the channel.
    for (int a : {3, 4})
        for (int k = 1; k <= 3; ++k) Zapisz(cel, Bajty({5, k, 0, a == 4}), Odp(m, ZbudujRamke(a, 'F', 0x00)), "FEROX current");
    Zapisz(cel, Bajty({6, 0, 0, 0}), Odp(m, ZbudujRamke(3, 'F', 0x37)), "FEROX status");
    // The target reads four payload bytes as an address, high byte first, here 0x023C. The channel
    // 3 becomes the word 3 * 257 = 0x0303.
    Zapisz(cel, Bajty({7, 3, 2, 1}), Bajty({0, 0, 0x02, 0x3C}), "KRD command");
    // The time comes from the selector bytes: (7 << 24 | 12 << 8 | 1) * 97 = 11392027745 seconds
    // since the epoch. The zero byte is unused there, but Zapisz needs a payload.
    Zapisz(cel, Bajty({8, 12, 7, 1}), QByteArray(1, '\0'), "KRD clock digits");
    // Selector 9 tries records 0 to 34 of an answer with the four record decoders in turn, so a
    // page of one family also reaches the decoders of the others.
    const QByteArray strona = Bajty({0, 1, 0, 5});
    Zapisz(cel, Bajty({9, 1, 3, 0}), Odp(m, ZbudujRamke(1, 'D', 0x01, strona + Bajty({1}))), "QVDL page");
    Zapisz(cel, Bajty({9, 2, 8, 0x21}), Odp(m, ZbudujRamke(1, 'D', 0x01, strona + Bajty({1}))), "QVDL page, analogue");
    Zapisz(cel, Bajty({9, 0, 0, 1}), Odp(m, ZbudujRamke(2, 'D', 0x01, strona)), "QVSA page");
    Zapisz(cel, Bajty({9, 0, 0, 0}), Odp(m, ZbudujRamke(3, 'D', 0x01, strona)), "FEROX page");
    Zapisz(cel, Bajty({9, 0, 0, 0}), Odp(m, ZbudujRamke(4, 'D', 0x01, strona)), "FEROX-70 page");
}

void Zigbit() {
    const char* cel = "fuzz_zigbit";
    ModelZigBit m;
    StanZigBit s;
    s.czujniki[1] = CzujnikZigBit{0, 215, 45, 3, 17, 80, 90, 1, 0, 0};
    s.czujniki[2] = CzujnikZigBit{1, 0, 0, 1, 2, 70, 60, 0, 4, 123456};
    s.czujniki[3] = CzujnikZigBit{1, 1234, 0, 1, 2, 70, 60, 0, 6, 0};
    m.dodaj(8, s);
    for (int n = 1; n <= 3; ++n) Zapisz(cel, Bajty({0}), Odp(m, ZbudujRamke(8, 'F', 0x02, Slowo(n))), "radio sensor");
    // Eight bytes fill four of the seven words that the limit encoder takes. The target's slowo
    // gives 0 past the end, so the limits become 215, -12, 300, -250, 0, 0, 0.
    Zapisz(cel, Bajty({1}), Slowo(215) + Slowo(-12) + Slowo(300) + Slowo(-250), "offsets and limits");
    Zapisz(cel, Bajty({2}), Bajty({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "configuration");
}

// The target has no selector and reads the datagram from its first byte, so the headers are empty.
// Its first four bytes are the number, and the frame is taken from d.mid(4).
void Pavona() {
    const char* cel = "fuzz_pavona";
    const uint32_t numer = 0x01000001;
    ModelPavonaPlus m(1, numer);
    CzujnikPavonaPlus c;
    // The two words in the middle, 01 2C and FF 06, are 300 and -250 high byte first.
    c.limity['c'] = Bajty({5, 1, 1, 0, 0, 0x01, 0x2C, 0xFF, 0x06, 80, 20, 0, 0, 0, 0, 0, 0, 1});
    // Padded with zeros to 30 bytes. A longer name would not be cut, as leftJustified truncates
    // only when told to.
    c.nazwa = QByteArray("Komora 1").leftJustified(30, '\0');
    m.zaloguj(1, c);
    m.omnibloc().zmien([](StanOmnibloc& s) { s.eth.replace(0, 16, "192.168.1.10\0\0\0\0"); });
    Zapisz(cel, {}, DatagramUDP(numer, Odp(m, ZbudujRamke(1, 'J', 0x02))), "network image");
    Zapisz(cel, {}, DatagramUDP(numer, Odp(m, ZbudujRamke(1, 'F', 'c', Slowo(1)))), "alarm limits");
    Zapisz(cel, {}, DatagramUDP(numer, Odp(m, ZbudujRamke(1, 'F', '2', Slowo(1)))), "sensor name");
    Zapisz(cel, {}, DatagramUDP(WszystkieUrzadzenia, RamkaOdpowiedziSzukania(numer)), "search answer");
    // The sector number travels where the other datagrams carry the serial number. The target
    // takes from there the sector it expects, so the same number must go into the datagram and the
    // answer.
    const uint32_t sektor = 0x1234;
    Zapisz(cel, {}, DatagramUDP(sektor, OdpowiedzSektora(1, sektor, WzorSektora(sektor))), "sector");
}

void Ramka() {
    const char* cel = "fuzz_ramka";
    ModelPrzewodowe m;
    m.dodaj(1, RodzajPrzewodowy::QVT);
    Zapisz(cel, {}, Odp(m, ZbudujRamke(1, 'F', 0x00)), "answer");
    Zapisz(cel, {}, ZbudujRamke(1, 'F', 0x64, Bajty({0, 0, 0, 0, 0, 24, 6, 10, 8, 30, 15})), "device clock");
    // Text and not a frame: the target passes its input to the hexadecimal decoders as characters.
    // The digits start with 01 46 64, that is address 1, 'F', 0x64.
    Zapisz(cel, {}, "0146640007", "hex text");
}

// Pages laid out as the devices write them.
void Strony() {
    // ZQ / Klempos page answer: header at 7 (date, hour, minute, interval little-endian), 64 entries from 15.
    QByteArray zq(15 + 4 * 64 + 2, '\0');
    zq.replace(7, 7, Bajty({24, 6, 10, 8, 0, 5, 0}));
    // The middle two bytes of an entry spell a number high byte first: 0, 215 is 215 and 0xFF,
    // 0xCC is -52. Entries after the fifth stay zero.
    const int wpisy[][4] = {{3, 0, 215, 45}, {0x84, 0xFF, 0xCC, 0xB2}, {3, 0, 216, 46}, {0x4B, 0, 1, 0}, {0, 0, 0, 0}};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 4; ++i) zq[15 + 4 * k + i] = char(wpisy[k][i]);
    QByteArray zqtv(15 + 48 * 5 + 2, '\0');
    zqtv.replace(7, 8, Bajty({24, 6, 10, 8, 0, 0, 0, 5}));
    // Sixteen triples make a group of 48 bytes, and the page has room for five groups. This fills
    // triples 0, 3, 6, 9, 12 and 15 of the first group and leaves the rest zero.
    for (int j = 0; j < 16; j += 3) zqtv.replace(15 + 3 * j, 3, Bajty({1, 0, 200 + j}));
    QByteArray dw(14 + 3 * 81 + 2, '\0');
    dw.replace(5, 8, Bajty({24, 6, 10, 8, 0, 0, 0, 60}));
    // Fills the page to 81 entries, the most that the target accepts. Bajty keeps the low byte, so
    // the first byte of an entry runs from 215 to 255 and starts again at 0 from j = 41.
    for (int j = 0; j < 81; ++j) dw.replace(14 + 3 * j, 3, Bajty({215 + j, 0, 45}));
    for (int w = 0; w < 2; ++w) Zapisz("fuzz_stronyrejestratorow", Bajty({w}), zq, "ZQ page");
    Zapisz("fuzz_stronyrejestratorow", Bajty({2}), zqtv, "ZQTV page");
    Zapisz("fuzz_stronyrejestratorow", Bajty({3}), dw, "data logger page");

    // Sensor pages of types 18, 21 and 23: header to 26, value slots or a counter from 27.
    QByteArray vj(80, '\0');
    vj.replace(21, 6, Bajty({24, 6, 0x8A, 8, 0, 5}));
    QByteArray sloty = vj;
    // Six slots of three bytes. Their first two bytes, high byte first, spell 215, 30, -52, -1,
    // 300 and -3000.
    sloty.replace(27, 18, Bajty({0, 0xD7, 45, 0, 0x1E, 0x81, 0xFF, 0xCC, 101, 0xFF, 0xFF, 0xFF, 1, 0x2C, 0x82, 0xF4, 0x48, 50}));
    Zapisz("fuzz_stronavj", Bajty({0, 0}), sloty, "value slots");
    QByteArray licznik = vj;
    licznik[9] = char(4);
    // Thirteen counters of four bytes fill 27 to 78 of the 80-byte page. High byte first they run
    // from 256 to 376 in steps of 10, and i * 10 stays within one byte.
    for (int i = 0; i < 13; ++i) licznik.replace(27 + 4 * i, 4, Bajty({0, 0, 1, i * 10}));
    Zapisz("fuzz_stronavj", Bajty({26, 24}), licznik, "pulse counter");

    // Radio flash page: the new header (temperature, humidity, time) and delta codes.
    QByteArray radio(PoczatekStronyWOdpowiedzi + DlugoscStronyRadio + 2, '\0');
    radio.replace(PoczatekStronyWOdpowiedzi, 14, Bajty({0, 24, 0x65, 0x20, 0, 0x80 | 45, 0, 215, 1, 2, 0x41, 0x82, 0xC3, 0x05}));
    // Selector bytes 1 and 2 are the start offset, high byte first, so decoding begins where the
    // page lies in the answer. The high byte is fixed at 0, so the offset has to fit in one byte.
    Zapisz("fuzz_stronaradio", Bajty({0, 0, PoczatekStronyWOdpowiedzi, 0, 0}), radio, "new header");
    QByteArray stary = radio;
    // Replaces the first ten bytes of the page; the four codes from 0x41 on stay as in the
    // new-format seed.
    stary.replace(PoczatekStronyWOdpowiedzi, 10, Bajty({8, 10, 6, 24, 0, 45, 215, 0, 1, 2}));
    // Flag bit 0 forces the old format. The last two bytes are signed and multiplied by 10 in the
    // target: 2 gives 20, and 0xFE gives -20.
    Zapisz("fuzz_stronaradio", Bajty({1, 0, PoczatekStronyWOdpowiedzi, 2, 0xFE}), stary, "old header");

    // KRD channel block: a date record, samples, a no-value sample.
    const QByteArray krd = Bajty({0x20, 0x20, 0xCA, 0x98, 5, 0, 0x80, 215, 0xC0, 52, 0xBF, 0, 0x80, 0, 0, 0, 0x80, 10});
    // The target computes the channel as data[2] % 10 - 1, so kanal + 1 brings kanal back. The
    // first two bytes set that channel's input-type word to 0x0021.
    for (int kanal : {1, 3}) Zapisz("fuzz_blokkrd", Bajty({0, 0x21, kanal + 1}), krd, "KRD block");
    // Here the channel is taken as typ & 7, with nothing added, and the second byte 0 leaves the
    // input-type word at 0.
    for (int kanal : {1, 3}) Zapisz("fuzz_rejestratory", Bajty({10, 0, kanal, 0}), krd, "KRD block");

    // Omnibloc records: the simulator's pattern, a wired sample, a radio sample.
    Zapisz("fuzz_rekordomnibloc", Bajty({1}), WzorRekorduOmnibloc(77), "pattern record");
    QByteArray przewodowy(DlugoscRekorduStronyOmnibloc, '\0');
    // The time runs from minute to year, 30, 8, 10, 6, 24, and the values have the low byte first:
    // D7 00 is 215 and C7 01 is 455. The radio record below has 215 high byte first.
    przewodowy.replace(0, 12, Bajty({1, 0, 30, 8, 10, 6, 24, 1, 0xD7, 0, 0xC7, 1}));
    Zapisz("fuzz_rekordomnibloc", Bajty({0}), przewodowy, "wired record");
    QByteArray radiowy(DlugoscRekorduStronyOmnibloc, '\0');
    radiowy.replace(0, 8, Bajty({2, 1, 0, 0xD7, 0, 45, 0, 0}));
    radiowy.replace(32, 4, Bajty({24, 10, 0x18, 30}));
    // Selector 1 makes the decoder empty the tables first; the 0 of the wired record has it append
    // to the row already there.
    Zapisz("fuzz_rekordomnibloc", Bajty({1}), radiowy, "radio record");

    // Controller alarm table, 40 entries of 13 bytes; the Klempos GSM block and its SMS texts.
    QByteArray alarmy(DlugoscTabeliAlarmowCentralki, '\0');
    // Fills entries 0, 7, 14, 21, 28 and 35, with k + 1 as the last byte to tell them apart. The
    // entries between stay zero.
    for (int k = 0; k < 40; k += 7)
        alarmy.replace(13 * k, 13, Bajty({0, 60, 1, 0, 0xD7, 0xFF, 0x38, 1, 3, 0x57, 1, 0x31, k + 1}));
    // The target has no selector and runs the table, GSM and SMS decoders on the same input, so
    // the three kinds of text share one folder.
    Zapisz("fuzz_alarmycentralki", {}, alarmy, "alarm table");
    EdycjaGSMKlempos e;
    e.wysylac = true;
    e.pin = "1234";
    e.centrum = "+48601000111";
    e.maxSMS = 20;
    e.telefony = {"+48600100200", "600300400"};
    e.raporty = true;
    e.tryb = 1;
    e.godzina = 8;
    QByteArray blok;
    ZbudujBlokGSMKlempos(blok, e);
    Zapisz("fuzz_alarmycentralki", {}, blok, "GSM block");
    Zapisz("fuzz_alarmycentralki", {}, ZbudujTekstySMSKlempos({"Alarm", "Koniec alarmu", "Brak zasilania"}), "SMS texts");

    // Records of the wired controllers' pages.
    ModelRejestratory m;
    m.dodaj(1, RodzajRejestratora::QVDL);
    m.dodaj(2, RodzajRejestratora::QVSA);
    m.dodaj(3, RodzajRejestratora::FEROX70);
    m.zmien(1, [](Rejestrator& q) {
        q.czujniki[1] = CzujnikQVDL{};
        // One record a minute, with the value falling from 215 to 176. The first flag is set at i
        // = 2, 9, 16 and so on, the second at 4, 13, 22 and 31.
        for (int i = 0; i < 40; ++i)
            q.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(24, 6, 10, 8, i, 215 - i, 455, i % 7 == 2, i % 9 == 4));
    });
    m.zmien(2, [](Rejestrator& q) {
        for (int i = 0; i < 30; ++i) q.rekordy.push_back(ModelRejestratory::RekordQVSA(24, 6, 10, 8, i, 215, i == 3 ? 1200 : -52, 45, 3));
    });
    m.zmien(3, [](Rejestrator& q) {
        for (int i = 0; i < 30; ++i)
            q.rekordy.push_back(ModelRejestratory::RekordFEROX70(i == 5 ? 5 : 4, 24, 6, 10, 8, i, 15, 215, -3000, 1));
    });
    const QByteArray strona = Bajty({0, 1, 0, 40});
    const QByteArray qvdl = Odp(m, ZbudujRamke(1, 'D', 0x01, strona + Bajty({1})));
    Zapisz("fuzz_rekordysterownikow", Bajty({0, 3, 0}), qvdl, "QVDL page");
    // Type 8 with the divisor byte 0x21, which the target splits into the low half 1 and the high
    // half 2.
    Zapisz("fuzz_rekordysterownikow", Bajty({0, 8, 0x21}), qvdl, "QVDL page, analogue");
    Zapisz("fuzz_rekordysterownikow", Bajty({1, 0, 0}), Odp(m, ZbudujRamke(2, 'D', 0x01, strona)), "QVSA page");
    const QByteArray ferox = Odp(m, ZbudujRamke(3, 'D', 0x01, strona));
    // One answer of the simulated FEROX70 goes to both FEROX record decoders, under selectors 2
    // and 3.
    Zapisz("fuzz_rekordysterownikow", Bajty({2, 0, 0}), ferox, "FEROX page");
    Zapisz("fuzz_rekordysterownikow", Bajty({3, 0, 0}), ferox, "FEROX-70 page");
}

// Parameter images as the program encodes them and the devices answer them.
void Parametry() {
    const char* cel = "fuzz_parametry";
    TFunkcjeQVSA q;
    // Sixty values from -100 to 549, so negative numbers are encoded too.
    for (int i = 0; i < 60; ++i) q.F[i] = int16_t(i * 11 - 100);
    const QByteArray qvsa = KodujFunkcjeQVSA(q);
    Zapisz(cel, Bajty({0}), qvsa, "XJU image");
    TFunkcjeKRD k;
    for (int i = 0; i < 100; ++i) k.F[i] = int16_t(i * 3);
    Zapisz(cel, Bajty({1}), Bajty({1, 4, 0}) + KodujFunkcjeKRD(k), "KRD image");
    TFunkcjeFEROX fx;
    for (int i = 0; i < 100; ++i) fx.F[i] = int16_t(i % 24);
    for (int podtyp : {2, 50}) {
        QByteArray t;
        KodujFunkcjeFEROX(fx, podtyp, t);
        Zapisz(cel, Bajty({podtyp == 2 ? 2 : 10}), t, "FEROX image");
    }
    TFunkcjeZQ z;
    for (int i = 0; i < 100; ++i) z.F[i] = int16_t(i);
    for (int i = 0; i < 6; ++i) z.kod[i] = char16_t('1' + i);
    QByteArray zq;
    KodujFunkcjeZQ(z, zq);
    // Seven zero bytes stand in for the start of an answer, the same length that ZQ() cuts off
    // with mid(7) to reach the set-up block.
    Zapisz(cel, Bajty({3}), QByteArray(7, '\0') + zq, "ZQ image");
    // Selector 4 offers the payload to the four file readers, so the files of the different
    // families share it.
    Zapisz(cel, Bajty({4}), BajtyPliku(q), "XJU file");
    Zapisz(cel, Bajty({4}), BajtyPliku(k), "KRD file");
    Zapisz(cel, Bajty({4}), BajtyPliku(fx), "FEROX file");
    Zapisz(cel, Bajty({4}), BajtyPliku(z), "ZQ file");
    // The target cuts the 29 bytes into overlapping texts of up to 24 bytes, starting every 7
    // bytes. Text 4 starts at byte 28 and gets one character; later ones are empty.
    Zapisz(cel, Bajty({5}), "Komora 1Komora 2Czujnik drzwi", "ZQ texts");
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong number of arguments ends with 2, which tells it apart from the 1 for missing seeds.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Must be set before the makers run, because Zapisz builds its paths from it. The makers set
    // up their own simulators, so their order does not matter.
    folder = QString::fromLocal8Bit(argv[1]);
    Klempos();
    Omnibloc();
    ZQ();
    Przewodowe();
    Radio();
    Rejestratory();
    Zigbit();
    Pavona();
    Ramka();
    Strony();
    Parametry();
    return bledy == 0 ? 0 : 1;
}
