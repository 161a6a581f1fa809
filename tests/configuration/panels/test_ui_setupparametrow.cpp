// The parameter grids on simulated controllers: each family's image read by the caller, one value
// edited in the editor, the exact bytes the device receives, the file saved and loaded back byte for
// byte; cancelled edits, closing without sending, refused files, failed sends, FEROX regulators of an
// unknown subtype, the ZQ access code and the ZQ texts.

#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "klawiatura.h"
#include "aplikacja_testowa.h"
#include "edycjaparametru.h"
#include "edycjeliczbowe.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "modelzq.h"
#include "plikiparametrow.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowqvdl.h"
#include "ponowzq.h"
#include "setupparametrow.h"
#include "stanowiskorejestratorow.h"

#include <QFile>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Compared whole with the texts collected in komunikaty, so a changed letter in the program's
// message makes these tests fail.
const QString Wprowadzona = QStringLiteral("Konfiguracja została wprowadzona do centralki");
const QString NieUdalo = QStringLiteral("Nie udało się zapisać konfiguracji centralki");

// Builds n bytes that step by 29 modulo 256, starting from ziarno. Because 29 is odd, no value
// repeats within 256 bytes, so a shifted, swapped or dropped byte shows up in a comparison.
// Wzor(120, 3) starts 3, 32, 61 and has 153 and 182 at positions 14 and 15.
QByteArray Wzor(int n, int ziarno) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char((i * 29 + ziarno) & 0xFF));
    return b;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers check
// the size or compare with known bytes.
QByteArray Czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares raw memory, padding included, so it suits only plain structures that hold their values
// inside themselves. A type with pointers would be compared by address.
template <class T>
bool Rowne(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// Drives the modal windows without a person. SetUp installs a hook that records and answers
// message boxes, and Prowadz installs one that answers dialogs. A test adds its device, sets
// edytor and plik, calls Prowadz and only then a Pokaz... routine, which runs the given function
// on the open window. What the hooks saw stays in the fields for the checks that follow.
class SiatkiParametrow : public StanowiskoRejestratorow {
protected:
    void SetUp() override {
        // The base goes first, because the lines below build on its simulator and models.
        StanowiskoRejestratorow::SetUp();
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        zq = std::make_shared<devsim::ModelZQ>();
        // One composite model puts the KRD, recorder and ZQ simulators behind the same simulated
        // line, so each test only adds the device it needs.
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{krd, rej, zq, model}));
        // Number texts in these tests use a decimal point, as in "-12.5" and "0.2". A fixed
        // default locale keeps them independent of the machine's regional settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Each message is recorded in order and answered with yes, so no box waits for a click and
        // tests can compare the whole list.
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty << tekst;
            // The wait notice is closed before any message.
            if (IstniejeKomunikatNiemodalny()) czekanieZaKomunikatem = true;
            return OdpowiedzTak;
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they are removed before it is destroyed. A later
        // dialog would otherwise call into a dead object.
        UstawHakDialogow(nullptr);
        UstawHakOkien(nullptr);
        QLocale::setDefault(QLocale::c());
        StanowiskoRejestratorow::TearDown();
    }

    // Runs a grid's show routine; okno acts on the open grid as a person would. The editor opened from
    // the grid gets edytor (true: "Zapisz"), and the file dialogs answer with plik (empty: cancelled).
    template <class Okno>
    void Prowadz(const std::function<void(Okno&)>& okno) {
        // One hook serves nested dialogs: when okno calls EdytujWiersz or OtworzClick, the editor
        // or file dialog opened there comes back into this same function and takes a later branch.
        // The value returned stands for the dialog's result. The function is copied into the hook,
        // but what it captures by reference must outlive the Pokaz... call.
        UstawHakDialogow([this, okno](QDialog& d) -> int {
            if (auto* s = qobject_cast<Okno*>(&d)) {
                // A successful send accepts the window from inside this call, and the check below
                // then leaves the close button alone.
                okno(*s);
                // Still open after what the person did: they close it.
                if (s->result() != QDialog::Accepted) s->ButtonZamknij->click();
                return s->result();
            }
            if (auto* e = qobject_cast<TFEdycjaParametru*>(&d)) {
                // The editor shows one kind of field at a time, and the one not hidden tells
                // which. isHidden is used because isVisible is false for every child until the
                // dialog itself is on screen.
                pokazanyWEdytorze = e->IntEdit1->isHidden() ? e->FloatEdit1->text() : e->IntEdit1->text();
                // The plain text field wins when it is shown, which is how the ZQ access code is
                // edited.
                if (!e->Edit1->isHidden()) pokazanyWEdytorze = e->Edit1->text();
                (edytor && edytor(*e) ? e->ButtonZapisz : e->ButtonAnuluj)->click();
                return e->result();
            }
            if (auto* f = qobject_cast<QFileDialog*>(&d)) {
                // Recorded before the answer, so the filter is known for cancelled file dialogs
                // too.
                filtry << f->nameFilters().join(QLatin1Char(';'));
                if (plik.isEmpty()) return QDialog::Rejected;
                f->selectFile(plik);
                return QDialog::Accepted;
            }
            // Any other dialog is cancelled, so an unexpected one cannot block the test.
            return QDialog::Rejected;
        });
    }

    static QString Komorka(TFSetupParametrow& o, int w, int k) { return o.StringGrid1->item(w, k)->text(); }

    std::shared_ptr<devsim::ModelZQ> zq;
    QStringList komunikaty;
    QStringList filtry;
    // Once set it stays set, so one check at the end covers every message of the test.
    bool czekanieZaKomunikatem = false;
    // Left empty, it counts as false and the editor is cancelled.
    std::function<bool(TFEdycjaParametru&)> edytor;
    QString pokazanyWEdytorze;
    // Read at the moment a file dialog opens, so a test may change it between two clicks in the
    // same window.
    QString plik;
    QTemporaryDir dir;
};

