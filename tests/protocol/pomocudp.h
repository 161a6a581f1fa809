/*
 * Every test starts from freshly built objects, while the time-outs, broadcast address, interface
 * and frame log are process-wide settings. SetUp therefore writes those before it creates the
 * communication object and the simulator, and TearDown puts back only the interface and the log
 * switch.
 */
#pragma once
// Shared fixture of the UDP tests: a temporary program folder, the communication object, the UDP
// simulator and short time-outs.

#include "czasodpowiedzi.h"
#include "przestrzensieci.h"

#include "folderprogramu.h"
#include "komunikacja.h"
#include "komunikacjaudp.h"
#include "symulatorudp.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A device model made of one function.
class ModelZFunkcji : public devsim::Model {
public:
    explicit ModelZFunkcji(std::function<std::optional<devsim::Odpowiedz>(const QByteArray&)> f) : f_(std::move(f)) {}
    // An empty function would throw std::bad_function_call here, at the first request.
    std::optional<devsim::Odpowiedz> odpowiedz(const QByteArray& z) override { return f_(z); }

private:
    std::function<std::optional<devsim::Odpowiedz>(const QByteArray&)> f_;
};

class TestUDP : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp at once, leaving both pointers null; TearDown still runs, and
        // reset() accepts that.
        WYMAGAJ_PRZESTRZENI_SIECI();
        ASSERT_TRUE(folder.isValid());
        FolderProgramu::ustaw(folder.path());
        Ustawienia().UDPTimeout = CzasOdpowiedziS();
        // 300 ms, for example, is stored as 30.
        Ustawienia().UDPTimeoutRejestracje = CzasOdpowiedzi() / 10;  // units of 10 ms
        Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
        UstawInterfejsUDP(QString());
        Wspolne::LogRamek = false;
        kom = std::make_unique<TFkomunikacja>();
        sim = std::make_unique<devsim::SymulatorUDP>();
    }
    void TearDown() override {
        sim.reset();
        kom.reset();
        Wspolne::LogRamek = false;
        UstawInterfejsUDP(QString());
    }
    QString dziennik() const {
        QFile f(FolderProgramu::plik(QStringLiteral("trans.txt")));
        // A log that cannot be opened reads as empty text.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll());
    }
    static TParamTrans siec(uint32_t numer) {
        TParamTrans t;
        t.port = PortSieciowy;
        // The device number travels in the speed field; 4294967295 is held as -1.
        t.predkosc = static_cast<int32_t>(numer);
        return t;
    }

    QTemporaryDir folder;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<devsim::SymulatorUDP> sim;
};
