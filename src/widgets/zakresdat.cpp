#include "zakresdat.h"

#include "komunikaty.h"
#include "zegar.h"

#include <QCalendarWidget>
#include <QSignalBlocker>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ZakresDat {
QDate zerowaData() { return QDate(1899, 12, 30); }

bool maPola(const QDateTime& chwila) { return chwila.date().isValid() && chwila.time().isValid(); }

QDateTime doMinuty(const QDateTime& chwila) {
    // Judged by its fields: a time inside the hour the clock skips is held invalid, yet it is a stored
    // time like any other and keeps its fields.
    if (!maPola(chwila)) return chwila;
    const QTime t = chwila.time();
    return QDateTime(chwila.date(), QTime(t.hour(), t.minute()), chwila.timeSpec());
}

QDateTime polacz(const QDate& data, const QTime& czas) {
    const QTime t = czas.isValid() ? czas : QTime(0, 0);
    return QDateTime(data, QTime(t.hour(), t.minute()));
}

bool poprawny(const QDate& data1, const QTime& czas1, const QDate& data2, const QTime& czas2) {
    const QDate zero = zerowaData();
    if (!data1.isValid() || !data2.isValid() || data1 == zero || data2 == zero) return false;
    // Compared as the fields read, to the minute: a time the clock skips or repeats is no exception.
    const auto minuty = [](const QDate& d, const QTime& c) {
        const QTime t = c.isValid() ? c : QTime(0, 0);
        return d.toJulianDay() * 1440 + t.hour() * 60 + t.minute();
    };
    return minuty(data2, czas2) >= minuty(data1, czas1);
}
}  // namespace ZakresDat

namespace {
// A date field whose lowest date, the zero date, shows empty. A date is typed in the field's form
// (day, month, year, the dots optional), also over an empty field or a field whose whole text is
// selected: typing then starts from today's date at the day; a dot after a day or month typed whole
// is taken as its end, not as a step over the next part. The calendar of an empty field opens at
// today, selected.
class PoleDaty : public QDateEdit {
public:
    explicit PoleDaty(QWidget* rodzic) : QDateEdit(rodzic) {
        setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        setCalendarPopup(true);
        setMinimumDate(ZakresDat::zerowaData());
        setSpecialValueText(QStringLiteral(" "));
        calendarWidget()->installEventFilter(this);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString t = e->text();
        const bool cyfra = t.size() == 1 && t[0].isDigit();
        const bool kropka = t == QLatin1String(".");
        const bool pusta = date() == ZakresDat::zerowaData();
        const bool calosc = lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
        if (cyfra && (pusta || calosc)) {
            if (pusta) setDate(Zegar::teraz().date());
            setSelectedSection(QDateTimeEdit::DaySection);
            wpisane_.clear();
            wpisywanie_ = true;
        } else if (!cyfra && !kropka) {
            wpisywanie_ = false;
        }
        if (wpisywanie_) wpisane_ += t;
        if (kropka && poPrzejsciu_) {
            // The part just typed whole has moved the field on to the next one already.
            poPrzejsciu_ = false;
            e->accept();
            return;
        }
        const QDateTimeEdit::Section przed = currentSection();
        QDateEdit::keyPressEvent(e);
        poPrzejsciu_ = cyfra && currentSection() != przed;
        if (!wpisywanie_) return;
        // A whole date typed is taken as typed: the field corrects a day its month lacks while the
        // month or year is still being typed (31 in a 30-day month, 29 February of a common year).
        const QDate wpisana = zWpisanego(wpisane_);
        if (!wpisana.isValid()) return;
        wpisywanie_ = false;
        if (wpisana != date() && wpisana >= minimumDate()) setDate(wpisana);
    }

    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override {
        if (obiekt == calendarWidget() && zdarzenie->type() == QEvent::Show && date() == ZakresDat::zerowaData()) {
            // Today selected, so that the keys move from it; quietly, as the field stays empty until
            // a date is chosen.
            const QDate dzis = Zegar::teraz().date();
            const QSignalBlocker cicho(calendarWidget());
            calendarWidget()->setSelectedDate(dzis);
            calendarWidget()->setCurrentPage(dzis.year(), dzis.month());
        }
        return QDateEdit::eventFilter(obiekt, zdarzenie);
    }

private:
    static QDate zWpisanego(const QString& tekst) {
        static const QRegularExpression wzor(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$|^(\\d{2})(\\d{2})(\\d{4})$"));
        const QRegularExpressionMatch m = wzor.match(tekst);
        if (!m.hasMatch()) return {};
        const int p = m.captured(1).isEmpty() ? 4 : 1;
        return QDate(m.captured(p + 2).toInt(), m.captured(p + 1).toInt(), m.captured(p).toInt());
    }

    QString wpisane_;
    bool wpisywanie_ = false;
    bool poPrzejsciu_ = false;
};

QDateEdit* nowaData(QWidget* rodzic) { return new PoleDaty(rodzic); }

QTimeEdit* nowyCzas(QWidget* rodzic) {
    auto* e = new QTimeEdit(rodzic);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}
}  // namespace

TFWybor::TFWybor(QWidget* rodzic) : QDialog(rodzic) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Wybór zakresu"));

