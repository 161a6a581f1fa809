// The HACCP book and the documents list in the assembled program on the test screen, opened from
// "Narzędzia" as a user opens them: with "Zapisywać zdarzenia do księgi HACCP" on, the book asks its
// period (the last week proposed), shows the entries the program wrote (an alarm that outlasted its
// delay, a planned switch-off with its text), the undescribed in red, and stores a description typed
// there; a user of type 0 and an archive installation read it without "Zmień opis". Polling is not held
// while either window stands open.

#include "ekrantestowy.h"
#include "uzytkownikprogramu.h"

#include "dmbazy2.h"
#include "dostepurzadzen.h"
#include "dziennikzdarzen.h"
#include "flagiodczytu.h"
#include "listadostaw.h"
#include "planwylaczen.h"
#include "przyjecieodczytu.h"
#include "rekordy.h"
#include "wierszebazy.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {
const QString Usterka = QStringLiteral("Czujnik 1  Temperatura 12,5");
const QString OpisWpisany = QString::fromUtf8("Drzwi komory otwarte przy dostawie, towar przeniesiony");

class KsiegaHACCPProgramu : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // The program's settings before it starts: the book is kept; an archive installation when asked.
        const QDir folder(folder_.path());
        oknotest::zapisz(folder.filePath(QStringLiteral("Kerrowin.ini")), "[Parametry]\r\nzapisywacHACCP=1\r\n");
        if (archiwum_) oknotest::zapisz(folder.filePath(QStringLiteral("archivstatus.ini")), "[Opcje]\r\nIsArchive=1\r\n");
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
        ASSERT_EQ(Wspolne::TrybArchiwum, archiwum_);
    }

    // A temperature alarm of sensor 1 since `start`, handed to the program as the intake hands each
    // reading on: the notification engine writes its HACCP entry at the program's clock. With `trwa`
    // false, the reading that ends it.
    void alarmCzujnika(const QDateTime& start, bool trwa = true) {
        ArgumentyPowiadomien a;
        a.nr = 1;
        a.n.A1n = trwa ? 1 : 0;
        a.czasOdczytu = start;
        a.d.temperatura = 12.5;
        a.d.wilg = 50;
        a.d.czas_odczytu = start;
        o_->SprawdzPowiadomieniaOAlarmach(a);
    }

    // The main menu's command as the user reaches it (visible and enabled), triggered.
    void zMenu(const char* tekst) {
        QAction* a = polecenie(QString::fromUtf8(tekst));
        ASSERT_NE(a, nullptr) << tekst << " cannot be reached";
        a->trigger();
    }

    // The list window as a modal window is shown: its show and activation handlers run.
    static void pokaz(QDialog& d) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(czekajAz([&] { return d.isActiveWindow(); }, 5000)) << d.metaObject()->className();
    }

    struct Wpis {
        QString data, usterka;
        bool czerwony;
        bool operator==(const Wpis&) const = default;
        friend void PrintTo(const Wpis& w, std::ostream* o) {
            *o << w.data.toStdString() << " | " << w.usterka.toStdString() << (w.czerwony ? " (red)" : "");
        }
    };
    static QList<Wpis> wpisy(TflistaHACCP& k) {
        k.qryGrid->pobierzWszystko();
        QList<Wpis> w;
        for (int i = 0; i < k.qryGrid->rowCount(); ++i)
            w.append({k.qryGrid->tekstKomorki(i, 0), k.qryGrid->tekstKomorki(i, 1),
                      k.qryGrid->data(k.qryGrid->index(i, 1), Qt::ForegroundRole) == QVariant(QColor(Qt::red))});
        return w;
    }
    static QString czas(const QDateTime& t) { return FormatWyswietlania::dataCzas(t); }

    // The stored descriptions, the oldest entry's first.
    QStringList opisyWBazie() {
        DMbazy->IBTransactionBrowse().commit();
        return WierszeZapytania(DMbazy->IBTransactionBrowse(),
                                QStringLiteral("select coalesce(OPIS, '') from KSIEGA_HACCP order by DATA_WPISU"));
    }

    // A stored document (its report file need not be there for the list).
    void dokument(int nr) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into DOKUMENTY (NR_DOKUMENTU, ROK_DOKUMENTU, DATA_ZAPISU, RAPORT, DATA_START, "
                                       "DATA_KONIEC) values (%1, 2026, '2026-03-09 08:00', 'raport%1.pdf', '2026-03-01 00:00', "
                                       "'2026-03-08 23:59')")
                            .arg(nr));
        ASSERT_TRUE(WykonajZapis(q));
    }

    bool archiwum_ = false;
};

class KsiegaHACCPArchiwum : public KsiegaHACCPProgramu {
protected:
    KsiegaHACCPArchiwum() { archiwum_ = true; }
};
}  // namespace

