/*
 * Shows three dates about one sensor's recordings and refreshes them from the database when the
 * window is shown and then on a timer. PokazPosteprejestracji reads the sensor's row, turns away
 * types without this window and works out the page key; PokazOknoPostepu then builds the caption
 * and runs the dialog. UzupelnijDane does the reading with two different keys: nrWCentr selects
 * pages in STRONY, while nr_czujnika selects rows in ODCZYTY and CZUJNIKI. Mixing them up would
 * show another sensor's dates.
 */
#include "fposteprejestracji.h"

#include "kluczstron.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "pomoc.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString BrakDanych = QStringLiteral("Brak danych");

QString TekstDaty(const QDateTime& c) {
    // An invalid date stands for "nothing stored" throughout, so callers need no check of their
    // own.
    if (!c.isValid()) return BrakDanych;
    const QLocale l;
    return l.toString(c.date(), QLocale::ShortFormat) + QLatin1Char(' ') + l.toString(c.time(), QStringLiteral("hh:mm:ss"));
}

// A database NULL becomes an invalid QDateTime, which TekstDaty shows as "Brak danych".
QDateTime Czas(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }
}  // namespace

bool TypZPostepemRejestracji(int typ) {
    for (int t : {5, 6, 7, 12, 13, 14, 18, 19, 21, 23, 28, 30, 31})
        if (t == typ) return true;
    return false;
}

// baza is kept as a reference and used at each refresh, so it must outlive the window.
TFPostepRejestracje::TFPostepRejestracje(PolaczenieBazy& baza, int nr, qint64 klucz, int ty, QWidget* rodzic)
    : QDialog(rodzic), nr_czujnika(nr), nrWCentr(klucz), typ(ty), baza_(baza) {
    setWindowTitle(QStringLiteral("Postęp ściągania rejestracji"));
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* uklad = new QVBoxLayout(this);
    const auto etykieta = [&](const QString& tekst, bool zawijana) {
        auto* l = new QLabel(tekst, this);
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(zawijana);
        uklad->addWidget(l);
        return l;
    };
    Label1 = etykieta(QStringLiteral("W centralce są rejestracje z czujnika do daty:"), true);
    Label2 = etykieta(QString(), false);
    Label3 = etykieta(QStringLiteral("Sundrel uzupełnił rejestracje od daty:"), true);
    Label4 = etykieta(QString(), false);
    Label5 = etykieta(QStringLiteral("do daty:"), false);
    Label6 = etykieta(QString(), false);
    BitBtn1 = new QPushButton(QStringLiteral("Zamknij"), this);
    uklad->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // F1: the window's help topic, or the box naming the missing file.
    Action1 = new QAction(QStringLiteral("Pomoc"), this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::Key_F1));
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, [] { PokazPomoc(QStringLiteral("posteprejestracji.html")); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TFPostepRejestracje::Timer1Timer);
    Timer1->start();
}

void TFPostepRejestracje::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    UzupelnijDane();
}

void TFPostepRejestracje::Timer1Timer() {
    // Stopped during the queries, so the next 5 seconds count from the end of a refresh and a slow
    // one is not followed at once by another.
    Timer1->stop();
    UzupelnijDane();
    Timer1->start();
}