TEST_F(SiatkiParametrow, XjuReadEditSendSaveReload) {
    const QByteArray cialo = Wzor(120, 3);
    rej->dodaj(3, devsim::RodzajRejestratora::QVSA);
    // The body sits in the simulated setup after 5 leading bytes: 60 values of two bytes, high
    // byte first.
    rej->zmien(3, [&](devsim::Rejestrator& r) { r.setup.replace(5, 120, cialo); });
    QByteArray odp;
    ASSERT_EQ(OdczytajSetupQVSAPonow(odp, 3, trans), Kod::OK);
    TFunkcjeQVSA f;
    DekodujFunkcjeQVSA(odp, f);

    edytor = [](TFEdycjaParametru& e) {
        // Value 7 is kept in tenths, so -12.5 becomes -125, which is FF83 in 16 bits.
        e.FloatEdit1->setText(QStringLiteral("-12.5"));
        return true;
    };
    const QString xjs = dir.filePath(QStringLiteral("komora.xjs"));
    QByteArray zapisany, ponownie;
    Prowadz<TFSetupXju>([&](TFSetupXju& o) {
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Setup"));
        EXPECT_EQ(o.StringGrid1->rowCount(), 60);
        EXPECT_EQ(Komorka(o, 0, 0), QStringLiteral(" F00"));
        EXPECT_EQ(Komorka(o, 59, 0), QStringLiteral(" F59"));
        EXPECT_EQ(Komorka(o, 7, 1), QStringLiteral("Dolny Limit temperatury zadanej [C]"));
        EXPECT_EQ(o.StringGrid1->columnWidth(2), 260);
        o.EdytujWiersz(7);
        EXPECT_EQ(o.dane.F[7], -125);
        EXPECT_EQ(Komorka(o, 7, 2), QStringLiteral("-12.5"));
        // Saved, spoiled, loaded back and saved again: the same bytes.
        plik = xjs;
        o.ZapiszClick();
        zapisany = Czytaj(xjs);
        // Spoiling a value first proves that the load really replaces the data. Without it, a load
        // that did nothing would pass.
        o.dane.F[8] = 999;
        o.OtworzClick();
        EXPECT_NE(o.dane.F[8], 999);
        plik = dir.filePath(QStringLiteral("kopia.xjs"));
        o.ZapiszClick();
        ponownie = Czytaj(plik);
        // Drops the frames of the earlier read, so the single frame expected below can only come
        // from the send.
        sim.wyczyscOdebrane();
        o.WyslijClick();
    });
    ASSERT_TRUE(PokazSetupXju(f, 3, trans));
    // After a successful send the caller's structure holds the edited value.
    EXPECT_EQ(f.F[7], -125);
    EXPECT_EQ(komunikaty, QStringList{Wprowadzona});
    EXPECT_EQ(filtry.first(), QStringLiteral("XJU (*.xjs)"));
    ASSERT_EQ(zapisany.size(), 120);
    EXPECT_EQ(zapisany.mid(14, 2), QByteArray("\x83\xFF", 2));  // little-endian in the file
    EXPECT_EQ(ponownie, zapisany);

    // The device got the body with value 7 high byte first, and one zero byte.
    QByteArray oczekiwane = cialo;
    // Value 7 takes bytes 14 and 15. On the wire they are FF 83, the reverse of the file's order.
    oczekiwane[14] = char(0xFF);
    oczekiwane[15] = char(0x83);
    ASSERT_EQ(sim.odebrane().size(), 1u);
    const QByteArray z = sim.odebrane().back();
    // The frame is 5 leading bytes, 121 bytes of body and 2 closing bytes, 128 in all.
    ASSERT_EQ(z.size(), 5 + 121 + 2);
    EXPECT_EQ(z.mid(1, 2), QByteArray("G\x05", 2));
    EXPECT_EQ(z.mid(5, 121), oczekiwane + QByteArray(1, '\0'));
    EXPECT_EQ(rej->stan(3).setup.mid(5, 120), oczekiwane);
}