    GroupBox1 = new QGroupBox(QStringLiteral(" Zakres dat do analizy "), this);
    Label1 = new QLabel(QStringLiteral("Od:"), GroupBox1);
    Label2 = new QLabel(QStringLiteral("Do:"), GroupBox1);
    DateEdit1 = nowaData(GroupBox1);
    DateTimePicker1 = nowyCzas(GroupBox1);
    DateEdit2 = nowaData(GroupBox1);
    DateTimePicker2 = nowyCzas(GroupBox1);
    auto* siatka = new QGridLayout(GroupBox1);
    siatka->addWidget(Label1, 0, 0);
    siatka->addWidget(DateEdit1, 0, 1);
    siatka->addWidget(DateTimePicker1, 0, 2);
    siatka->addWidget(Label2, 1, 0);
    siatka->addWidget(DateEdit2, 1, 1);
    siatka->addWidget(DateTimePicker2, 1, 2);

    Button3 = new QPushButton(QStringLiteral("OK"), this);
    Button3->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setAutoDefault(false);
    Button1->hide();
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button3);
    przyciski->addWidget(Button2);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBox1);
    uklad->addLayout(przyciski);
    uklad->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button3, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFWybor::UstawZakres(const QDateTime& od, const QDateTime& do_) {
    const QDateTime zero(ZakresDat::zerowaData(), QTime(0, 0));
    const QDateTime a = ZakresDat::maPola(od) ? ZakresDat::doMinuty(od) : zero;
    const QDateTime b = ZakresDat::maPola(do_) ? ZakresDat::doMinuty(do_) : zero;
    DateEdit1->setDate(a.date());
    DateTimePicker1->setTime(a.time());
    DateEdit2->setDate(b.date());
    DateTimePicker2->setTime(b.time());
}

QDateTime TFWybor::Od() const { return ZakresDat::polacz(DateEdit1->date(), DateTimePicker1->time()); }

QDateTime TFWybor::Do() const { return ZakresDat::polacz(DateEdit2->date(), DateTimePicker2->time()); }

void TFWybor::Button1Click() {
    if (ZakresDat::poprawny(DateEdit1->date(), DateTimePicker1->time(), DateEdit2->date(), DateTimePicker2->time()))
        Button1->click();
    else
        PokazWiadomosc(QStringLiteral("Błędny zakres dat"));
}

bool PokazWyborZakresu(QDateTime& od, QDateTime& do_, const QString& tytul) {
    TFWybor okno;
    okno.setWindowTitle(tytul);
    do_ = Zegar::teraz();
    od = ZakresDat::doMinuty(od);
    do_ = ZakresDat::doMinuty(do_);
    okno.UstawZakres(od, do_);
    okno.adjustSize();
    WysrodkujNaEkranie(okno);
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    od = okno.Od();
    do_ = okno.Do();
    return true;
}
