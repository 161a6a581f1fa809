// Desktop files and per-user desktops: the byte-exact file of a two-tile desktop and the same text in
// the user's row; reading back restores order, selection, look and colours; bad and odd files; the
// user's empty desktop; "Otwórz" and "Zapisz" through the file dialogs. Then the page background,
// zoom, stretch and fit, and the look of all tiles.

#include "stanowiskopulpitu.h"

#include "kodowanie.h"
#include "plikpulpitu.h"
#include "transparentpanel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>

#include <functional>

namespace {
class PlikPulpitu_ : public StanowiskoPulpitu {
protected:
    QString pulpitUzytkownika(int nr = 1) {
        return wartosc(QStringLiteral("select PULPIT from UZYTKOWNICY where NR_UZYTKOWNIKA = %1").arg(nr)).toString();
    }
    // A file dialog answered with a file (empty: cancelled).
    void odpowiadajPlikiem(const QString& nazwa) {
        UstawHakDialogow([nazwa](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            if (!f || nazwa.isEmpty()) return int(QDialog::Rejected);
            f->selectFile(nazwa);
            return int(QDialog::Accepted);
        });
    }
    void obrazek(const QString& nazwa, QSize rozmiar) {
        QImage i(rozmiar, QImage::Format_RGB32);
        i.fill(QColor(30, 90, 160));
        ASSERT_TRUE(i.save(plik(nazwa)));
    }
};

const QByteArray Kolory = "65535\r\n65535\r\n65280\r\n65280\r\n16777215\r\n16711680\r\n";
}  // namespace

TEST_F(PlikPulpitu_, DwaKafleBajtPoBajcieIZPowrotem) {
    czujnik(7, QStringLiteral("Mroźnia"));
    czujnik(3, QStringLiteral("Chłodnia"));
    TFMain& o = uruchom();
    o.UstawWygladCzujnikow(4);
    o.DodajOknoCzujnika(7, 1, QStringLiteral("Mroźnia"), 0, 0, false);
    o.DodajOknoCzujnika(3, 1, QStringLiteral("Chłodnia"), 0, 0, false);
    kafel(o, 3)->nrSortowanie = 1;
    kafel(o, 7)->nrSortowanie = 2;
    o.UlozOkna();
    kafel(o, 3)->setWybrany(true);
    kafel(o, 7)->setWybrany(false);
    TFramepod* s = o.AktywnaStrona();
    s->PanelPod->resize(900, 640);

    const QString nazwa = plik("default.qvp");
    o.ZapiszPanel(nazwa);
    const QByteArray oczekiwane = "\r\n4\r\n" + Kolory + "1\r\n1\r\n900\r\n640\r\n" + "3\r\n10\r\n10\r\n1\r\n" +
                                  "7\r\n176\r\n10\r\n0\r\n";
    EXPECT_EQ(tresc(nazwa), oczekiwane);
    EXPECT_EQ(pulpitUzytkownika(), QString::fromLatin1(oczekiwane));

    // Read back into a fresh desktop: the file's order and selection, its look.
    o.CzyscPamiec();
    o.UstawWygladCzujnikow(3);
    o.WczytajPanel(nazwa);
    EXPECT_EQ(kolejnosc(o), (QList<int>{3, 7}));
    EXPECT_TRUE(kafel(o, 3)->Wybrany());
    EXPECT_FALSE(kafel(o, 7)->Wybrany());
    EXPECT_EQ(o.Wygladczujnika, 4);
    EXPECT_TRUE(o.akcja(QString::fromUtf8("Średnie czujniki"))->isChecked());
    EXPECT_EQ(kafel(o, 3)->size(), QSize(166, 197));
    EXPECT_EQ(kafel(o, 3)->NazwaCzujnika(), QString::fromUtf8("Chłodnia"));
    // The user's row was read through the temporary copy.
    EXPECT_EQ(tresc(plik("tmp1.qvp")), oczekiwane);
}