TEST_F(SiatkiParametrow, KrdReadEditSendSaveReload) {
    krd->dodaj(5);
    const QByteArray cialo = Wzor(130, 7);
    // The 130 bytes hold 100 values: 30 words take 60 bytes and the other 70 values take one byte
    // each. The file gives every value two bytes, hence 200 there.
    krd->zmien(5, [&](devsim::RejestratorKRD& r) { r.pamiec.replace(0x200, 130, cialo); });
    QByteArray odp;
    ASSERT_EQ(OdczytajSetupKRDPonow(odp, 5, trans, true), Kod::OK);
    TFunkcjeKRD f;
    DekodujFunkcjeKRD(odp, f);

    edytor = [](TFEdycjaParametru& e) {
        e.IntEdit1->setText(QStringLiteral("255"));  // the most one byte on the wire carries
        return true;
    };
    QByteArray zapisany, ponownie;
    Prowadz<TFsetupKRD>([&](TFsetupKRD& o) {
        EXPECT_EQ(o.StringGrid1->rowCount(), 100);
        o.EdytujWiersz(30);
        EXPECT_EQ(Komorka(o, 30, 2), QStringLiteral("255"));
        plik = dir.filePath(QStringLiteral("rejestrator.krs"));
        o.ZapiszClick();
        zapisany = Czytaj(plik);
        // A second window starts from its own data, so the copy it saves can match the first file
        // only if the load carried every value over.
        TFsetupKRD drugie;
        drugie.OtworzClick();
        plik = dir.filePath(QStringLiteral("kopia.krs"));
        drugie.ZapiszClick();
        ponownie = Czytaj(plik);
        // Forgets earlier writes, so the count of three below belongs to this send alone.
        krd->zmien(5, [](devsim::RejestratorKRD& r) { r.zapisy.clear(); });
        o.WyslijClick();
    });
    ASSERT_TRUE(PokazSetupKRD(f, 5, trans));
    EXPECT_EQ(f.F[30], 255);
    EXPECT_EQ(komunikaty, QStringList{Wprowadzona});
    ASSERT_EQ(zapisany.size(), 200);
    EXPECT_EQ(ponownie, zapisany);

    // Words 0..29 low byte first, then one byte each: the read bytes with byte 60 changed.
    QByteArray oczekiwane = cialo;
    // Value 30 is the first one stored in a single byte, right after the 60 bytes of words. The
    // pattern puts 211 there and the edit makes it 255.
    oczekiwane[60] = char(0xFF);
    const auto z = krd->stan(5).zapisy;
    ASSERT_EQ(z.size(), 3u);
    // The first two writes are joined before comparing, so the test does not depend on where the
    // body is split.
    EXPECT_EQ(z[0].second + z[1].second, oczekiwane);
    EXPECT_EQ(krd->stan(5).pamiec.mid(0x200, 130), oczekiwane);
}