// A service user: the alarm's entry and the planned switch-off's appear in the period proposed, an entry
// older than the week does not; the alarm's entry, red, gets a typed description, which is stored and
// shown, and the entry is no longer red; polling and the downloads run meanwhile.
TEST_F(KsiegaHACCPProgramu, SerwisantOpisujeWpisProgramuWKsiedzeZNarzedzi) {
    // Ten days ago an alarm of another episode; half an hour ago a planned switch-off with its text from
    // the tile's menu; now an alarm an hour long.
    Zegar::ustaw(Teraz.addDays(-10));
    alarmCzujnika(Teraz.addDays(-10).addSecs(-3600));
    alarmCzujnika(Teraz.addDays(-10), false);
    Zegar::ustaw(Teraz.addSecs(-1800));
    odpowiedzDialogu = [](QDialog& d) {
        if (auto* p = qobject_cast<Tfplanowanewylaczenie*>(&d)) {
            p->MemoOpis->setPlainText(QStringLiteral("Mycie komory"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    o_->PopupMenuCzujnikiPopup(kafel(1));
    o_->kafelMenu = kafel(1);
    o_->akcja(QString::fromUtf8("Planowane wyłączenie alarmów"))->trigger();
    Zegar::ustaw(Teraz);
    alarmCzujnika(Teraz.addSecs(-3600));
    DMbazy->IBTransactionBrowse().commit();
    const QString planowane =
        WierszeZapytania(DMbazy->IBTransactionBrowse(), QStringLiteral("select USTERKA from KSIEGA_HACCP where OPIS = 'Mycie komory'"))
            .join('|');
    ASSERT_TRUE(planowane.startsWith(QString::fromUtf8("Planowane wyłączenie alarmów: Czujnik 1"))) << planowane.toStdString();

    QStringList okresy;
    QList<Wpis> przed, po;
    QString szczegoly;
    bool zmianaOpisu = false;
    int opisow = 0;
    odpowiedzDialogu = [&](QDialog& d) {
        if (auto* w = qobject_cast<TFWybor*>(&d)) {
            okresy << w->windowTitle() + QLatin1Char(' ') + czas(w->Od()) + QStringLiteral(" - ") + czas(w->Do());
            return int(QDialog::Accepted);
        }
        if (auto* o = qobject_cast<TfOpishacap*>(&d)) {
            ++opisow;
            QTest::keyClicks(o->Memo1, OpisWpisany);
            return int(QDialog::Accepted);
        }
        auto* k = qobject_cast<TflistaHACCP*>(&d);
        if (!k) return int(QDialog::Rejected);
        [&] {
            ASSERT_NO_FATAL_FAILURE(pokaz(*k));
            EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
            EXPECT_TRUE(AutomatycznyOdczytRejestracji);
            przed = wpisy(*k);
            zmianaOpisu = k->btnZmienOpis->isVisible();
            // The alarm's entry, the second by its time.
            k->ustawBiezacyWiersz(1);
            k->btnZmienOpis->click();
            po = wpisy(*k);
            szczegoly = k->lOpis->text();
        }();
        d.close();
        return int(QDialog::Rejected);
    };
    ASSERT_NO_FATAL_FAILURE(zMenu("Dziennik zdarzeń"));

    EXPECT_EQ(okresy, QStringList{QString::fromUtf8("Dziennik zdarzeń ") + czas(Teraz.addDays(-7)) + " - " + czas(Teraz)});
    ASSERT_EQ(przed.size(), 2);
    EXPECT_EQ(przed[0].data, czas(Teraz.addSecs(-1800)));
    EXPECT_TRUE(przed[0].usterka.startsWith(QString::fromUtf8("Planowane wyłączenie alarmów: Czujnik 1")));
    EXPECT_FALSE(przed[0].czerwony) << "described";
    EXPECT_EQ(przed[1], (Wpis{czas(Teraz), Usterka, true}));
    EXPECT_TRUE(zmianaOpisu);
    EXPECT_EQ(opisow, 1);
    // Only the entry chosen got the text.
    EXPECT_EQ(opisyWBazie(), (QStringList{QString(), QStringLiteral("Mycie komory"), OpisWpisany}));
    ASSERT_EQ(po.size(), 2);
    EXPECT_EQ(po[1], (Wpis{czas(Teraz), Usterka, false}));
    EXPECT_EQ(szczegoly, OpisWpisany) << "the details show the entry the list is back on";
}

// A user of type 0 reads the book and lists the undescribed entries, whatever their date, without
// "Zmień opis"; the documents list opens for him too.
TEST_F(KsiegaHACCPProgramu, UzytkownikTypu0CzytaKsiegeBezZmianyOpisuIOtwieraListeDokumentow) {
    Zegar::ustaw(Teraz.addDays(-10));
    alarmCzujnika(Teraz.addDays(-10).addSecs(-3600));
    alarmCzujnika(Teraz.addDays(-10), false);
    Zegar::ustaw(Teraz);
    alarmCzujnika(Teraz.addSecs(-3600));
    dokument(7);
    {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into UZYTKOWNICY (NR_UZYTKOWNIKA, IMIE, NAZWISKO, NAZWA, TYP) values "
                                       "(40, 'Anna', 'Nowak', 'anowak', 0)"));
        ASSERT_TRUE(WykonajZapis(q));
    }
    ASSERT_TRUE(o_->ZmianaUzytkownika(40));
    ASSERT_EQ(o_->TypUzytkownika, 0);

    QList<Wpis> wOkresie, nieopisane;
    bool zmianaOpisu = true;
    QStringList dokumenty;
    odpowiedzDialogu = [&](QDialog& d) {
        if (qobject_cast<TFWybor*>(&d)) return int(QDialog::Accepted);
        if (auto* k = qobject_cast<TflistaHACCP*>(&d)) {
            [&] {
                ASSERT_NO_FATAL_FAILURE(pokaz(*k));
                zmianaOpisu = k->btnZmienOpis->isVisible();
                wOkresie = wpisy(*k);
                k->btnTylkoNieopisane->click();
                nieopisane = wpisy(*k);
            }();
        } else if (auto* l = qobject_cast<TFListaDokumentow*>(&d)) {
            [&] {
                ASSERT_NO_FATAL_FAILURE(pokaz(*l));
                EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
                for (int i = 0; i < l->qryGrid->rowCount(); ++i)
                    dokumenty << l->qryGrid->tekstKomorki(i, 0) + QLatin1Char('/') + l->qryGrid->tekstKomorki(i, 1);
            }();
        }
        d.close();
        return int(QDialog::Rejected);
    };
    ASSERT_NO_FATAL_FAILURE(zMenu("Dziennik zdarzeń"));
    EXPECT_FALSE(zmianaOpisu);
    EXPECT_EQ(wOkresie, (QList<Wpis>{{czas(Teraz), Usterka, true}}));
    EXPECT_EQ(nieopisane, (QList<Wpis>{{czas(Teraz.addDays(-10)), Usterka, true}, {czas(Teraz), Usterka, true}}));
    ASSERT_NO_FATAL_FAILURE(zMenu("Lista dokumentów"));
    EXPECT_EQ(dokumenty, QStringList{"7/2026"});
}

// An archive installation: the book (entries written before) opens from "Narzędzia" without "Zmień
// opis", and so does the documents list.
TEST_F(KsiegaHACCPArchiwum, KsiegaIListaDokumentowOtwierajaSieWInstalacjiArchiwalnej) {
    TDaneKsiegaHACCP w;
    w.nr_wew = -1;
    w.data = Teraz.addDays(-1);
    w.datastart = Teraz.addDays(-1).addSecs(-3600);
    w.usterka = Usterka;
    w.typ = 1;
    w.wprowadzil = QStringLiteral("Jan Kowalski");
    dmbazy2->ZapiszKsiegeHACCP(w);
    dokument(3);

    QList<Wpis> pokazane;
    bool zmianaOpisu = true;
    QStringList otwarte;
    odpowiedzDialogu = [&](QDialog& d) {
        otwarte << QString::fromLatin1(d.metaObject()->className());
        if (qobject_cast<TFWybor*>(&d)) return int(QDialog::Accepted);
        if (auto* k = qobject_cast<TflistaHACCP*>(&d)) {
            [&] {
                ASSERT_NO_FATAL_FAILURE(pokaz(*k));
                zmianaOpisu = k->btnZmienOpis->isVisible();
                pokazane = wpisy(*k);
            }();
        } else if (auto* l = qobject_cast<TFListaDokumentow*>(&d)) {
            [&] {
                ASSERT_NO_FATAL_FAILURE(pokaz(*l));
                EXPECT_EQ(l->qryGrid->rowCount(), 1);
            }();
        }
        d.close();
        return int(QDialog::Rejected);
    };
    ASSERT_NO_FATAL_FAILURE(zMenu("Dziennik zdarzeń"));
    ASSERT_NO_FATAL_FAILURE(zMenu("Lista dokumentów"));
    EXPECT_EQ(otwarte, (QStringList{"TFWybor", "TflistaHACCP", "TFListaDokumentow"}));
    EXPECT_FALSE(zmianaOpisu);
    EXPECT_EQ(pokazane, (QList<Wpis>{{czas(Teraz.addDays(-1)), Usterka, true}}));
}
