#pragma once
// The device commands of the controller windows in the assembled program, as a user reaches them: the
// controller list opened from the left panel and run as a modal window, a command clicked in it or in
// the controller window its "Konfiguracja rejestratora" opens. While the command's exchange runs, a
// timer on the main window tells how long the thread's loop stood still, an observer on the same loop
// notes the wait notice, and (where asked) presses Escape once the first request has gone out.

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "granicaprzestoju.h"
#include "komunikatniemodalny.h"
#include "konfcentralka.h"
#include "listacentralek.h"
#include "oknowymiany.h"
#include "pomiarpolecenia.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

class WymianyCentralek : public UzytkownikProgramu {
protected:
    // What one command left behind.
    struct Przebieg : PomiarPolecenia {
        bool zamkniete = false;         // the window was closed when the command returned
        QStringList informacje;         // the boxes of the command
        QStringList dialogi;            // the modal windows it opened
    };
    // Where a command is clicked: in the list, or in the controller window of the list's current row.
    enum class Okno { Lista, Centralka };

    // The number of requests the device has got so far.
    std::function<size_t()> zapytania;

    // Clicks the button `przycisk` picks in `okno` and measures the command into `p` while it runs
    // (pomiarpolecenia.h).
    void zmierz(Przebieg& p, QWidget& okno, const std::function<QAbstractButton*(QWidget&)>& przycisk,
                const std::function<bool()>& wymienia, bool escape) {
        QAbstractButton* b = przycisk(okno);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled());
        ZmierzPolecenie(p, o_, zapytania, wymienia, escape, &okno, [b] { QTest::mouseClick(b, Qt::LeftButton); });
        p.zamkniete = !okno.isVisible();
    }

    // Opens the list, makes the row of controller `nr` current and clicks the button `przycisk` picks
    // (in the list or in the controller window). `escape`: Escape is pressed once the first request of
    // the command has gone out.
    Przebieg polecenie(int nr, Okno gdzie, const std::function<QAbstractButton*(QWidget&)>& przycisk, bool escape) {
        Przebieg p;
        informacje.clear();
        const auto wykonaj = [this, &p, przycisk, escape](QWidget& okno, const std::function<bool()>& wymienia) {
            zmierz(p, okno, przycisk, wymienia, escape);
        };
        odpowiedzDialogu = [&p, nr, gdzie, wykonaj](QDialog& d) -> int {
            if (auto* l = qobject_cast<Tflistacentralek*>(&d)) {
                QTimer::singleShot(0, l, [l, nr, gdzie, wykonaj] {
                    l->ustawBiezacyWiersz(l->qryGrid->znajdz("NR_CENTRALKI", nr));
                    if (gdzie == Okno::Lista) wykonaj(*l, [l] { return l->WykonujeKomende(); });
                    else QTest::mouseClick(l->SpeedButton1, Qt::LeftButton);
                    if (l->isVisible()) l->reject();
                });
                return d.exec();
            }
            if (auto* o = qobject_cast<TFKonfCentralka*>(&d); o && gdzie == Okno::Centralka) {
                QTimer::singleShot(0, o, [o, wykonaj] {
                    wykonaj(*o, [o] { return o->Wymienia(); });
                    if (o->isVisible()) o->reject();
                });
                return d.exec();
            }
            p.dialogi << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        };
        auto* lista = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA REJESTRATORÓW"));
        EXPECT_NE(lista, nullptr);
        if (lista) QTest::mouseClick(lista, Qt::LeftButton);
        p.informacje = informacje;
        return p;
    }

    // The list's tool button with this hint, the controller window's push button with this text.
    static std::function<QAbstractButton*(QWidget&)> wLiscie(const QString& podpowiedz) {
        return [podpowiedz](QWidget& w) -> QAbstractButton* {
            for (QToolButton* b : w.findChildren<QToolButton*>())
                if (b->toolTip() == podpowiedz) return b;
            return nullptr;
        };
    }
    static std::function<QAbstractButton*(QWidget&)> wOknie(const QString& tekst) {
        return [tekst](QWidget& w) -> QAbstractButton* {
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (b->text() == tekst) return b;
            return nullptr;
        };
    }

    // A command to a silent device: the main window's loop never stood still as long as the bound, the
    // notice was shown while the exchange ran beside the window, the command ended with "Brak
    // komunikacji" and the window is still there.
    void sprawdzCiszę(const Przebieg& p) {
        ASSERT_TRUE(p.wykonany);
        EXPECT_TRUE(p.wymiana) << "the exchange ran beside the window";
        EXPECT_TRUE(p.czekanie) << "the window showed that it waits";
        EXPECT_GE(p.takty, 10);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the main window's loop stood still";
        EXPECT_EQ(p.informacje, QStringList{QStringLiteral("UWAGA! Brak komunkacji z centralką")});
        EXPECT_TRUE(p.dialogi.isEmpty()) << p.dialogi.join('|').toStdString();
        EXPECT_FALSE(p.zamkniete);
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    }
    // Escape pressed while the silent device was asked: the window closed within 2 s, no further
    // request after it, no box.
    void sprawdzEscape(const Przebieg& p) {
        ASSERT_TRUE(p.wykonany);
        EXPECT_GT(p.zapytaniaPrzyEscape, 0u) << "Escape came while the device was asked";
        EXPECT_GE(p.escape, 0);
        EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
        EXPECT_TRUE(p.zamkniete) << "Escape closed the window";
        EXPECT_EQ(p.zapytaniaPoKoncu, p.zapytaniaPrzyEscape) << "a try was sent after Escape";
        EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    }

    // A window on the way to a command: on the window of this class the button is clicked.
    struct Krok {
        const char* klasa;
        std::function<QAbstractButton*(QWidget&)> przycisk;
    };
    // A command in a window the controller window opens (after its own read, the device answering):
    // the list's row of controller `nr` opens its controller window, the steps `droga` lead from it
    // to the window of class `klasa`; there `przygotuj` runs (the device may go silent in it), then
    // the button `przycisk` picks is clicked and measured as in polecenie. `escape` as there.
    Przebieg poleceniePanelu(int nr, const std::vector<Krok>& droga, const char* klasa,
                             const std::function<void(QWidget&)>& przygotuj,
                             const std::function<QAbstractButton*(QWidget&)>& przycisk, bool escape) {
        Przebieg p;
        informacje.clear();
        const auto wykonaj = [this, &p, przycisk, escape](OknoWymiany& okno) {
            zmierz(p, okno, przycisk, [&okno] { return okno.wymienia(); }, escape);
        };
        const auto dalej = [](QDialog& d, const std::function<QAbstractButton*(QWidget&)>& przycisk) {
            QTimer::singleShot(0, &d, [&d, przycisk] {
                if (QAbstractButton* b = przycisk(d)) QTest::mouseClick(b, Qt::LeftButton);
                if (d.isVisible()) d.reject();
            });
            return d.exec();
        };
        odpowiedzDialogu = [&p, nr, droga, klasa, przygotuj, wykonaj, dalej](QDialog& d) -> int {
            if (auto* l = qobject_cast<Tflistacentralek*>(&d)) {
                QTimer::singleShot(0, l, [l, nr] {
                    l->ustawBiezacyWiersz(l->qryGrid->znajdz("NR_CENTRALKI", nr));
                    QTest::mouseClick(l->SpeedButton1, Qt::LeftButton);
                    if (l->isVisible()) l->reject();
                });
                return d.exec();
            }
            const QString nazwa = QString::fromLatin1(d.metaObject()->className());
            if (auto* o = qobject_cast<OknoWymiany*>(&d); o && nazwa == QLatin1String(klasa)) {
                QTimer::singleShot(0, o, [o, przygotuj, wykonaj] {
                    przygotuj(*o);
                    wykonaj(*o);
                    if (o->isVisible()) o->reject();
                });
                return d.exec();
            }
            for (const Krok& k : droga)
                if (nazwa == QLatin1String(k.klasa)) return dalej(d, k.przycisk);
            p.dialogi << nazwa;
            return int(QDialog::Rejected);
        };
        auto* lista = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA REJESTRATORÓW"));
        EXPECT_NE(lista, nullptr);
        if (lista) QTest::mouseClick(lista, Qt::LeftButton);
        // The hook held this call's locals.
        odpowiedzDialogu = [](QDialog&) { return int(QDialog::Rejected); };
        p.informacje = informacje;
        return p;
    }
};