// Typed in the editor as the user types and saved with a click (which takes the focus from the field): a
// decimal text that is no number, and a whole number past what its one wire byte carries, are refused
// with a message naming the parameter and its limits and stay as typed; cancelled, the grid keeps the
// value read, nothing reaches the device meanwhile, and a send then writes the device's own bytes back,
// never a 0 or a cut number.
TEST_F(SiatkiParametrow, NoNumberOrPastTheLimitsIsRefusedAndNeverSent) {
    const QByteArray cialoXju = Wzor(120, 3);
    rej->dodaj(3, devsim::RodzajRejestratora::QVSA);
    rej->zmien(3, [&](devsim::Rejestrator& r) { r.setup.replace(5, 120, cialoXju); });
    const QByteArray cialoKrd = Wzor(130, 7);
    krd->dodaj(5);
    krd->zmien(5, [&](devsim::RejestratorKRD& r) { r.pamiec.replace(0x200, 130, cialoKrd); });
    QByteArray odp;
    ASSERT_EQ(OdczytajSetupQVSAPonow(odp, 3, trans), Kod::OK);
    TFunkcjeQVSA xju;
    DekodujFunkcjeQVSA(odp, xju);
    ASSERT_EQ(OdczytajSetupKRDPonow(odp, 5, trans, true), Kod::OK);
    TFunkcjeKRD krdF;
    DekodujFunkcjeKRD(odp, krdF);

    QString wpisany, poZapisie;
    bool otwarte = false;
    edytor = [&](TFEdycjaParametru& e) {
        // Real key presses and clicks need a visible, active window with the focus in the field.
        // Setting the text directly would skip the path under test.
        e.show();
        e.activateWindow();
        EXPECT_TRUE(czekajAz([&] { return e.isActiveWindow(); }, 5000));
        // The cast gives both branches of the choice the common base type, so one piece of code
        // types into either field.
        TEdycjaLiczbowa* pole = e.IntEdit1->isHidden() ? static_cast<TEdycjaLiczbowa*>(e.FloatEdit1) : e.IntEdit1;
        pole->setFocus();
        // With the old text selected, typing replaces it. Otherwise the keys would be added to the
        // value already shown.
        pole->selectAll();
        WpiszKlawiszami(pole, wpisany);
        KliknijWPunkcie(e.ButtonZapisz, e.ButtonZapisz->rect().center());
        // Taken right after the click on save and before the hook cancels the editor, so it tells
        // whether the refusal left the window open.
        otwarte = e.isVisible() && !e.wynik && e.result() != QDialog::Accepted;
        poZapisie = pole->text();
        return false;  // then "Anuluj"
    };
    // Must run before WyslijClick, which adds its own message and frames and would break both the
    // exact list and the empty traffic check.
    const auto sprawdzOdmowe = [&](const QString& komunikat) {
        EXPECT_TRUE(otwarte);
        EXPECT_EQ(poZapisie, wpisany);
        EXPECT_EQ(komunikaty, QStringList{komunikat});
        EXPECT_TRUE(sim.odebrane().empty());
    };

    wpisany = QStringLiteral("1..5");
    Prowadz<TFSetupXju>([&](TFSetupXju& o) {
        const QString przed = Komorka(o, 7, 2);
        sim.wyczyscOdebrane();
        o.EdytujWiersz(7);
        // The caller's xju still holds the values read, because nothing has been sent yet, so it
        // serves as the reference.
        EXPECT_EQ(o.dane.F[7], xju.F[7]);
        EXPECT_EQ(Komorka(o, 7, 2), przed);
        // The limits are those of a signed 16-bit number of tenths: -32768 and 32767 become
        // -3276.8 and 3276.7.
        sprawdzOdmowe(QString::fromUtf8("Pole \u201EDolny Limit temperatury zadanej [C]\u201D musi zawierać liczbę od "
                                        "-3276.8 do 3276.7."));
        o.WyslijClick();
    });
    ASSERT_TRUE(PokazSetupXju(xju, 3, trans));
    EXPECT_EQ(rej->stan(3).setup.mid(5, 120), cialoXju);

    // The send above left its success message in the list, and the next check expects the refusal
    // alone.
    komunikaty.clear();
    wpisany = QStringLiteral("300");
    Prowadz<TFsetupKRD>([&](TFsetupKRD& o) {
        const QString przed = Komorka(o, 30, 2);
        sim.wyczyscOdebrane();
        o.EdytujWiersz(30);
        EXPECT_EQ(o.dane.F[30], krdF.F[30]);
        EXPECT_EQ(Komorka(o, 30, 2), przed);
        sprawdzOdmowe(QString::fromUtf8("Pole \u201E%1\u201D musi zawierać liczbę całkowitą od 0 do 255.")
                          .arg(NazwaParametru(RodzajUrzadzeniaParametrow::KRD, 30)));
        krd->zmien(5, [](devsim::RejestratorKRD& r) { r.zapisy.clear(); });
        o.WyslijClick();
    });
    ASSERT_TRUE(PokazSetupKRD(krdF, 5, trans));
    EXPECT_EQ(krd->stan(5).pamiec.mid(0x200, 130), cialoKrd);
}

