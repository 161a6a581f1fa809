// Serial ports by device on a made-up device folder: "[Porty]" entries whose device exists come
// first, system ports follow, a USB adapter is named by its stable by-id (else by-path) link under
// the first free COMn from 5, adapters that cannot be told apart are left out with a message, and a
// new mapping reaches "[Porty]" only when a controller row that uses it is stored; a full disk keeps
// "ustawienia.ini" (and with it the database path) as it was and the window says why.

#include "stanowiskocentralki.h"

#include "folderprogramu.h"
#include "pelnydysk.h"
#include "pisarzenapelnymdysku.h"
#include "plikini.h"
#include "portyurzadzen.h"
#include "zapiscalegopliku.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

class Porty : public StanowiskoCentralki {
protected:
    void SetUp() override {
        StanowiskoCentralki::SetUp();
        if (HasFatalFailure()) return;
        dev = sciezka(QStringLiteral("dev"));
        ASSERT_TRUE(QDir().mkpath(dev + "/serial/by-id"));
        ASSERT_TRUE(QDir().mkpath(dev + "/serial/by-path"));
    }
    QString urzadzenie(const QString& nazwa) {
        QFile f(dev + "/" + nazwa);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    void link(const QString& folder, const QString& nazwa, const QString& cel) {
        EXPECT_TRUE(QFile::link("../../" + cel, dev + "/serial/" + folder + "/" + nazwa));
    }
    QString ini(const QString& klucz) {
        return PlikIni(sciezka("ustawienia.ini")).czytajTekst("Porty", klucz, QString());
    }
    QString dev;
};

TEST_F(Porty, WpisyPotemSystemoweAAdapterPodStalaNazwa) {
    const QString s0 = urzadzenie("ttyS0"), s1 = urzadzenie("ttyS1"), usb = urzadzenie("ttyUSB0");
    const QString wlasny = urzadzenie("ttyACM3");
    link("by-id", "usb-FTDI_FT232R_A1B2C3-if00-port0", "ttyUSB0");
    link("by-path", "pci-0000:00:14.0-usb-0:2:1.0-port0", "ttyUSB0");
    porty({"COM7=" + wlasny, "COM2=" + dev + "/nie-ma", "COM5=" + dev + "/tez-nie-ma"});
    const PortyCOM p = ListaPortowCOM(dev, {s0, s1, usb, wlasny});
    // COM2 and COM5 have keys whose device is gone: not listed, and not reused.
    EXPECT_EQ(p.nazwy, (QStringList{"COM7", "COM1", "COM6"}));
    const QString byId = dev + "/serial/by-id/usb-FTDI_FT232R_A1B2C3-if00-port0";
    EXPECT_EQ(p.nowe.value(5), byId);
    EXPECT_EQ(UrzadzeniePortu(5), byId);
    EXPECT_TRUE(p.odmowa.isEmpty());
    EXPECT_TRUE(ini("COM6").isEmpty());

    // Stored once: the next listing finds it among the "[Porty]" entries.
    ASSERT_TRUE(ZapiszPortUrzadzenia(p, 5));
    EXPECT_EQ(ini("COM6"), byId);
    EXPECT_TRUE(ZapiszPortUrzadzenia(p, 0));
    EXPECT_TRUE(ini("COM1").isEmpty());
    const PortyCOM drugi = ListaPortowCOM(dev, {s0, usb, wlasny});
    EXPECT_EQ(drugi.nazwy, (QStringList{"COM6", "COM7", "COM1"}));
    EXPECT_TRUE(drugi.nowe.isEmpty());
}

TEST_F(Porty, BezIdentyfikatoraSciezkaPodlaczeniaAPodwojneBezNazwOdrzucone) {
    const QString a = urzadzenie("ttyUSB0"), b = urzadzenie("ttyUSB1"), c = urzadzenie("ttyUSB2");
    link("by-path", "pci-0000:00:14.0-usb-0:3:1.0-port0", "ttyUSB0");
    PortyCOM p = ListaPortowCOM(dev, {a, b, c});
    EXPECT_EQ(p.nazwy, QStringList{"COM5"});
    EXPECT_EQ(p.nowe.value(4), dev + "/serial/by-path/pci-0000:00:14.0-usb-0:3:1.0-port0");
    EXPECT_TRUE(p.odmowa.contains(b));
    EXPECT_TRUE(p.odmowa.contains(c));

    // A sole adapter without links keeps its kernel name.
    p = ListaPortowCOM(dev, {b});
    EXPECT_EQ(p.nazwy, QStringList{"COM5"});
    EXPECT_EQ(p.nowe.value(4), QFileInfo(b).canonicalFilePath());
    EXPECT_TRUE(p.odmowa.isEmpty());
}

TEST_F(Porty, OknoCentralkiZapisujePortDopieroZWierszem) {
    const QString usb = urzadzenie("ttyUSB0");
    link("by-id", "usb-Prolific-if00", "ttyUSB0");
    UslugiKonfCentralki::ListaPortow = [&] { return ListaPortowCOM(dev, {usb}); };
    auto o = okno(-1);
    EXPECT_EQ(o->ComboBox1->itemText(0), "COM5");
    o->UstawPort(4);
    EXPECT_TRUE(ini("COM5").isEmpty());
    o->EditNazwa->setText("USB");
    o->Button2Click();
    EXPECT_EQ(ini("COM5"), dev + "/serial/by-id/usb-Prolific-if00");
    EXPECT_EQ(wiersze("select nr_portu from centralki"), QStringList{"4"});

    // Adapters that cannot be told apart: the window says so when it opens.
    const QString drugi = urzadzenie("ttyUSB1"), trzeci = urzadzenie("ttyUSB2");
    UslugiKonfCentralki::ListaPortow = [&] { return ListaPortowCOM(dev, {drugi, trzeci}); };
    komunikaty_.clear();
    okno(-1);
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].startsWith("Nie można rozróżnić adapterów USB"));
}

