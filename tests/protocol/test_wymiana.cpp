// The serial exchange against the device simulator on a real pseudo-terminal: every result code the
// serial path gives, the check order, the converter's leading zero, a port held elsewhere, the
// no-answer mode, the counters and the exact frame-log lines.

#include "czasodpowiedzi.h"
#include "komunikacja.h"
#include "logramek.h"
#include "portzawaria.h"
#include "ramkaurzadzenia.h"
#include "symulator.h"
#include "tymczasowyfolder.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include "plikini.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

using devsim::Odpowiedz;

namespace {
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

class Wymiana : public ::testing::Test {
protected:
    // Port map, settings and log switch are reached through free functions and a static, so they
    // outlive a test. Each case therefore starts by mapping port 0 to the simulator's terminal and
    // setting the values it depends on.
    void SetUp() override {
        WyczyscMapePortow();
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        for (auto& u : Ustawienia().UjemneOffsety) u = false;
        Ustawienia().TransmisjaNT = false;
        Ustawienia().IleSleep = 1;
        // The fault table leans on these limits: a 200 ms gap inside an answer exceeds the
        // interval of 60, so reading ends at the 4 bytes already there, while an answer that
        // starts 100 ms late still fits within the constant of 250.
        kom.ComPort1.interwalOdczytu = 60;
        kom.ComPort1.mnoznikOdczytu = 1;
        kom.ComPort1.stalaOdczytu = 250;
        Wspolne::LogRamek = true;
    }
    // The switch is static, so left on it would make later tests in the same program write frame
    // logs too.
    void TearDown() override { Wspolne::LogRamek = false; }

    // Answers the status request of address 1 with a 9-byte frame, faults applied by the caller.
    void odpowiadaj(std::function<void(Odpowiedz&)> usterka = {}) {
        // The answer is 9 bytes: address, function, sub-command and a two-byte length make 5, then
        // 2 of data and 2 of CRC. The fault is captured by value because the rule runs after this
        // method has returned; an empty one leaves the answer intact.
        sim.dodajRegule({devsim::ZaczynaSieOd(hex("0146")), [usterka](const QByteArray&) {
                             Odpowiedz o;
                             o.bajty = devsim::Ramka(1, 'F', 0x64, hex("1234"));
                             if (usterka) usterka(o);
                             return o;
                         }});
    }

    // Results come back through the members odpowiedz and odebrano, which the next call
    // overwrites, so a test must check them before sending again.
    int wyslij(int oczekiwana = 9, bool bezOdpowiedzi = false, int port = 0) {
        TParamTrans p;
        p.port = port;
        p.predkosc = 6;
        return kom.WyslijRamke(zadanie, odpowiedz, oczekiwana, odebrano, p, bezOdpowiedzi);
    }