TEST_F(PlikPulpitu_, PolskieLiteryWPlikuIWWierszuUzytkownika) {
    czujnik(1, QStringLiteral("A"));
    obrazek("Tło zimowe.png", {640, 480});
    TFMain& o = uruchom();
    o.DodajOknoCzujnika(1, 1, QStringLiteral("A"), 0, 0, false);
    o.AktywnaStrona()->tlo = plik("Tło zimowe.png");
    o.UstawPodklad();
    const QString nazwa = plik("default.qvp");
    o.ZapiszPanel(nazwa);
    // The file in Windows-1250 ("ł" is one byte), the user's row as text the database holds.
    const QByteArray b = tresc(nazwa);
    EXPECT_TRUE(b.startsWith(QFile::encodeName(folder_.path()) + "/T\xb3o zimowe.png\r\n")) << b.left(80).toStdString();
    EXPECT_TRUE(pulpitUzytkownika().startsWith(plik("Tło zimowe.png") + QStringLiteral("\r\n")));
    EXPECT_EQ(Kodowanie::zCp1250(b), pulpitUzytkownika());
    // And back.
    o.CzyscPamiec();
    o.AktywnaStrona()->tlo.clear();
    o.WczytajPanel(nazwa);
    EXPECT_EQ(o.AktywnaStrona()->tlo, plik("Tło zimowe.png"));
    EXPECT_EQ(o.AktywnaStrona()->PanelPod->size(), QSize(640, 480));
}

TEST_F(PlikPulpitu_, NaglowekBlokiZleLiczbyIPowtorzenia) {
    czujnik(1, QStringLiteral("A"));
    czujnik(2, QStringLiteral("B"));
    czujnik(4, QStringLiteral("D"), 1, QStringLiteral("AKTYWNY = 0"));
    TFMain& o = uruchom();
    // Look 9 becomes 3; the block of deleted sensor 3 is skipped; a bad line abandons its block; the
    // second block of sensor 1 places nothing and its selection is not applied; an inactive sensor's
    // tile is grey; a truncated last block places nothing.
    const QByteArray b = "\r\n9\r\n255\r\n255\r\n255\r\n255\r\n0\r\n-16777201\r\n0\r\n0\r\n500\r\n400\r\n"
                         "3\r\n0\r\n0\r\n1\r\n"
                         "1\r\n0\r\n0\r\n0\r\n"
                         "2\r\nx\r\n"
                         "4\r\n0\r\n0\r\n1\r\n"
                         "1\r\n0\r\n0\r\n1\r\n"
                         "2\r\n0\r\n";
    zapisz(plik("a.qvp"), b);
    sql("delete from UZYTKOWNICY where NR_UZYTKOWNIKA = 1");  // no row: the named file is read
    o.WczytajPanel(plik("a.qvp"));
    EXPECT_EQ(kolejnosc(o), (QList<int>{1, 4}));
    EXPECT_FALSE(kafel(o, 1)->Wybrany());
    EXPECT_TRUE(kafel(o, 4)->Wybrany());
    EXPECT_FALSE(kafel(o, 4)->Aktywny());
    EXPECT_EQ(o.Wygladczujnika, 3);
    EXPECT_EQ(o.ustawienia.kolortemp, 255u);
    EXPECT_EQ(int32_t(o.ustawienia.KolorTlaPodpisu), -16777201);
    EXPECT_FALSE(o.ustawienia.PrzezroczysteNapisy);
    EXPECT_EQ(o.ustawienia.JestSiatka, 0);
    // Without a background the page keeps filling the window, whatever the stored size.
    EXPECT_TRUE(o.AktywnaStrona()->wypelniaPrzewijanie());

    // A missing file leaves the desktop as it was.
    o.WczytajPanel(plik("nie-ma.qvp"));
    EXPECT_EQ(kolejnosc(o), (QList<int>{1, 4}));
}

