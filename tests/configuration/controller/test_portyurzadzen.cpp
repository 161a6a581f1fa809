// Serial ports by device on a made-up device folder: "[Porty]" entries whose device exists come
// first, system ports follow, a USB adapter is named by its stable by-id (else by-path) link under
// the first free COMn from 5, adapters that cannot be told apart are left out with a message, and a
// new mapping reaches "[Porty]" only when a controller row that uses it is stored.

#include "stanowiskocentralki.h"

#include "plikini.h"
#include "portyurzadzen.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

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

}  // namespace