    // Lines end in CRLF, so splitting leaves an empty piece after the last one; it is dropped to
    // make one logged exchange count as exactly 5 entries. A log that was never created gives an
    // empty list.
    QStringList logRamek() const {
        QFile f(folder.plik("trans.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

    // Members are destroyed in reverse order, so kom goes first, while the simulator's terminal
    // and the folder with the log still exist. Keep kom declared after both.
    TymczasowyFolder folder;
    devsim::Symulator sim;
    TFkomunikacja kom;
    // Address 01, function 46 ('F'), sub-command 64, length 0007 counting the whole frame, CRC
    // 0C95.
    const QByteArray zadanie = hex("01466400070C95");
    QByteArray odpowiedz;
    // Starts at -1 so that a test expecting 0 proves the call really stored the count.
    int odebrano = -1;
};
}  // namespace

TEST_F(Wymiana, KodyWynikuZUsterekUrzadzenia) {
    struct P {
        const char* opis;
        std::function<void(Odpowiedz&)> usterka;
        int kod;
        int odebrano;
    };
    // The row with both a foreign address and a bad CRC fixes the order of the checks: it must
    // give BladCRC, so the CRC is tested before the address. The odebrano column shows that broken
    // answers are still handed back with the bytes that came.
    const P przypadki[] = {
        {"poprawna", {}, Kod::OK, 9},
        {"obcieta", [](Odpowiedz& o) { o.obetnijDo = 5; }, Kod::KrotkaOdpowiedz, 5},
        {"cisza", [](Odpowiedz& o) { o.cisza = true; }, Kod::BrakOdpowiedzi, 0},
        {"zly CRC", [](Odpowiedz& o) { o.zlyCRC = true; }, Kod::BladCRC, 9},
        {"zamienione bajty CRC", [](Odpowiedz& o) { o.zamienCRC = true; }, Kod::BladCRC, 9},
        {"inny adres", [](Odpowiedz& o) { o.innyAdres = 7; }, Kod::BrakEchaAdresu, 9},
        {"inny adres i zly CRC", [](Odpowiedz& o) { o.innyAdres = 7; o.zlyCRC = true; }, Kod::BladCRC, 9},
        {"przerwa ponad interwal", [](Odpowiedz& o) { o.przerwaPoBajcie = 4; o.przerwaMs = 200; },
         Kod::KrotkaOdpowiedz, 4},
        {"opoznienie w granicy czasu", [](Odpowiedz& o) { o.opoznienieMs = 100; }, Kod::OK, 9},
    };
    size_t odpowiedzi = 0;  // answers the simulator sends (a silent device sends none)
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Without this the previous case's rule would stay beside the new one, both matching
        // requests that begin with 01 46.
        sim.wyczyscReguly();
        odpowiadaj(p.usterka);
        EXPECT_EQ(wyslij(), p.kod);
        EXPECT_EQ(odebrano, p.odebrano);
        EXPECT_EQ(odpowiedz.size(), p.odebrano);
        // A late tail of a broken answer is on the line before the next case, which clears it.
        if (p.kod != Kod::BrakOdpowiedzi) ++odpowiedzi;
        QElapsedTimer t;
        t.start();
        while (sim.wyslaneOdpowiedzi() < odpowiedzi && t.elapsed() < CzasOdpowiedzi(5000)) QThread::msleep(1);
        // The total is cumulative over the cases and must match exactly, so an exchange that
        // silently repeated its request would fail here as well.
        ASSERT_EQ(sim.wyslaneOdpowiedzi(), odpowiedzi);
    }
    EXPECT_EQ(kom.IloscWszystkichRamek, 9);
    // Of the nine rows only the first and the last end in OK, which leaves 7 counted as lost.
    EXPECT_EQ(kom.iloscUtraconych, 7);
    EXPECT_EQ(sim.odebrane().size(), 9u);
    EXPECT_EQ(sim.odebrane().front(), zadanie);
}

TEST_F(Wymiana, ZamykanieNicNieWysylaINieLoguje) {
    odpowiadaj();
    kom.KoniecPracy = true;
    EXPECT_EQ(wyslij(), Kod::Zamykanie);
    // The early return still resets the count, from -1 to 0.
    EXPECT_EQ(odebrano, 0);
    // Bytes sent by mistake need a moment to reach the simulator; checking at once could pass only
    // because they were still on their way.
    QThread::msleep(CzasCiszy(50));
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_FALSE(QFile::exists(folder.plik("trans.txt")));
    EXPECT_EQ(kom.IloscWszystkichRamek, 0);
}

TEST_F(Wymiana, ZbytKrotkaOczekiwanaDlugosc) {
    odpowiadaj();
    // An expected length of 3 is refused before the request goes out, so the device sees nothing
    // although a rule is ready to answer.
    EXPECT_EQ(wyslij(3), Kod::ZlaDlugosc);
    QThread::msleep(CzasCiszy(50));
    EXPECT_TRUE(sim.odebrane().empty());
    // In no-answer mode the expected length does not matter.
    EXPECT_EQ(wyslij(0, true), Kod::OK);
}

TEST_F(Wymiana, BrakPortuDaje1PoChwiliBezLogu) {
    UstawUrzadzeniePortu(5, folder.plik("nie-ma-takiego-portu"));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(wyslij(9, false, 5), Kod::BladPortu);
    // The call has to hold back before it reports the failure, so that a caller which repeats it
    // in a loop does not spin on an absent port.
    EXPECT_GE(t.elapsed(), 95);
    EXPECT_FALSE(QFile::exists(folder.plik("trans.txt")));
    EXPECT_EQ(kom.IloscWszystkichRamek, 0);
}

// The same kom succeeds as soon as the other holder closes the port, so a failed opening must
// leave nothing behind that blocks the next try.
TEST_F(Wymiana, PortZajetyGdzieIndziejDaje1) {
    odpowiadaj();
    PortPosix inny;
    ASSERT_TRUE(inny.otworz(sim.sciezkaPortu(), 9600, UstawieniaPortu{}));
    EXPECT_EQ(wyslij(), Kod::BladPortu);
    inny.zamknij();
    EXPECT_EQ(wyslij(), Kod::OK);  // free again once the other holder let go
}

TEST_F(Wymiana, TrybBezOdpowiedzi) {
    EXPECT_EQ(wyslij(9, true), Kod::OK);
    EXPECT_TRUE(odpowiedz.isEmpty());
    // No answer proves that the request arrived, and the call may return before the simulator has
    // read it, hence the wait before looking at the received frames.
    EXPECT_TRUE(sim.czekajNaZadania(1, CzasOdpowiedzi(5000)));
    EXPECT_EQ(sim.odebrane().front(), zadanie);
    EXPECT_FALSE(QFile::exists(folder.plik("trans.txt")));
    EXPECT_EQ(kom.iloscUtraconych, 1);  // counted as not ending in success
}

TEST_F(Wymiana, NiepelnyZapisDaje2) {
    // The wrapper passes the work on to a real port and adds one fault. Here the first field
    // limits the write to fewer bytes than the 7 of the request; false and -1 leave the other two
    // faults off.
    kom.UstawFabrykePortow([] {
        return std::make_unique<devsim::PortZAwaria>(std::make_unique<PortPosix>(), devsim::Awaria{3, false, -1});
    });
    Ustawienia().TransmisjaNT = true;
    EXPECT_EQ(wyslij(), Kod::NiepelnyZapis);
    EXPECT_FALSE(QFile::exists(folder.plik("trans.txt")));
    EXPECT_EQ(kom.iloscUtraconych, 1);
}

// The device would answer, but the port's read fails. The caller sees the same code as for a
// silent device, not a separate one for read errors.
TEST_F(Wymiana, BladOdczytuToBrakOdpowiedzi) {
    kom.UstawFabrykePortow([] {
        return std::make_unique<devsim::PortZAwaria>(std::make_unique<PortPosix>(), devsim::Awaria{-1, true, -1});
    });
    odpowiadaj();
    EXPECT_EQ(wyslij(), Kod::BrakOdpowiedzi);
}

TEST_F(Wymiana, TransmisjaBajtPoBajcie) {
    // Together with TransmisjaNT, which SetUp turns off, this selects the path that hands the
    // frame over one byte at a time.
    kom.UstawPlatformeNT(false);
    odpowiadaj();
    EXPECT_EQ(wyslij(), Kod::OK);
    EXPECT_EQ(sim.odebrane().front(), zadanie);

    // A byte the driver never takes ends the transmission there.
    kom.UstawFabrykePortow([] {
        return std::make_unique<devsim::PortZAwaria>(std::make_unique<PortPosix>(), devsim::Awaria{-1, false, 4});
    });
    EXPECT_EQ(wyslij(), Kod::NiepelnyZapis);
}

TEST_F(Wymiana, BajtPoBajcieRTSOpadaDopieroGdyRamkaWyszla) {
    // A pseudo-terminal models neither RTS nor the UART's queue; the port wrapper keeps both: bytes
    // handed over stay queued until the port waits for the output, as on a real line.
    kom.UstawPlatformeNT(false);
    odpowiadaj();
    struct P {
        const char* opis;
        int ileSleep;
        // Byte from which the driver takes nothing more; -1 means that the whole frame goes out.
        int nieWychodziOd;
        int kod;
    };
    const P przypadki[] = {
        {"bez czasu podtrzymania", 0, -1, Kod::OK},
        {"z czasem podtrzymania", 5, -1, Kod::OK},
        {"bajt, ktorego sterownik nie bierze", 1, 4, Kod::NiepelnyZapis},
    };
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Ustawienia().IleSleep = p.ileSleep;
        // Shared with the port that the factory makes inside the exchange, so the recorded line
        // state can still be read once that port is gone. A new one for each case keeps the
        // records apart.
        auto linia = std::make_shared<devsim::StanLinii>();
        kom.UstawFabrykePortow([linia, n = p.nieWychodziOd] {
            return std::make_unique<devsim::PortZAwaria>(std::make_unique<PortPosix>(), devsim::Awaria{-1, false, n},
                                                         linia);
        });
        sim.wyczyscOdebrane();
        EXPECT_EQ(wyslij(), p.kod);
        std::lock_guard l(linia->blokada);
        EXPECT_EQ(linia->znakowBezRTS, 0);  // every byte went out with the line turned to sending
        // RTS dropped once, with nothing of the frame still waiting in the UART.
        EXPECT_EQ(linia->kolejkaPrzyZwolnieniu, std::vector<int>{0});
        // Holds for the failed write too: a line left in the sending direction would keep the
        // device from answering later requests.
        EXPECT_FALSE(linia->rts);
        if (p.kod == Kod::OK) {
            EXPECT_EQ(sim.odebrane(), std::vector<QByteArray>{zadanie});
        }
    }
    Ustawienia().IleSleep = 1;
}

TEST_F(Wymiana, ZeroNaPoczatkuOdKonwertera) {
    Ustawienia().UjemneOffsety[0] = true;
    struct P {
        const char* opis;
        std::function<void(Odpowiedz&)> usterka;
        int kod;
    };
    // With the setting on, one byte more than the 9 is awaited. A leading 00 fills that place and
    // is removed; without it the read runs to its time-out and the 9 bytes are still accepted. Ten
    // bytes that do not start with 00 are an error.
    const P przypadki[] = {
        {"z zerem", [](Odpowiedz& o) { o.zeroNaPoczatku = true; }, Kod::OK},
        {"bez zera, po czasie", {}, Kod::OK},
        {"o bajt za dlugo bez zera", [](Odpowiedz& o) { o.dodatkowe = hex("00"); }, Kod::KrotkaOdpowiedz},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        sim.wyczyscReguly();
        odpowiadaj(p.usterka);
        EXPECT_EQ(wyslij(), p.kod);
        if (p.kod == Kod::OK) {
            EXPECT_EQ(odpowiedz, devsim::Ramka(1, 'F', 0x64, hex("1234")));
        }
    }
    // Without the setting, the zero byte breaks the answer.
    Ustawienia().UjemneOffsety[0] = false;
    sim.wyczyscReguly();
    odpowiadaj([](Odpowiedz& o) { o.zeroNaPoczatku = true; });
    EXPECT_NE(wyslij(), Kod::OK);
}

TEST_F(Wymiana, LiniaLoguRamki) {
    odpowiadaj([](Odpowiedz& o) { o.obetnijDo = 4; });
    EXPECT_EQ(wyslij(), Kod::KrotkaOdpowiedz);
    const QStringList l = logRamek();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], " ");
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$").match(l[1]).hasMatch()) << l[1].toStdString();
    EXPECT_EQ(l[2], " ");
    // The number in brackets is the byte count; the answer's line adds the result code after it,
    // here 3 for KrotkaOdpowiedz with 4 bytes received.
    EXPECT_EQ(l[3], "  M: 01 46 64 00 07 0C 95    [7]");
    EXPECT_EQ(l[4], "  S: 01 46 64 00    [4] 3");

    // Without "/D" nothing is written.
    Wspolne::LogRamek = false;
    EXPECT_EQ(wyslij(), Kod::KrotkaOdpowiedz);
    // Still the 5 lines of the first exchange: the second one appended nothing.
    EXPECT_EQ(logRamek().size(), 5);
}