// A port save that maps a new USB adapter on a full disk: the window gives its box with the file and
// the reason, and "ustawienia.ini" keeps its bytes, the database path included, so the next start still
// opens the database. The box is driven through the writer's seam; the writer itself on a real full
// file system follows.
TEST_F(Porty, PortNaPelnymDyskuDajeOknoIUstawieniaZostaja) {
    const QString usb = urzadzenie("ttyUSB0");
    link("by-id", "usb-Prolific-if00", "ttyUSB0");
    const QByteArray ustawienia = "[Parametry]\r\nPrefix=embedded:\r\nNazwaBazy=DATAnew.gdb\r\n[Porty]\r\n";
    {
        QFile f(sciezka("ustawienia.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ustawienia);
    }
    UslugiKonfCentralki::ListaPortow = [&] { return ListaPortowCOM(dev, {usb}); };
    auto o = okno(-1);
    o->UstawPort(4);
    o->EditNazwa->setText("USB");
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString& p) {
        return k == ZapisCalegoPliku::Krok::Zapis && p.endsWith("ustawienia.ini") ? ENOSPC : 0;
    });
    komunikaty_.clear();
    o->Button2Click();
    ZapisCalegoPliku::ustawAwarie({});
    const QString brakMiejsca = QString::fromLocal8Bit(std::strerror(ENOSPC));
    ASSERT_EQ(komunikaty_.filter("Nie udało się zapisać portu COM5 w pliku " + sciezka("ustawienia.ini") + ": ").size(), 1)
        << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_.filter("Nie udało się zapisać portu")[0].contains(brakMiejsca));
    QFile f(sciezka("ustawienia.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ustawienia);

    // The writer on a real full file system, in a folder of its own: false with the reason, the file
    // as it was.
    if (!PelnyDysk::niedostepny().isEmpty()) return;
    QTemporaryDir inny;
    {
        QFile g(inny.filePath("ustawienia.ini"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(ustawienia);
    }
    const PortyCOM p = ListaPortowCOM(dev, {usb});
    PisarzeNaPelnymDysku::sprawdz(inny.path(), {{"ZapiszPortUrzadzenia", "ustawienia.ini", [&](const QString& folder) {
                                                    FolderProgramu::ustaw(folder);
                                                    QString powod;
                                                    return ZapiszPortUrzadzenia(p, 4, &powod) ? QString() : powod;
                                                }}});
    EXPECT_EQ(PlikIni(inny.filePath("ustawienia.ini")).czytajTekst("Parametry", "Prefix", ""), "embedded:");
}

}  // namespace
