// The hyperlink label: look, the click (own signal first, then the open), the pressed colour, the
// copy of the caption, and what the desktop would do with a target.

#include "aplikacja_testowa.h"
#include "etykietalink.h"

#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {
// The three strings stand in the order the hook passes them. SetUp fills the struct by position
// from {c, p, k}, so reordering the members would still compile but mix up target, parameters and
// folder.
struct Otwarcie {
    QString cel, parametry, katalog;
};

// Fixture that records each opening through the shell hook. The event list is shared with the
// tests: the hook adds "otworz" and a test may add "klik" from the signal, so a single list shows
// which came first. The other list keeps the arguments of each opening.
class EtykietaLinku : public ::testing::Test {
protected:
    void SetUp() override {
        EtykietaLink::ustawHakPowloki([this](const QString& c, const QString& p, const QString& k) {
            zdarzenia.push_back(QStringLiteral("otworz"));
            otwarcia.push_back({c, p, k});
        });
    }
    // The hook captures this, so it has to be removed before the fixture is destroyed. Otherwise a
    // later opening would write into lists that no longer exist.
    void TearDown() override { EtykietaLink::ustawHakPowloki(nullptr); }

    // Sends the event straight to the widget, so its handlers have finished when this returns.
    // Both events name the left button as their cause, but the state of held buttons is left for a
    // press and none for a release, as Qt reports it after the event.
    void mysz(QWidget* w, QEvent::Type typ, QPointF gdzie = QPointF(2, 2)) {
        QMouseEvent e(typ, gdzie, w->mapToGlobal(gdzie), Qt::LeftButton,
                      typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    std::vector<QString> zdarzenia;
    std::vector<Otwarcie> otwarcia;
};
}  // namespace

TEST_F(EtykietaLinku, WygladPoUtworzeniu) {
    TUrlLabel l;
    EXPECT_EQ(l.ActiveColor(), QColor(128, 0, 128));
    EXPECT_EQ(l.kolorCzcionki(), QColor(Qt::blue));
    EXPECT_TRUE(l.font().underline());
    EXPECT_EQ(l.cursor().shape(), Qt::PointingHandCursor);
    ASSERT_EQ(l.menu()->actions().size(), 1);
    EXPECT_EQ(l.menu()->actions()[0]->text(), QStringLiteral("Copy"));
}

TEST_F(EtykietaLinku, KlikniecieNajpierwSygnalPotemOtwarcie) {
    TUrlLabel l;
    l.setText(QStringLiteral("Wykonaj"));
    l.resize(80, 20);
    QObject::connect(&l, &TUrlLabel::clicked, [this] { zdarzenia.push_back(QStringLiteral("klik")); });

    // Without URL the caption is the target (an action word that the desktop cannot open).
    mysz(&l, QEvent::MouseButtonPress);
    EXPECT_EQ(l.kolorCzcionki(), QColor(128, 0, 128));  // pressed: ActiveColor
    EXPECT_TRUE(zdarzenia.empty());
    mysz(&l, QEvent::MouseButtonRelease);
    EXPECT_EQ(l.kolorCzcionki(), QColor(Qt::blue));  // released: the remembered colour
    // This has to be an ASSERT: an "otworz" in the list also proves that otwarcia has an entry,
    // which the next lines index.
    ASSERT_EQ(zdarzenia, (std::vector<QString>{QStringLiteral("klik"), QStringLiteral("otworz")}));
    EXPECT_EQ(otwarcia[0].cel, QStringLiteral("Wykonaj"));
    EXPECT_EQ(EtykietaLink::rodzajCelu(otwarcia[0].cel, otwarcia[0].katalog), EtykietaLink::RodzajCelu::Brak);

    // URL, parameters and folder are handed on; a blank URL falls back to the caption.
    const struct {
        QString url, oczekiwany;
    } przypadki[] = {{QStringLiteral("https://example.org/"), QStringLiteral("https://example.org/")},
                     {QStringLiteral("   "), QStringLiteral("Wykonaj")}};
    for (const auto& p : przypadki) {
        // Emptied for each case, so that size 1 and index 0 refer to this click and not to an
        // earlier one.
        otwarcia.clear();
        l.setURL(p.url);
        l.setParametry(QStringLiteral("-a b"));
        l.setKatalog(QStringLiteral("/tmp"));
        // Click() takes the same way as the mouse, without press and release events.
        l.Click();
        ASSERT_EQ(otwarcia.size(), 1u);
        EXPECT_EQ(otwarcia[0].cel, p.oczekiwany);
        EXPECT_EQ(otwarcia[0].parametry, QStringLiteral("-a b"));
        EXPECT_EQ(otwarcia[0].katalog, QStringLiteral("/tmp"));
    }

    // Nothing to open: only the signal.
    zdarzenia.clear();
    // With the URL gone the caption would be the target, but it holds only blanks and counts as
    // empty too. The parameters and folder left from the loop do not cause an opening by
    // themselves.
    l.setURL(QString());
    l.setText(QStringLiteral("  "));
    l.Click();
    EXPECT_EQ(zdarzenia, std::vector<QString>{QStringLiteral("klik")});
}

TEST_F(EtykietaLinku, PuszczeniepozaEtykietaNieJestKliknieciem) {
    TUrlLabel l;
    l.setText(QStringLiteral("Zamknij"));
    l.resize(80, 20);
    // A colour other than the default purple shows that the pressed look follows the setter.
    l.setActiveColor(Qt::red);
    mysz(&l, QEvent::MouseButtonPress);
    EXPECT_EQ(l.kolorCzcionki(), QColor(Qt::red));
    // The point lies far outside the 80 x 20 label, yet the label still receives the release. It
    // must restore the colour even though it neither signals an opening nor hands one on.
    mysz(&l, QEvent::MouseButtonRelease, QPointF(500, 500));
    EXPECT_TRUE(otwarcia.empty());
    EXPECT_EQ(l.kolorCzcionki(), QColor(Qt::blue));
}

TEST_F(EtykietaLinku, KopiujWkladaPodpisDoSchowka) {
    TUrlLabel l;
    l.setText(QStringLiteral("http://serwis.example/pomoc"));
    // The URL differs from the caption, so the clipboard shows which of the two was copied.
    l.setURL(QStringLiteral("inny"));
    l.menu()->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://serwis.example/pomoc"));
}

TEST(EtykietaLinkCele, CoPulpitZrobiZCelem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile program(dir.filePath(QStringLiteral("narzedzie")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    // The file gets the owner's execute permission, which raport.pdf is never given. The table
    // expects Program for this one and Dokument for the other.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile dokument(dir.filePath(QStringLiteral("raport.pdf")));
    ASSERT_TRUE(dokument.open(QIODevice::WriteOnly));
    dokument.close();

    using R = EtykietaLink::RodzajCelu;
    const struct {
        QString cel, katalog;
        R rodzaj;
    } przypadki[] = {
        {QStringLiteral("Wykonaj"), QString(), R::Brak},
        {QStringLiteral(""), QString(), R::Brak},
        {QStringLiteral("   "), QString(), R::Brak},
        {QStringLiteral("https://example.org/a?b=1"), QString(), R::Adres},
        {QStringLiteral("mailto:serwis@example.org"), QString(), R::Adres},
        {QStringLiteral("www.example.org"), QString(), R::Adres},
        {dir.filePath(QStringLiteral("narzedzie")), QString(), R::Program},
        {QStringLiteral("narzedzie"), dir.path(), R::Program},  // looked up in the working folder
        {QStringLiteral("raport.pdf"), dir.path(), R::Dokument},
        {dir.path(), QString(), R::Dokument},
        {QStringLiteral("brak.pdf"), dir.path(), R::Brak},
    };
    for (const auto& p : przypadki) EXPECT_EQ(EtykietaLink::rodzajCelu(p.cel, p.katalog), p.rodzaj) << p.cel;

    // Without the hook an action word is handed to nobody and fails quietly.
    EtykietaLink::otworz(QStringLiteral("Wykonaj"), QString(), QString());
}