TEST_F(Wymiana, LogMaskujeSekretyICRCZmienionychRamek) {
    // A rule hides the data of function 'J' sub-command 0x50 (a PIN, say), in the request and in the
    // answer to it.
    DodajMaskeRamek([](QByteArray& r, const QByteArray& z) {
        if (RamkaKomendy(z, 'J', 0x50)) ZamaskujBajty(r, 5, 4);
    });
    const QByteArray pin = ZbudujRamke(1, 'J', 0x50, "1234");
    sim.dodajRegule({devsim::ZaczynaSieOd(hex("014A50")), [](const QByteArray&) {
                         Odpowiedz o;
                         o.bajty = devsim::Ramka(1, 'J', 0x50, "1234");
                         return o;
                     }});
    TParamTrans p;
    EXPECT_EQ(kom.WyslijRamke(pin, odpowiedz, 11, odebrano, p, false), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), pin);  // the wire keeps the secret
    EXPECT_EQ(odpowiedz.mid(5, 4), "1234");
    const QStringList l = logRamek();
    ASSERT_EQ(l.size(), 5);
    // Six bytes are starred though the rule hides four: the CRC depends on the hidden data, so it
    // is masked along with them.
    EXPECT_EQ(l[3], "  M: 01 4A 50 00 0B 2A 2A 2A 2A 2A 2A    [11]");
    EXPECT_EQ(l[4], "  S: 01 4A 50 00 0B 2A 2A 2A 2A 2A 2A    [11] 0");

    // A frame that no rule changed keeps its CRC.
    odpowiadaj();
    EXPECT_EQ(wyslij(), Kod::OK);
    // Each exchange adds 5 lines with the request fourth, so the second request is at 5 + 3 = 8.
    EXPECT_EQ(logRamek()[8], "  M: 01 46 64 00 07 0C 95    [7]");
}