TEST_F(SiatkiParametrow, Ferox02IntervalInMinutesAndExactBody) {
    QByteArray cialo = Wzor(120, 11);
    // Byte 95 is the high half of the mask word, so zero clears its unused bits and the expected
    // body can equal the one read.
    cialo[95] = char(0);                     // mask word: bits 9..15 unused
    cialo[96] = char(0x5A);
    // The pattern gives 100 here, which is no valid minute; the remainder makes it 40.
    cialo[109] = char(uint8_t(cialo[109]) % 60);  // minutes of the hours:minutes field
    cialo[78] = char(0x03);                  // value 42: 900 s
    cialo[79] = char(0x84);
    rej->dodaj(4, devsim::RodzajRejestratora::FEROX02);
    rej->zmien(4, [&](devsim::Rejestrator& r) {
        // The subtype comes first, at byte 5, and the 120 bytes of values follow it. The decoder
        // is given the same byte from the reply.
        r.setup[5] = char(2);
        r.setup.replace(6, 120, cialo);
    });
    QByteArray odp;
    ASSERT_EQ(OdczytajSetupFEROXPonow(odp, 4, trans), Kod::OK);
    const int typ = uint8_t(odp[5]);
    TFunkcjeFEROX f;
    ASSERT_TRUE(DekodujFunkcjeFEROX(odp, typ, f));

    edytor = [](TFEdycjaParametru& e) {
        e.IntEdit1->setText(QStringLiteral("20"));
        return true;
    };
    Prowadz<TFSetupFEROX>([&](TFSetupFEROX& o) {
        EXPECT_EQ(o.StringGrid1->rowCount(), 75);
        EXPECT_EQ(Komorka(o, 42, 2), QStringLiteral("15"));
        o.EdytujWiersz(42);
        EXPECT_EQ(pokazanyWEdytorze, QStringLiteral("15"));
        // The grid and the editor work in minutes while the data stays in seconds: 900 is shown as
        // 15, and 20 typed is stored as 1200, or 04B0.
        EXPECT_EQ(o.dane.F[42], 1200);
        EXPECT_EQ(Komorka(o, 42, 2), QStringLiteral("20"));
        sim.wyczyscOdebrane();
        o.WyslijClick();
    });
    ASSERT_TRUE(PokazSetupFerox(f, 4, trans, typ));
    EXPECT_EQ(f.F[42], 1200);

    QByteArray oczekiwane = cialo;
    oczekiwane[78] = char(0x04);
    oczekiwane[79] = char(0xB0);
    ASSERT_EQ(sim.odebrane().size(), 1u);
    const QByteArray z = sim.odebrane().back();
    ASSERT_EQ(z.size(), 5 + 259 + 2);
    // The body has a fixed length of 259 bytes: the subtype, the 120 value bytes and 138 zeros to
    // fill the rest.
    EXPECT_EQ(z.mid(5, 259), QByteArray(1, char(2)) + oczekiwane + QByteArray(259 - 121, '\0'));
}

