#pragma once
// The assembled program as a user drives it, offscreen, on a database with two stored controllers, six
// sensors of several kinds placed on the desktop and a few readings: the modal windows are answered by
// the dialog hook (a period accepted as proposed, any other window closed), questions with "Nie".
// przejdzPolecenia runs every command the user can reach (each tile menu entry on a tile of each kind,
// the desktop menu, the left and top panels' buttons, the main menu) and hands each command's trace to
// the caller: the modal windows (class), the boxes (text), the new top-level windows (class) and the
// window's own effects.

#include "stanowiskoprogramu.h"

#include "oknopodglad2.h"
#include "polaczeniebazy.h"
#include "sprawdzeniebazy.h"
#include "zakresdat.h"

#include <QMenuBar>
#include <QToolButton>

#include <algorithm>

class UzytkownikProgramu : public StanowiskoProgramu {
protected:
    static inline const QDateTime Teraz{QDate(2026, 3, 10), QTime(12, 0)};

    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(Teraz);
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        {
            PolaczenieBazy b;
            b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
            SprawdzPoprawnoscBazy(b);
            const auto sql = [&](const QString& t) {
                ZapytanieBazy q(b.edycja(), t);
                ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
            };
            sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                "AKTYWNY) values (1, 'Radio', 1, 0, 6, 1, 1)");
            sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                "AKTYWNY) values (4, 'Pompy', 15, 0, 5, 33, 1)");
            for (const auto& [nr, typ, centralka, w] : czujniki)
                sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                   "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, "
                                   "JEDN_WILG) values (%1, 'Czujnik %1', %2, 0, 6, %1, %3, %4, %5, 1, 0, 2)")
                        .arg(nr)
                        .arg(typ)
                        .arg(centralka > 0 ? 1 : 0)
                        .arg(centralka)
                        .arg(w));
            for (int m = 1; m <= 5; ++m)
                sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values "
                                   "(1, '%1', %2, -200000)")
                        .arg(Teraz.addSecs(-600 * m).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                        .arg(3 + m));
            b.zamknij();
        }
        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive());
        o_->TimerstartTimer();
        o_->resize(1000, 700);
        for (const auto& [nr, typ, c, w] : czujniki)
            if (!kafel(nr)) o_->DodajOknoCzujnika(nr, typ, QStringLiteral("Czujnik %1").arg(nr), 0, 0, false);
        // Every modal window is answered: a period is accepted as proposed, any other window closed.
        odpowiedzDialogu = [](QDialog& d) {
            if (auto* w = qobject_cast<TFWybor*>(&d)) {
                w->UstawZakres(w->Od(), w->Do());
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        odpowiedz = OdpowiedzNie;
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!poczatkowe_.contains(w) && w->isVisible() && w != o_) w->close();
        StanowiskoProgramu::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    TOknoPodglad2* kafel(int nr) {
        TOknoPodglad2* k = nullptr;
        o_->ZnajdzOknoCzujnika(nr, k);
        return k;
    }

    // What a command reached: the modal windows' classes, the boxes' texts, the classes of new
    // top-level windows.
    struct Slad {
        QStringList dialogi, informacje, pytania, okna, efekty, zastepstwa;
        QString opis() const { return (dialogi + informacje + pytania + okna + efekty).join(QStringLiteral(" | ")); }
        bool cos() const { return !opis().isEmpty(); }
    };
    // Runs a command and closes the top-level windows it left open, each first handed to noweOkno.
    Slad uruchom(const std::function<void()>& polecenie) {
        dialogi.clear();
        informacje.clear();
        pytania.clear();
        Haczyki::wyczyscDotarcia();
        const QList<QWidget*> przed = QApplication::topLevelWidgets();
        const int wyglad = o_->Wygladczujnika;
        const QThread* import = o_->watekStr.data();
        polecenie();
        // A device command of the main window goes on in steps after its click: its trace is whole at
        // its end.
        EXPECT_TRUE(czekajAz([this] { return !o_->wymieniaZUrzadzeniem(); }, 60000)) << "the command did not end";
        Slad s{dialogi, informacje, pytania, {}, {}, Haczyki::dotarcia()};
        // Commands whose effect is the window's own state: the tile look, the page re-import.
        if (o_->Wygladczujnika != wyglad) s.efekty << QStringLiteral("wygląd %1").arg(o_->Wygladczujnika);
        if (o_->watekStr && o_->watekStr.data() != import) s.efekty << QStringLiteral("import stron");
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!przed.contains(w) && w->isVisible() && !qobject_cast<QMenu*>(w)) {
                s.okna << QString::fromLatin1(w->metaObject()->className());
                if (noweOkno) noweOkno(*w);
                w->close();
            }
        QCoreApplication::processEvents();
        return s;
    }

    // Every command of a menu and its submenus that the user can reach now.
    static void polecenia(QMenu* m, QList<QAction*>& wynik) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
            if (a->menu())
                polecenia(a->menu(), wynik);
            else
                wynik << a;
        }
    }

    // The main menu's command with the text that the user can reach now, or null.
    QAction* polecenie(const QString& tekst) const {
        QList<QAction*> menu;
        for (QAction* a : o_->menuBar()->actions())
            if (a->menu()) polecenia(a->menu(), menu);
        for (QAction* a : menu)
            if (a->text() == tekst) return a;
        return nullptr;
    }

    // Picks the command with the text from tile `nr`'s menu as the user does; false when the menu
    // does not offer it now.
    bool polecenieKafla(int nr, const QString& tekst) {
        TOknoPodglad2* k = kafel(nr);
        if (!k) return false;
        o_->PopupMenuCzujnikiPopup(k);
        QList<QAction*> akcje;
        polecenia(o_->PopupMenuCzujnik, akcje);
        const auto a = std::find_if(akcje.begin(), akcje.end(), [&](QAction* x) { return x->text() == tekst; });
        if (a == akcje.end()) return false;
        o_->kafelMenu = k;
        (*a)->trigger();
        return true;
    }

    // Runs every command the user can reach, in a fixed order, and hands each one's name and trace to
    // `zapisz`: the tile menu on a tile of each kind (removal left out: it changes the desktop), the
    // desktop menu, the left panel's buttons, the top panel's buttons with a tile selected, and the main
    // menu (its close is tested with the close).
    void przejdzPolecenia(const std::function<void(const QString&, const Slad&)>& zapisz) {
        poczatkowe_ = QApplication::topLevelWidgets();
        for (const Czujnik& c : czujniki) {
            TOknoPodglad2* k = kafel(c.nr);
            ASSERT_NE(k, nullptr) << c.nr;
            o_->PopupMenuCzujnikiPopup(k);
            QList<QAction*> kafla;
            polecenia(o_->PopupMenuCzujnik, kafla);
            for (QAction* a : kafla) {
                if (a->text().startsWith(QStringLiteral("Usuń"))) continue;
                const int nr = c.nr;
                zapisz(QStringLiteral("kafel %1 ").arg(c.typ) + a->text(), uruchom([&, nr, a] {
                           o_->kafelMenu = kafel(nr);
                           a->trigger();
                       }));
            }
        }
        QList<QAction*> pulpitu;
        polecenia(o_->PopupMenuGlowne, pulpitu);
        for (QAction* a : pulpitu) zapisz(QStringLiteral("pulpit ") + a->text(), uruchom([a] { a->trigger(); }));
        for (QToolButton* b : o_->PanelPrzyciski->findChildren<QToolButton*>())
            if (b->isVisible() && b->isEnabled())
                zapisz(QStringLiteral("przycisk ") + b->objectName(), uruchom([b] { b->click(); }));
        kafel(1)->setWybrany(true);
        for (const char* n : {"imgRozmiar", "Button3", "Buttonxml", "imgWydruk"}) {
            auto* b = o_->Panel1->findChild<QToolButton*>(QLatin1String(n));
            ASSERT_NE(b, nullptr) << n;
            zapisz(QStringLiteral("przycisk ") + QLatin1String(n), uruchom([b] { b->click(); }));
        }
        // A look other than the first, so that each look entry changes it.
        o_->UstawWygladCzujnikow(5);
        QList<QAction*> menu;
        for (QAction* a : o_->menuBar()->actions())
            if (a->menu() && a->isVisible()) polecenia(a->menu(), menu);
        for (QAction* a : menu) {
            if (a->text() == QStringLiteral("Zamknij")) continue;
            zapisz(QStringLiteral("menu ") + a->text(), uruchom([a] { a->trigger(); }));
        }
    }

    struct Czujnik {
        int nr, typ, centralka, w;
    };
    const std::vector<Czujnik> czujniki{{1, 1, 0, 0},   {5, 5, 1, 3},   {11, 11, 0, 0},
                                        {15, 15, 4, 1}, {21, 21, 1, 4}, {29, 29, 4, 2}};
    TFMain* o_ = nullptr;
    QList<QWidget*> poczatkowe_;
    // Sees each top-level window a command left open, before it is closed.
    std::function<void(QWidget&)> noweOkno;
};