// A BladBazy ends the refresh quietly: labels not yet reached keep their earlier text, and because
// the exception does not leave this method, Timer1Timer restarts the timer and the next tick tries
// again.
void TFPostepRejestracje::UzupelnijDane() {
    try {
        // Read committed: every query sees what the polling thread has committed by then.
        ZapytanieBazy q(baza_.przegladanie(), QStringLiteral("select CZAS_DO, DATA_KONCA_FLASH from STRONY where NR_CZUJNIKA = :nr "
                                           "and NR_STRONY = -1"));
        q.ustawParametr(QStringLiteral("nr"), nrWCentr);
        q.otworz();
        // Without the row numbered -1 the device's end date is unknown, and the other two dates
        // are not looked up either.
        if (q.eof()) {
            Label2->setText(BrakDanych);
            Label4->setText(BrakDanych);
            Label6->setText(BrakDanych);
            return;
        }
        const QDateTime D = Czas(q.pole(QStringLiteral("CZAS_DO")));
        // Types with controller pages take the device's end date from CZAS_DO, the others from
        // DATA_KONCA_FLASH. D is kept for the last label, whichever is shown here.
        Label2->setText(TekstDaty(TypStronCentralki(typ) ? D : Czas(q.pole(QStringLiteral("DATA_KONCA_FLASH")))));
        q.zamknij();

        q.ustawSql(QStringLiteral("select min(CZAS_ODCZYTU) as CZAS from ODCZYTY where NR_CZUJNIKA = :nr"));
        q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        q.otworz();
        // min() over no rows still returns one row holding NULL, so it is Czas, not eof, that
        // catches a sensor without readings.
        const QDateTime F = q.eof() ? QDateTime() : Czas(q.pole(QStringLiteral("CZAS")));
        q.zamknij();
        // The end of the last downloaded page in order of its start.
        q.ustawSql(QStringLiteral("select first 1 CZAS_DO from STRONY where NR_CZUJNIKA = :nr and "
                                  "CZAS_OD > '1990-01-01' and NR_STRONY >= 0 order by CZAS_OD desc"));
        q.ustawParametr(QStringLiteral("nr"), nrWCentr);
        q.otworz();
        const QDateTime L = q.eof() ? QDateTime() : Czas(q.pole(QStringLiteral("CZAS_DO")));
        q.zamknij();
        Label4->setText(TekstDaty(F));

        q.ustawSql(QStringLiteral("select AKTUALNA_STRONA, NR_STRONY from CZUJNIKI where NR_CZUJNIKA = :nr"));
        q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        q.otworz();
        // Equal page numbers mean that the download has caught up with the device.
        const bool wszystko =
            !q.eof() && q.pole(QStringLiteral("AKTUALNA_STRONA")).toInt() == q.pole(QStringLiteral("NR_STRONY")).toInt();
        q.zamknij();
        // When caught up, the device's own end date is shown unless a downloaded page ends later.
        // With L at 10:00 and D at 12:00 this gives 12:00 for page numbers 40 and 40, but 10:00
        // for 40 and 38.
        Label6->setText(TekstDaty(wszystko && D.isValid() && (!L.isValid() || D >= L) ? D : L));
    } catch (const BladBazy&) {
    }
}

void PokazOknoPostepu(PolaczenieBazy& baza, int nr_czujnika, qint64 nrWCentr, int typ) {
    TFPostepRejestracje okno(baza, nr_czujnika, nrWCentr, typ);
    // The remainder drops the controller's part of the key and leaves the sensor's position; a key
    // below the multiplier stays as it is.
    const qint64 numer = TypStronCentralki(typ) ? nrWCentr : nrWCentr % MnoznikKluczaStron;
    okno.setWindowTitle(okno.windowTitle() + QStringLiteral(" Czujnik ") + QString::number(numer));
    WykonajModalnie(okno);
}

// Opens nothing, and shows no message, when the sensor has no row, the query fails or the type is
// not in the list. The query lives only inside the try block, so it is gone before the modal
// window starts its own.
void PokazPosteprejestracji(PolaczenieBazy& baza, int nr_czujnika) {
    int typ = 0, centralka = 0, wCentr = 0;
    try {
        ZapytanieBazy q(baza.przegladanie(), QStringLiteral("select TYP_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE from "
                                                            "CZUJNIKI where NR_CZUJNIKA = :nr"));
        q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        q.otworz();
        if (q.eof()) return;
        typ = q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
        centralka = q.pole(QStringLiteral("NR_CENTRALKI")).toInt();
        wCentr = q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt();
    } catch (const BladBazy&) {
        return;
    }
    if (!TypZPostepemRejestracji(typ)) return;
    PokazOknoPostepu(baza, nr_czujnika, KluczStron(typ, centralka, wCentr), typ);
}