TEST_F(SiatkiParametrow, Ferox50EditsAsStored) {
    rej->dodaj(4, devsim::RodzajRejestratora::FEROX02);
    TFunkcjeFEROX f;
    f.F[42] = 45;
    f.F[88] = 1;
    // Saves without changing anything, so a conversion applied on only one side of the editor
    // would alter the value.
    edytor = [](TFEdycjaParametru&) { return true; };
    Prowadz<TFSetupFEROX>([&](TFSetupFEROX& o) {
        EXPECT_EQ(o.StringGrid1->rowCount(), 89);
        EXPECT_EQ(Komorka(o, 88, 1), QStringLiteral("Dźwięk klawiszy"));
        EXPECT_EQ(Komorka(o, 88, 2), QStringLiteral("1"));
        o.EdytujWiersz(42);
        // For subtype 50 the value is shown as stored. With the conversion to minutes used for
        // subtype 2, 45 would not appear here.
        EXPECT_EQ(pokazanyWEdytorze, QStringLiteral("45"));
        EXPECT_EQ(o.dane.F[42], 45);
        sim.wyczyscOdebrane();
        o.WyslijClick();
    });
    ASSERT_TRUE(PokazSetupFerox(f, 4, trans, 50));
    const QByteArray z = sim.odebrane().back();
    // The fields before it add up to 42 values and 76 bytes. With 5 leading bytes and the subtype,
    // the value starts at byte 82 of the frame.
    EXPECT_EQ(uint8_t(z[5]), 50);
    // Value 42 of subtype 50: after 5 bytes, 15 words, 3 bytes and 19 words.
    EXPECT_EQ(z.mid(6 + 5 + 30 + 3 + 38, 2), QByteArray("\0\x2D", 2));
}

TEST_F(SiatkiParametrow, FeroxOfUnknownSubtypeShowsTenthsAndIsNotSent) {
    rej->dodaj(4, devsim::RodzajRejestratora::FEROX02);
    TFunkcjeFEROX f;
    f.F[1] = 2;
    // A copy taken before the window opens, to prove that the refused send leaves the caller's
    // data untouched byte for byte.
    const TFunkcjeFEROX przed = f;
    Prowadz<TFSetupFEROX>([&](TFSetupFEROX& o) {
        EXPECT_EQ(o.StringGrid1->rowCount(), 66);
        EXPECT_TRUE(Komorka(o, 1, 1).isEmpty());
        // With no description for the subtype, the name cell stays empty and the stored 2 appears
        // as 0.2.
        EXPECT_EQ(Komorka(o, 1, 2), QStringLiteral("0.2"));
        sim.wyczyscOdebrane();
        o.WyslijClick();
        EXPECT_NE(o.result(), QDialog::Accepted);
        EXPECT_FALSE(o.wynik);
    });
    EXPECT_FALSE(PokazSetupFerox(f, 4, trans, 7));
    EXPECT_TRUE(sim.odebrane().empty());
    ASSERT_EQ(komunikaty.size(), 1);
    // The message has to name the subtype that was refused.
    EXPECT_TRUE(komunikaty[0].contains(QStringLiteral("7"))) << komunikaty[0];
    EXPECT_TRUE(Rowne(f, przed));
}

