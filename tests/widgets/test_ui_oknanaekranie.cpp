// The rule that keeps every shown window within an 800 x 600 screen, over windows built the ways the
// program builds them: a frameless fixed-size wizard whose pages scroll, a dialog whose column of
// fields cannot be laid out shorter with its row of buttons under it, a fixed-size window with
// controls placed by hand, a window that fits, and one placed by hand past the screen's edge.

#include "ekrantestowy800.h"

#include "aplikacja_testowa.h"
#include "czekanie.h"
#include "oknanaekranie.h"
#include "sprawdzenieokna.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
QRect obszar() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A left click at a point of the widget, as the mouse gives it.
void kliknij(QWidget* w, const QPoint& p) {
    QMouseEvent wcisniecie(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &wcisniecie);
    QMouseEvent puszczenie(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczenie);
}

// Shows the window, lets it lay itself out and checks it (sprawdzenieokna.h).
QStringList pokaz(QWidget& okno) {
    okno.show();
    czekajAz([&] { return okno.windowHandle() && okno.windowHandle()->isExposed(); }, 2000);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return UsterkiOkna(okno);
}

// A window as a program builds it, the widget a user must reach in it, and what the rule must make
// of it.
struct Przypadek {
    const char* nazwa;
    std::function<QPushButton*(std::unique_ptr<QDialog>&)> zbuduj;
    QSize rozmiar;     // expected size; empty: any that fits
    bool przewija;     // the content goes into a scroll area
    bool wWidoku;      // the widget lies outside any scrolled part
};
void PrintTo(const Przypadek& p, std::ostream* s) { *s << p.nazwa; }

QPushButton* kreator(std::unique_ptr<QDialog>& d) {
    d = std::make_unique<QDialog>(nullptr, Qt::FramelessWindowHint);
    d->setFixedSize(886, 615);
    auto* u = new QVBoxLayout(d.get());
    auto* strony = new QStackedWidget(d.get());
    u->addWidget(strony);
    auto* strona = new QWidget;
    auto* s = new QVBoxLayout(strona);
    auto* przewijanie = new QScrollArea(strona);
    przewijanie->setWidgetResizable(true);
    auto* tresc = new QLabel(QStringLiteral("Treść strony"));
    tresc->setMinimumSize(840, 900);
    przewijanie->setWidget(tresc);
    s->addWidget(przewijanie, 1);
    auto* pasek = new QHBoxLayout;
    pasek->addStretch();
    auto* dalej = new QPushButton(QStringLiteral("Dalej >"), strona);
    pasek->addWidget(dalej);
    s->addLayout(pasek);
    strony->addWidget(strona);
    return dalej;
}

QPushButton* kolumnaPol(std::unique_ptr<QDialog>& d) {
    d = std::make_unique<QDialog>();
    auto* u = new QVBoxLayout(d.get());
    u->addWidget(new QLabel(QStringLiteral("Nazwa czujnika:"), d.get()));
    for (int i = 0; i < 24; ++i) {
        auto* e = new QLineEdit(d.get());
        e->setMinimumHeight(26);
        u->addWidget(e);
    }
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), d.get());
    przyciski->addWidget(ok);
    przyciski->addWidget(new QPushButton(QStringLiteral("Anuluj"), d.get()));
    u->addLayout(przyciski);
    auto* status = new QLabel(QStringLiteral("Tryb: bezpośredni"), d.get());
    u->addWidget(status);
    return ok;
}

QPushButton* rozmieszczonyRecznie(std::unique_ptr<QDialog>& d) {
    d = std::make_unique<QDialog>();
    d->setFixedSize(1000, 700);
    auto* etykieta = new QLabel(QStringLiteral("Adres:"), d.get());
    etykieta->move(10, 10);
    auto* zapisz = new QPushButton(QStringLiteral("Zapisz"), d.get());
    zapisz->setGeometry(900, 650, 90, 30);
    auto* ukryty = new QLineEdit(d.get());
    ukryty->move(20, 40);
    ukryty->hide();
    return zapisz;
}