// The program's desktop file that is there but cannot be read (a folder in its place, a link to a file
// that is not there) is no empty desktop: the page stays as it was, the log says it, and the close's
// save leaves the file as it stands.
TEST_F(PlikPulpitu_, NieczytelnyPlikPulpituNieJestNadpisywany) {
    czujnik(1, QStringLiteral("A"));
    TFMain& o = uruchom();
    sql("delete from UZYTKOWNICY where NR_UZYTKOWNIKA = 1");  // no row: the named file is read
    o.DodajOknoCzujnika(1, 1, QStringLiteral("A"), 0, 0, false);
    const struct {
        const char* nazwa;
        std::function<bool(const QString&)> zrob;
        std::function<bool(const QString&)> bezZmian;
    } przypadki[] = {
        {"folder", [](const QString& p) { return QDir().mkdir(p); }, [](const QString& p) { return QFileInfo(p).isDir(); }},
        {"link to nothing", [this](const QString& p) { return QFile::link(plik("nie-ma-celu.qvp"), p); },
         [this](const QString& p) {
             return QFileInfo(p).isSymLink() && !QFileInfo::exists(plik("nie-ma-celu.qvp"));
         }},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        const QString p = plik(QStringLiteral("pulpit-%1.qvp").arg(QString::fromLatin1(c.nazwa).replace(' ', '_')));
        ASSERT_TRUE(c.zrob(p));
        o.WczytajPanel(p);
        EXPECT_EQ(kolejnosc(o), (QList<int>{1}));
        o.ZapiszPanel(p);
        EXPECT_TRUE(c.bezZmian(p));
        const QString log = Kodowanie::zPliku(tresc(plik("RaportSystem.txt")));
        EXPECT_TRUE(log.contains(QStringLiteral("Pulpit nie został wczytany z pliku"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Pulpit nie został zapisany"))) << log.toStdString();
    }
}

TEST_F(PlikPulpitu_, NaglowekPrzerwanyZachowujePolaINieDajeRozmiaru) {
    NaglowekPulpitu n;
    n.wyglad = 5;
    n.kolory = {1, 2, 3, 4, 5, 6};
    n.szerokosc = 77;
    const OdczytPulpitu o = PlikPulpitu::Czytaj(QStringLiteral("tlo.png\r\n4\r\n10\r\nzle\r\n5\r\n6\r\n7\r\n0\r\n0\r\n1\r\n"));
    EXPECT_FALSE(PlikPulpitu::Zastosuj(o, n));
    EXPECT_EQ(n.tlo, "tlo.png");
    EXPECT_EQ(n.wyglad, 4);
    EXPECT_EQ(n.kolory, (std::array<int32_t, 6>{10, 2, 3, 4, 5, 6}));
    EXPECT_EQ(n.szerokosc, 77);
    // Reading goes on after the bad line: the next four numbers are a block.
    ASSERT_EQ(o.bloki.size(), 1);
    EXPECT_EQ(o.bloki[0].nr, 5);
    EXPECT_EQ(o.bloki[0].left, 6);
    EXPECT_EQ(o.bloki[0].top, 7);
    EXPECT_FALSE(o.bloki[0].wybrany);
}

TEST_F(PlikPulpitu_, PustyPulpitUzytkownikaCzyscStroneIZachowujeWyglad) {
    czujnik(1, QStringLiteral("A"));
    obrazek("tlo.png", {640, 480});
    TFMain& o = uruchom();
    o.DodajOknoCzujnika(1, 1, QStringLiteral("A"), 0, 0, false);
    o.AktywnaStrona()->tlo = plik("tlo.png");
    o.UstawPodklad();
    o.UstawWygladCzujnikow(5);
    o.ustawienia.kolortemp = 123;
    sql("update UZYTKOWNICY set PULPIT = '' where NR_UZYTKOWNIKA = 1");
    o.WczytajPanel(plik("default.qvp"));
    EXPECT_TRUE(o.listaOkien.isEmpty());
    EXPECT_TRUE(o.AktywnaStrona()->tlo.isEmpty());
    EXPECT_FALSE(o.akcja(QString::fromUtf8("Powiększenie"))->isVisible());
    EXPECT_EQ(o.Wygladczujnika, 5);
    EXPECT_EQ(o.ustawienia.kolortemp, 123u);
}

TEST_F(PlikPulpitu_, ZapiszIOtworzPrzezOknaPlikow) {
    czujnik(1, QStringLiteral("A"));
    czujnik(2, QStringLiteral("B"));
    obrazek("tlo.png", {700, 500});
    TFMain& o = uruchom();
    o.DodajOknoCzujnika(1, 1, QStringLiteral("A"), 0, 0, false);
    const QString przed = pulpitUzytkownika();

    // "Zapisz" writes only the picked file; the user's row is not touched.
    odpowiadajPlikiem(plik("moj"));
    o.akcja("Zapisz")->trigger();
    ASSERT_TRUE(QFile::exists(plik("moj.qvp")));
    EXPECT_EQ(pulpitUzytkownika(), przed);

    // A cancelled "Otwórz" changes nothing.
    o.DodajOknoCzujnika(2, 1, QStringLiteral("B"), 0, 0, false);
    odpowiadajPlikiem(QString());
    o.akcja(QString::fromUtf8("Otwórz"))->trigger();
    EXPECT_EQ(o.listaOkien.size(), 2);

    // "Otwórz" on a desktop without a background hides the zoom actions; with one it shows them and
    // takes the stored page size.
    o.akcja(QString::fromUtf8("Powiększenie"))->setVisible(true);
    odpowiadajPlikiem(plik("moj.qvp"));
    o.akcja(QString::fromUtf8("Otwórz"))->trigger();
    EXPECT_EQ(kolejnosc(o), QList<int>{1});
    EXPECT_FALSE(o.akcja(QString::fromUtf8("Powiększenie"))->isVisible());

    NaglowekPulpitu n;
    n.tlo = plik("tlo.png");
    n.szerokosc = 1400;
    n.wysokosc = 1000;
    ASSERT_TRUE(PlikPulpitu::ZapiszPlik(plik("ztlem.qvp"), PlikPulpitu::Tekst(n, {BlokPulpitu{2, 0, 0, true}})));
    odpowiadajPlikiem(plik("ztlem.qvp"));
    o.akcja(QString::fromUtf8("Otwórz"))->trigger();
    EXPECT_TRUE(o.akcja(QString::fromUtf8("Powiększenie"))->isVisible());
    EXPECT_TRUE(o.akcja(QString::fromUtf8("Dopasuj do okna"))->isVisible());
    EXPECT_EQ(o.AktywnaStrona()->PanelPod->size(), QSize(1400, 1000));
    EXPECT_EQ(kolejnosc(o), QList<int>{2});
}

TEST_F(PlikPulpitu_, PowiekszeniePomniejszenieIRozciagniecie) {
    czujnik(1, QStringLiteral("A"));
    czujnik(2, QStringLiteral("B"));
    obrazek("tlo.png", {1000, 800});
    TFMain& o = uruchom(1200);
    TFramepod* s = o.AktywnaStrona();
    s->tlo = QStringLiteral("TLO.PNG");  // found without regard to case
    o.UstawPodklad();
    ASSERT_EQ(s->PanelPod->size(), QSize(1000, 800));
    EXPECT_EQ(s->Image2->Picture().size(), QSize(1000, 800));
    o.DodajOknoCzujnika(1, 1, QStringLiteral("A"), 0, 0, false);
    o.DodajOknoCzujnika(2, 1, QStringLiteral("B"), 0, 0, false);
    kafel(o, 2)->move(208, 240);

    o.Powieksz();
    EXPECT_EQ(s->PanelPod->size(), QSize(1200, 960));
    EXPECT_EQ(s->Image2->Picture().size(), QSize(1200, 960));
    EXPECT_EQ(kafel(o, 2)->pos(), QPoint(249, 288));
    s->PanelPod->resize(1000, 800);
    kafel(o, 2)->move(208, 240);
    o.Pomniejsz();
    EXPECT_EQ(s->PanelPod->size(), QSize(800, 640));
    EXPECT_EQ(kafel(o, 2)->pos(), QPoint(167, 192));
    // A tile at the edge stays where it is.
    EXPECT_EQ(kafel(o, 1)->pos(), QPoint(10, 10));
    kafel(o, 1)->move(0, 50);
    o.Pomniejsz();
    EXPECT_EQ(kafel(o, 1)->pos(), QPoint(0, 50));

    // 250 - 50 = 200: no further.
    s->PanelPod->resize(250, 250);
    o.Pomniejsz();
    EXPECT_EQ(s->PanelPod->size(), QSize(250, 250));

    // Stretch: the page takes the scroll box's size, the tiles scale with it.
    s->PanelPod->resize(1000, 800);
    kafel(o, 2)->move(200, 400);
    s->ScrollBox1->resize(500, 600);
    o.Rozciagnij();
    EXPECT_EQ(s->PanelPod->size(), QSize(500, 600));
    EXPECT_EQ(kafel(o, 2)->pos(), QPoint(100, 300));

    // After a zoom, resizing the main window puts the tiles back into their rows.
    o.resize(1100, 700);
    o.FormResize();
    EXPECT_EQ(miejsca(o), (QList<QPoint>{{10, 10}, {208, 10}}));
}

TEST_F(PlikPulpitu_, DopasowanieDoOknaWiekszaSkala) {
    obrazek("szeroki.png", {2000, 1000});
    TFMain& o = uruchom(1200);
    TFramepod* s = o.AktywnaStrona();
    // A picture that does not load fits nothing.
    s->tlo = plik("szeroki.png");
    o.UstawPodklad();
    s->ScrollBox1->resize(1050, 650);
    o.DopasujDoOkna();
    EXPECT_EQ(s->PanelPod->size(), QSize(1200, 600));

    zapisz(plik("zepsuty.png"), "nie obrazek");
    s->tlo = plik("zepsuty.png");
    o.UstawPodklad();
    EXPECT_TRUE(s->tlo.isEmpty());
    const QSize przed = s->PanelPod->size();
    o.DopasujDoOkna();
    EXPECT_EQ(s->PanelPod->size(), przed);
    // A stored Windows path with nothing behind it counts as missing.
    s->tlo = QStringLiteral("C:\\Tolvery\\tlo.bmp");
    o.UstawPodklad();
    EXPECT_TRUE(s->tlo.isEmpty());
    EXPECT_FALSE(o.akcja(QString::fromUtf8("Dopasuj do okna"))->isVisible());
}

TEST_F(PlikPulpitu_, WygladWszystkichKafliZObrazkamiIUkladem) {
    for (int i = 1; i <= 3; ++i) czujnik(i, QStringLiteral("K%1").arg(i));
    TFMain& o = uruchom(800);
    for (int i = 1; i <= 3; ++i) o.DodajOknoCzujnika(i, 1, QStringLiteral("K%1").arg(i), 0, 0, false);
    kafel(o, 2)->setAlarm1(true);
    o.akcja(QString::fromUtf8("Średnie czujniki"))->trigger();
    EXPECT_EQ(o.Wygladczujnika, 4);
    for (TOknoPodglad2* k : o.listaOkien) {
        EXPECT_EQ(k->size(), QSize(166, 197));
        EXPECT_EQ(k->FtloStatus[1].size(), QSize(166, 197));
    }
    EXPECT_EQ(miejsca(o), (QList<QPoint>{{10, 10}, {176, 10}, {342, 10}}));
    // The state picture is put in again from the new set.
    EXPECT_EQ(kafel(o, 2)->FTlo.Tag, 3);
    EXPECT_EQ(kafel(o, 2)->FTlo.obraz.cacheKey(), kafel(o, 2)->FtloStatus[3].cacheKey());
    o.akcja(QString::fromUtf8("Małe tła"))->trigger();
    EXPECT_EQ(kafel(o, 1)->size(), QSize(134, 166));
}

// A new look gives a radio tile the signal and battery pictures of the new set; a wired tile has no
// signal to show in any look (its level was never read: no lost signal, no empty battery).
TEST_F(PlikPulpitu_, WygladWszystkichKafliBezSygnaluNaKablowych) {
    czujnik(1, QStringLiteral("Kabel"));
    // Signal 6 of 7, battery 8 of 32.
    czujnik(2, QStringLiteral("Radio"), 5, QStringLiteral("OSTATNIA_T = 3.5, DATA_OST_ODCZ = '2026-03-02 11:59:40', "
                                                          "SYGNAL_BATERIA = 200"));
    TFMain& o = uruchom(800);
    o.DodajOknoCzujnika(1, 1, QStringLiteral("Kabel"), 0, 0, false);
    o.DodajOknoCzujnika(2, 5, QStringLiteral("Radio"), 0, 0, false);
    for (const char* wyglad : {"Średnie czujniki", "Małe tła", "Duże czujniki"}) {
        SCOPED_TRACE(wyglad);
        o.akcja(QString::fromUtf8(wyglad))->trigger();
        const TOknoPodglad2* kabel = kafel(o, 1);
        for (const ObrazKafelka* c : {&kabel->FZasiegProgressImg, &kabel->FZasiegErrImg, &kabel->FBateriaProgressImg,
                                      &kabel->FBateriaErrImg})
            EXPECT_FALSE(c->widoczny);
        EXPECT_FALSE(kabel->FZasiegAlarm || kabel->FBateriaAlarm);
        const TOknoPodglad2* radio = kafel(o, 2);
        EXPECT_TRUE(radio->FZasiegProgressImg.widoczny);
        EXPECT_TRUE(radio->FBateriaProgressImg.widoczny);
        EXPECT_FALSE(radio->FZasiegErrImg.widoczny || radio->FBateriaErrImg.widoczny);
        EXPECT_EQ(radio->FZasiegProgressImg.obraz.cacheKey(), radio->FzasiegiObr[1].cacheKey());
        EXPECT_EQ(radio->FBateriaProgressImg.obraz.cacheKey(), radio->FBateriaObr[3].cacheKey());
    }
}