TEST_F(SiatkiParametrow, ZqAccessCodeTextsAndExactBody) {
    QByteArray setup = Wzor(195, 5);
    // The access code is six bytes from 53, one digit in each, holding numbers and not characters.
    // Here they are 9 down to 4, shown as 987654.
    for (int i = 0; i < 6; ++i) setup[53 + i] = char(9 - i);
    devsim::StanZQ s;
    s.nrSeryjny = 0x1234;
    s.setup = setup;
    zq->dodaj(2, s);
    QByteArray odp;
    ASSERT_EQ(OdczytajSetupZQPonow(odp, 2, 0x1234, trans), Kod::OK);
    TFunkcjeZQ f;
    ASSERT_TRUE(DekodujFunkcjeZQ(odp, f));
    TOpisyZQ opisy;
    opisy.n[0] = QStringLiteral("Dostawca");
    opisy.n[16] = QStringLiteral("Wyjście 4");

    edytor = [](TFEdycjaParametru& e) {
        e.Edit1->setText(QStringLiteral("12"));
        return true;
    };
    Prowadz<TFsetupZQ>([&](TFsetupZQ& o) {
        EXPECT_EQ(o.StringGrid1->rowCount(), 45);
        EXPECT_EQ(o.StringGrid1->columnWidth(2), 360);
        EXPECT_EQ(Komorka(o, 44, 2), QStringLiteral("987654"));
        EXPECT_EQ(o.Teksty[0]->text(), QStringLiteral("Dostawca"));
        EXPECT_EQ(o.Teksty[16]->text(), QStringLiteral("Wyjście 4"));
        o.EdytujWiersz(44);
        EXPECT_EQ(pokazanyWEdytorze, QStringLiteral("987654"));
        // A code shorter than six digits is filled with zeros on the right, so 12 becomes 120000.
        EXPECT_EQ(Komorka(o, 44, 2), QStringLiteral("120000"));

        // The texts page: headers and names sent, the window stays open.
        o.Teksty[1]->setText(QStringLiteral("Nr 7 ł"));
        o.Teksty[9]->setText(QStringLiteral("Drzwi 1"));
        // Sending the texts is separate from sending the parameters. It reports success but leaves
        // wynik false, so the window can still send the grid.
        o.WyslijTekstyClick();
        EXPECT_FALSE(o.wynik);
        sim.wyczyscOdebrane();
        o.WyslijClick();
    });
    ASSERT_TRUE(PokazSetupZQ(f, opisy, 2, trans, 0x1234));
    EXPECT_EQ(QString::fromUtf16(f.kod, 6), QStringLiteral("120000"));
    EXPECT_EQ(komunikaty, (QStringList{Wprowadzona, Wprowadzona}));
    EXPECT_FALSE(czekanieZaKomunikatem);
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());

    const devsim::StanZQ po = zq->stan(2);
    // Only the first 59 bytes carry values, ending with the code. The send writes zeros over the
    // remaining 136 bytes of the old pattern.
    QByteArray oczekiwane = setup.left(59);
    oczekiwane.replace(53, 6, QByteArray("\x01\x02\0\0\0\0", 6));
    EXPECT_EQ(po.setup, oczekiwane + QByteArray(195 - 59, '\0'));
    QByteArray naglowki(195, ' ');
    naglowki.replace(0, 8, "Dostawca");
    // Texts lie in slots of 20 bytes padded with spaces, so header 1 starts at 20. The letter ł
    // goes out as the single Windows-1250 byte B3.
    naglowki.replace(20, 6, "Nr 7 \xB3");
    EXPECT_EQ(po.naglowki, naglowki);
    QByteArray nazwy(245, ' ');
    // In this block, text 9 starts at 80 and text 16 at 220, which puts a text in the slot
    // numbered five less than its index.
    nazwy.replace(80, 7, "Drzwi 1");
    // The literal is split because c is also a hex digit: written together, the escape would take
    // it in as part of the number.
    nazwy.replace(220, 9, "Wyj\x9C" "cie 4");
    EXPECT_EQ(po.nazwy, nazwy);
}

TEST_F(SiatkiParametrow, ZqNonDigitCodeIsRefusedWithoutSending) {
    zq->dodaj(2, devsim::StanZQ{});
    TFunkcjeZQ f;
    // Copies six UTF-16 units of two bytes each and leaves out the terminating zero.
    std::memcpy(f.kod, u"12a456", 12);
    Prowadz<TFsetupZQ>([&](TFsetupZQ& o) {
        sim.wyczyscOdebrane();
        o.WyslijClick();
    });
    EXPECT_FALSE(PokazSetupZQ(f, TOpisyZQ{}, 2, trans, 0));
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Kod dostępu może zawierać tylko cyfry")});
    // The refusal must not leave a wait notice behind on the screen.
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}