QPushButton* miesciSie(std::unique_ptr<QDialog>& d) {
    d = std::make_unique<QDialog>();
    d->resize(400, 300);
    auto* u = new QVBoxLayout(d.get());
    auto* ok = new QPushButton(QStringLiteral("OK"), d.get());
    u->addWidget(ok);
    return ok;
}

class OknoNaEkranie : public ::testing::TestWithParam<Przypadek> {
protected:
    OknaNaEkranie regula_;
};

// Shown, each window lies within the screen with its frame; its size is as expected; its content is
// scrolled only where it had to be; the widget to reach is in view or scrolled to, and a click on it
// acts; every other button and link is in reach of the mouse too. Shown again, it stays so.
TEST_P(OknoNaEkranie, LezyNaEkranieZPrzyciskamiWZasiegu) {
    const Przypadek& p = GetParam();
    std::unique_ptr<QDialog> d;
    QPushButton* cel = p.zbuduj(d);
    int klikniety = 0;
    QObject::connect(cel, &QPushButton::clicked, [&] { ++klikniety; });
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        EXPECT_EQ(pokaz(*d), QStringList());
        EXPECT_TRUE(obszar().contains(d->frameGeometry())) << sprawdzenieokna::wymiary(d->frameGeometry()).toStdString();
        if (p.rozmiar.isValid()) EXPECT_EQ(d->size(), p.rozmiar);
        EXPECT_EQ(PrzewijaTresc(*d), p.przewija);
        EXPECT_EQ(!WPrzewijanym(cel), p.wWidoku);
        EXPECT_EQ(UsterkiMyszy(*d), QStringList());
        d->hide();
    }
    // Clicked where the mouse meets it, in view now (UsterkiMyszy scrolled it there).
    pokaz(*d);
    const QPoint srodek = cel->mapTo(d.get(), cel->rect().center());
    ASSERT_TRUE(d->rect().contains(srodek));
    QWidget* pod = d->childAt(srodek);
    ASSERT_TRUE(pod == cel || cel->isAncestorOf(pod));
    kliknij(pod, pod->mapFrom(d.get(), srodek));
    EXPECT_EQ(klikniety, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Okna, OknoNaEkranie,
    ::testing::Values(
        // Its pages scroll already: the window only takes the screen's size, the bar stays.
        Przypadek{"kreator", kreator, QSize(800, 600), false, true},
        // The fields scroll, the buttons and the status line stay under them.
        Przypadek{"kolumna_pol", kolumnaPol, QSize(), true, true},
        // Nothing can be laid out smaller: all of it scrolls, each control in its place.
        Przypadek{"rozmieszczony_recznie", rozmieszczonyRecznie, QSize(), true, false},
        Przypadek{"miesci_sie", miesciSie, QSize(400, 300), false, true}),
    [](const ::testing::TestParamInfo<Przypadek>& i) { return std::string(i.param.nazwa); });

// A window placed by hand past the screen's edge is moved back inside with its frame; a hidden
// control placed by hand stays hidden when the content is scrolled.
TEST(OknoNaEkranieRecznie, PrzesunieteWracaNaEkranAUkryteZostajeUkryte) {
    OknaNaEkranie regula;
    QDialog d;
    d.resize(300, 200);
    d.move(700, 500);
    pokaz(d);
    EXPECT_TRUE(obszar().contains(d.frameGeometry())) << sprawdzenieokna::wymiary(d.frameGeometry()).toStdString();
    d.hide();

    std::unique_ptr<QDialog> r;
    rozmieszczonyRecznie(r);
    pokaz(*r);
    ASSERT_TRUE(PrzewijaTresc(*r));
    QLineEdit* ukryty = r->findChild<QLineEdit*>();
    ASSERT_NE(ukryty, nullptr);
    EXPECT_TRUE(ukryty->isHidden());
    EXPECT_EQ(ukryty->pos(), QPoint(20, 40));
    auto* zapisz = r->findChild<QPushButton*>();
    EXPECT_EQ(zapisz->geometry(), QRect(900, 650, 90, 30)) << "in its place in the scrolled content";
}
}  // namespace