TEST_F(Wymiana, PortSieciowyNieDotykaPortuSzeregowego) {
    // The network port is mapped to the simulator on purpose: if the code did open it as a serial
    // port, the request would show up there.
    UstawUrzadzeniePortu(PortSieciowy, sim.sciezkaPortu());
    odpowiadaj();
    EXPECT_EQ(wyslij(9, false, PortSieciowy), Kod::Zamykanie);
    QThread::msleep(CzasCiszy(50));
    EXPECT_TRUE(sim.odebrane().empty());
}

TEST(UstawieniaProtokolu, KluczeParametrowIMapaPortow) {
    TymczasowyFolder folder;
    QFile f(folder.plik("ustawienia.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Parametry]\r\nIleSleep=10\r\nTransmisjaNT=1\r\nReadInterval=70\r\nTotalMultipler=3\r\ntimeoutStand=900\r\n"
            "COM2MinusOffset=1\r\nCOM17MinusOffset=1\r\nWatchdog=1\r\nCzasWatchdog=33\r\n[Porty]\r\nCOM3=/dev/ttyUSB0\r\n");
    f.close();
    // The file is named without a path, so the test relies on the temporary folder being the place
    // where PlikIni looks.
    WczytajUstawieniaProtokolu(PlikIni("ustawienia.ini"));
    auto& u = Ustawienia();
    EXPECT_EQ(u.IleSleep, 5);  // a stored 10 is read as 5
    EXPECT_TRUE(u.TransmisjaNT);
    // Keys count ports from 1 and the code from 0: COM2 sets index 1, and COM3 below is port 2.
    EXPECT_TRUE(u.UjemneOffsety[1]);
    EXPECT_FALSE(u.UjemneOffsety[0]);
    EXPECT_TRUE(u.Watchdog);
    EXPECT_EQ(UrzadzeniePortu(2), "/dev/ttyUSB0");
    // A port with no entry in the file falls back to its default device.
    EXPECT_EQ(UrzadzeniePortu(0), "/dev/ttyS0");

    TFkomunikacja kom;
    // Loading fills only the shared settings; this call carries the read times over to the port's
    // own fields.
    kom.UstawParametry();
    EXPECT_EQ(kom.ComPort1.interwalOdczytu, 70);
    EXPECT_EQ(kom.ComPort1.mnoznikOdczytu, 3);
    EXPECT_EQ(kom.ComPort1.stalaOdczytu, 900);
    kom.UtworzWatekWatchdoga();
    ASSERT_TRUE(kom.watekWatchdog);
    EXPECT_EQ(kom.watekWatchdog->ilesekund, 33);

    // Defaults when the file says nothing.
    QFile::remove(folder.plik("ustawienia.ini"));
    // The second load goes over settings already filled from the file, so it must put the defaults
    // back, not keep values such as TransmisjaNT=1. The reference u shows the new state.
    WczytajUstawieniaProtokolu(PlikIni("ustawienia.ini"));
    EXPECT_EQ(u.IleSleep, 5);
    EXPECT_FALSE(u.TransmisjaNT);
    EXPECT_EQ(u.ReadInterval, 500);
    EXPECT_EQ(u.TotalMultipler, 2);
    EXPECT_EQ(u.timeoutStand, 4000);
    EXPECT_EQ(u.CzasWatchdog, 20);
}