TEST_F(SiatkiParametrow, CancelledEditKeepsValueAndCell) {
    TFunkcjeQVSA f;
    f.F[5] = 1;
    edytor = [](TFEdycjaParametru& e) {
        // Moves the choice away from the stored 1 before cancelling, so the test would notice an
        // editor that wrote its changes back anyway.
        e.ComboBox1->setCurrentIndex(0);
        return false;
    };
    Prowadz<TFSetupXju>([&](TFSetupXju& o) {
        const QString przed = Komorka(o, 5, 2);
        o.EdytujWiersz(5);
        EXPECT_EQ(o.dane.F[5], 1);
        EXPECT_EQ(Komorka(o, 5, 2), przed);
    });
    EXPECT_FALSE(PokazSetupXju(f, 3, trans));
}

TEST_F(SiatkiParametrow, LoadedButNotSentNeverReachesTheCaller) {
    TFunkcjeKRD wPliku;
    wPliku.F[6] = 15;
    plik = dir.filePath(QStringLiteral("inny.krs"));
    // An empty text means the file was saved; otherwise the result is the error message.
    ASSERT_EQ(ZapiszPlikParametrow(plik, wPliku), QString());
    TFunkcjeKRD f;
    f.F[6] = 5;
    Prowadz<TFsetupKRD>([&](TFsetupKRD& o) {
        o.OtworzClick();
        // The window shows the loaded 15 from its own copy of the data. The caller's structure
        // keeps 5, because only a successful send hands the copy back.
        EXPECT_EQ(o.dane.F[6], 15);
        EXPECT_EQ(Komorka(o, 6, 2), QStringLiteral("15"));
    });
    EXPECT_FALSE(PokazSetupKRD(f, 5, trans));
    EXPECT_EQ(f.F[6], 5);
    EXPECT_TRUE(komunikaty.isEmpty());
}

TEST_F(SiatkiParametrow, WrongFileIsRefusedWithAMessage) {
    plik = dir.filePath(QStringLiteral("krotki.krs"));
    {
        // The inner block closes the file before the window reads it, so all 150 bytes are on
        // disk. A KRD file has 200, so this one is refused.
        QFile k(plik);
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        k.write(QByteArray(150, '\x01'));
    }
    TFunkcjeKRD f;
    f.F[6] = 5;
    QByteArray zapisany;
    Prowadz<TFsetupKRD>([&](TFsetupKRD& o) {
        o.OtworzClick();
        EXPECT_EQ(o.dane.F[6], 5);
        EXPECT_EQ(Komorka(o, 6, 2), QStringLiteral("5"));
        // Saving then writes the unchanged image.
        plik = dir.filePath(QStringLiteral("po.krs"));
        o.ZapiszClick();
        zapisany = Czytaj(plik);
        // A folder that does not exist.
        plik = dir.filePath(QStringLiteral("brak/po.krs"));
        o.ZapiszClick();
    });
    EXPECT_FALSE(PokazSetupKRD(f, 5, trans));
    ASSERT_EQ(komunikaty.size(), 2);
    // The first message is about the load and gives the size found. The second comes from the save
    // into the missing folder.
    EXPECT_TRUE(komunikaty[0].contains(QStringLiteral("150"))) << komunikaty[0];
    EXPECT_EQ(zapisany, BajtyPliku(f));
}

TEST_F(SiatkiParametrow, FailedSendStaysOpenForAnotherTry) {
    rej->dodaj(3, devsim::RodzajRejestratora::QVSA);
    TFunkcjeQVSA f;
    f.F[0] = 9;
    Ustawienia().timeoutStand = S;
    int proby = 0;
    Prowadz<TFSetupXju>([&](TFSetupXju& o) {
        // The window sends to its own adres field, so changing it between two clicks turns the
        // same send from a failure into a success.
        o.adres = 8;  // nothing answers there
        o.WyslijClick();
        ++proby;
        EXPECT_FALSE(o.wynik);
        o.adres = 3;
        o.WyslijClick();
        ++proby;
    });
    EXPECT_TRUE(PokazSetupXju(f, 8, trans));
    // Shows that both attempts ran in the same open window, so the first failure did not close it.
    EXPECT_EQ(proby, 2);
    EXPECT_EQ(komunikaty, (QStringList{NieUdalo, Wprowadzona}));
}

}  // namespace
