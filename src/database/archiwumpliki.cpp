/*
 * Carries one archive between the _arch tables and a set of five files made of fixed-size
 * little-endian records. On export each row is checked, laid out by Zapis at fixed offsets and
 * written; on import CzytnikRekordow hands over one record at a time and Odczyt takes the fields
 * from the same offsets, so a change of layout has to be made on both sides. Readings shrink to
 * 16-bit codes and alarm states to one byte, which is why the export can skip rows or replace
 * values and counts them in WynikEksportu. Import runs in one transaction, export through
 * temporary files.
 */
#include "archiwumpliki.h"

#include "archiwum.h"
#include "folderprogramu.h"
#include "polaczeniebazy.h"
#include "zegar.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace PlikiArchiwum {
namespace {
// The index means the same throughout: 0 period, 1 sensors, 2 alarms, 3 readings, 4 areas. The
// sizes below, plikZestawu and the file arrays of export and import rely on this order.
const char* const rozszerzenia[5] = {".qva", ".qvc", ".qvw", ".qvo", ".qvb"};
const int rozmiary[5] = {RozmiarOkresu, RozmiarCzujnika, RozmiarAlarmu, RozmiarOdczytu, RozmiarObszaru};

// Integer division rounded half to even.
qint64 dzielDoParzystej(qint64 licznik, qint64 mianownik) {
    qint64 q = licznik / mianownik;
    qint64 r = licznik % mianownik;
    // C++ division cuts towards zero, so a negative remainder is turned into a positive one with
    // the next lower quotient: -25 / 10 gives -2 and -5, which becomes -3 and 5.
    if (r < 0) {
        --q;
        r += mianownik;
    }
    // An exact half goes to the even neighbour: 25 / 10 has quotient 2 and stays 2, 35 / 10 goes
    // from 3 to 4, and the -3 with remainder 5 from above goes to -2.
    if (2 * r > mianownik || (2 * r == mianownik && (q & 1))) ++q;
    return q;
}

// Builds one record in a buffer that starts as zero bytes, so padding, unused text space and text
// terminators need no writing. Positions are byte offsets, and callers must keep a field's end
// within the record size given to the constructor.
class Zapis {
public:
    explicit Zapis(int rozmiar) : b_(rozmiar, '\0') {}
    template <typename T>
    void le(int poz, T x) {
        qToLittleEndian(x, b_.data() + poz);
    }
    // A null time is written as 0.0 days.
    void dni(int poz, const QVariant& czas) {
        const double d = czas.isNull() ? 0.0 : CzasDni::naDni(czas.toDateTime());
        le<double>(poz, d);
    }
    // The limit counts UTF-16 units of two bytes each. A text that fills its field has no
    // terminating zero inside it, so the reader must stop at the field's length as well.
    void tekst(int poz, const QString& t, int jednostek) {
        const QString s = t.left(jednostek);
        for (int i = 0; i < s.size(); ++i) le<quint16>(poz + 2 * i, s[i].unicode());
    }
    const QByteArray& bajty() const { return b_; }

private:
    QByteArray b_;
};

// Reads fields from a record it does not own: it keeps a reference, so the byte array must outlive
// it, and refilling the array changes what it returns. The import therefore makes a new one after
// reading each record.
class Odczyt {
public:
    explicit Odczyt(const QByteArray& b) : b_(b) {}
    template <typename T>
    T le(int poz) const {
        return qFromLittleEndian<T>(b_.constData() + poz);
    }
    QDateTime czas(int poz) const { return CzasDni::zDni(le<double>(poz)); }
    QString tekst(int poz, int jednostek) const {
        QString s;
        for (int i = 0; i < jednostek; ++i) {
            const quint16 u = le<quint16>(poz + 2 * i);
            if (u == 0) break;
            s += QChar(u);
        }
        return s;
    }

private:
    const QByteArray& b_;
};

// One file of the set opened for reading, record by record.
class CzytnikRekordow {
public:
    CzytnikRekordow(const QString& sciezka, int rozmiar) : f_(sciezka), rozmiar_(rozmiar) {}
    bool otworz() { return f_.open(QIODevice::ReadOnly); }
    // Rounded down to whole records and used for progress; the loops end by nastepny, not by this
    // number.
    int ile() const { return static_cast<int>(f_.size() / rozmiar_); }
    // False at the end; a partial last record throws.
    bool nastepny(QByteArray& rek) {
        rek = f_.read(rozmiar_);
        if (rek.isEmpty()) return false;
        if (rek.size() != rozmiar_) throw std::runtime_error("partial record");
        return true;
    }

private:
    QFile f_;
    int rozmiar_;
};

// Sensor and controller numbers take two unsigned bytes in the files. Without this test 65536
// would be cut to 0 and 65537 to 1, putting the row under another number. Null passes as 0, which
// is also what toInt() then writes.
bool miesciSieNumer(const QVariant& v) {
    const qint64 n = v.isNull() ? 0 : v.toLongLong();
    return n >= 0 && n <= 65535;
}

QString plikZestawu(const QString& bazowa, int i) { return FolderProgramu::plik(bazowa + QLatin1String(rozszerzenia[i])); }
}  // namespace

// Turns a reading into a 16-bit code, with tenths as the usual scale and hundreds for values of
// -100000 and below. 21.37 becomes 2137 hundredths, then code 214, read back as 21.4; -300000
// becomes -30000000 hundredths, then code -3000, read back as -300000. Rounding starts from whole
// hundredths, so 21.25 is an exact half and gives 212.
int16_t KodWartosci(double wartosc, bool* poza) {
    if (poza) *poza = false;
    const qint64 setne = std::llround(wartosc * 100);
    const qint64 kod = setne > -10000000 ? dzielDoParzystej(setne, 10) : dzielDoParzystej(setne, 10000);
    // In tenths the highest value that fits is 3276.7; 3277 would need 32770 and is stored as the
    // no-value code, with poza set so that the export can count it.
    if (kod < -32768 || kod > 32767) {
        if (poza) *poza = true;
        return KodBrakuWartosci;
    }
    return static_cast<int16_t>(kod);
}

// Reverses KodWartosci using the code alone to pick the scale: 214 gives 21.4 and -3000 gives
// -300000. Digits lost in rounding do not come back.
double WartoscKodu(int16_t kod) { return kod > -1000 ? kod / 10.0 : kod * 100.0; }

// Packs four states into one byte: temp in bits 0 and 1, wilgotnosc in bits 2 and 3, drzwi in bit
// 4, transmisja in bits 5 to 7. The states 2, 1, 1 and 3 give 2 + 4 + 16 + 96 = 118. A state
// outside its range returns false and leaves bajt alone.
bool BajtStanu(int temp, int wilgotnosc, int drzwi, int transmisja, uint8_t& bajt) {
    if (temp < 0 || temp > 2 || wilgotnosc < 0 || wilgotnosc > 2 || drzwi < 0 || drzwi > 1 || transmisja < -1 ||
        transmisja > 6)
        return false;
    // transmisja & 7 turns -1 into 7; the range test stops at 6 so that 7 stays free for it.
    bajt = static_cast<uint8_t>(((transmisja & 7) << 5) | (temp == 1 ? 1 : temp == 2 ? 2 : 0) |
                                (wilgotnosc == 1 ? 4 : wilgotnosc == 2 ? 8 : 0) | (drzwi == 1 ? 16 : 0));
    return true;
}

// Takes apart the byte of BajtStanu: 118 gives 2, 1, 1 and 3 again, and a 7 in the top bits
// becomes -1. If both bits of a pair are set, which BajtStanu does not produce, the lower one wins
// and the state is 1.
void StanyZBajtu(uint8_t bajt, int& temp, int& wilgotnosc, int& drzwi, int& transmisja) {
    temp = (bajt & 1) ? 1 : (bajt & 2) ? 2 : 0;
    wilgotnosc = (bajt & 4) ? 1 : (bajt & 8) ? 2 : 0;
    drzwi = (bajt & 16) ? 1 : 0;
    transmisja = bajt >> 5;
    if (transmisja == 7) transmisja = -1;
}

// Counts of zero are left out. The last count is of values, not rows: one reading can add two to
// it, for temperature and humidity.
QString WynikEksportu::opis() const {
    QString t = QStringLiteral("Eksport zakończony");
    const std::pair<int, const char*> liczby[] = {
        {pominieteCzujniki, "Pominięte czujniki: %1"},
        {pominieteAlarmy, "Pominięte alarmy: %1"},
        {pominieteOdczyty, "Pominięte odczyty: %1"},
        {pominieteObszary, "Pominięte obszary alarmowe: %1"},
        {wartosciPoza, "Wartości poza zakresem zapisane jako brak odczytu: %1"},
    };
    for (const auto& [n, tekst] : liczby)
        if (n > 0) t += QStringLiteral("\r\n") + QString::fromUtf8(tekst).arg(n);
    return t;
}

QString NazwaBazowa(const QString& wybranyPlik) {
    QString p = wybranyPlik;
    // Cutting four characters suits the extensions of the set, a dot and three letters. A name
    // without an extension first gets one, so "kopia" and "kopia.qvc" both give "kopia".
    if (QFileInfo(p).suffix().isEmpty()) p += QStringLiteral(".qva");
    return p.left(p.size() - 4);
}

// Exports archive nr. Rows that the file format cannot hold are skipped and counted, and the
// export goes on; a failure of the database or a file ends it, with the message in blad and ok
// false.
WynikEksportu EksportujArchiwum(PolaczenieBazy& baza, int nr, const QString& bazowa, const Postep& postep) {
    WynikEksportu w;
    const auto raport = [&](const QString& etap, int poz, int maks) {
        if (postep) postep(etap, poz, maks);
    };
    // The set is streamed into temporaries beside its files (it may be far larger than memory should
    // hold) and they replace the files only once all five are whole: a failed export keeps an earlier
    // set under the same name as it was.
    std::array<std::unique_ptr<QFile>, 5> pliki;
    std::array<QString, 5> docelowe;
    TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
    try {
        for (int i = 0; i < 5; ++i) {
            docelowe[i] = plikZestawu(bazowa, i);
            const QFileInfo info(docelowe[i]);
            // The temporary lies in the target's own folder, since rename() works only within one
            // file system. For "kopia.qva" it is ".kopia.qva.tmp"; Truncate clears what an
            // interrupted run may have left there.
            pliki[i] = std::make_unique<QFile>(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                               QStringLiteral(".tmp"));
            if (!pliki[i]->open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error("cannot create " + docelowe[i].toStdString() + ": " +
                                         pliki[i]->errorString().toStdString());
        }
        const auto zapisz = [&](int i, const QByteArray& b) {
            // A short write counts as a failure. QFile buffers its data, so a full disk may show
            // only at the flush below.
            if (pliki[i]->write(b) != b.size()) throw std::runtime_error("write failed");
        };
        const auto liczba = [&](const QString& sql) {
            ZapytanieBazy q(tr, sql);
            q.ustawParametr(QStringLiteral("n"), nr);
            q.otworz();
            return q.pole(0).toInt();
        };
        raport(QStringLiteral("Archiwum"), 0, 1);
        {
            ZapytanieBazy q(tr, QStringLiteral("select data_od, data_do from archiwum where id_archiwum = :n"));
            q.ustawParametr(QStringLiteral("n"), nr);
            q.otworz();
            // An unknown number ends here by exception, and the temporaries just created are
            // removed in the catch block.
            if (q.eof()) throw std::runtime_error("no such archive");
            Zapis r(RozmiarOkresu);
            r.dni(0, q.pole(0));
            r.dni(8, q.pole(1));
            zapisz(0, r.bajty());
        }
        {
            const int ile = liczba(QStringLiteral("select count(*) from czujniki_arch where id_archiwum = :n"));
            ZapytanieBazy q(tr, QStringLiteral("select * from czujniki_arch where id_archiwum = :n"));
            q.ustawParametr(QStringLiteral("n"), nr);
            int i = 0;
            for (q.otworz(); !q.eof(); q.nastepny()) {
                raport(QStringLiteral("Czujniki"), ++i, ile);
                // Checked before the casts below, which would silently cut a larger number. One
                // unfit number of the three drops the whole sensor.
                if (!miesciSieNumer(q.pole(QStringLiteral("NR_CZUJNIKA"))) ||
                    !miesciSieNumer(q.pole(QStringLiteral("NR_CENTRALKI"))) ||
                    !miesciSieNumer(q.pole(QStringLiteral("NR_W_CENTRALCE")))) {
                    ++w.pominieteCzujniki;
                    continue;
                }
                Zapis r(RozmiarCzujnika);
                r.le<quint16>(0, static_cast<quint16>(q.pole(QStringLiteral("NR_CZUJNIKA")).toInt()));
                // 50 units of two bytes fill 2 to 101, hence the next field at 102.
                r.tekst(2, q.pole(QStringLiteral("NAZWA")).toString(), 50);
                r.le<quint8>(102, static_cast<quint8>(q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt()));
                r.le<quint8>(103, static_cast<quint8>(q.pole(QStringLiteral("PODLDOCENTRLI")).toInt()));
                r.le<quint16>(104, static_cast<quint16>(q.pole(QStringLiteral("NR_CENTRALKI")).toInt()));
                r.le<quint16>(106, static_cast<quint16>(q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt()));
                // Written as stored, unit and flag together; the separate unit columns have no
                // field in the file.
                r.le<qint32>(108, q.pole(QStringLiteral("ALARM_T_AKTYWNY")).toInt());
                r.le<qint32>(112, q.pole(QStringLiteral("ALARM_H_AKTYWNY")).toInt());
                // Bytes 116 to 119 stay zero, which puts the four doubles on multiples of eight.
                r.le<double>(120, q.pole(QStringLiteral("ALARM_T_MIN")).toDouble());
                r.le<double>(128, q.pole(QStringLiteral("ALARM_T_MAX")).toDouble());
                r.le<double>(136, q.pole(QStringLiteral("ALARM_H_MIN")).toDouble());
                r.le<double>(144, q.pole(QStringLiteral("ALARM_H_MAX")).toDouble());
                zapisz(1, r.bajty());
            }
        }
        {
            const int ile = liczba(QStringLiteral("select count(*) from obszaryal_arch where id_archiwum = :n"));
            ZapytanieBazy q(tr, QStringLiteral("select * from obszaryal_arch where id_archiwum = :n"));
            q.ustawParametr(QStringLiteral("n"), nr);
            int i = 0;
            for (q.otworz(); !q.eof(); q.nastepny()) {
                raport(QStringLiteral("Obszary"), ++i, ile);
                if (!miesciSieNumer(q.pole(QStringLiteral("NR_CZUJNIKA")))) {
                    ++w.pominieteObszary;
                    continue;
                }
                Zapis r(RozmiarObszaru);
                r.le<quint16>(0, static_cast<quint16>(q.pole(QStringLiteral("NR_CZUJNIKA")).toInt()));
                r.dni(2, q.pole(QStringLiteral("CZAS_START")));
                r.dni(10, q.pole(QStringLiteral("CZAS_KONIEC")));
                // Follows the two-byte number and two eight-byte times, 2 + 8 + 8 = 18. Longer
                // descriptions are cut to 500 units.
                r.tekst(18, q.pole(QStringLiteral("OPIS")).toString(), 500);
                zapisz(4, r.bajty());
            }
        }
        {
            const int ile = liczba(QStringLiteral("select count(*) from alarmy_arch where id_archiwum = :n"));
            ZapytanieBazy q(tr, QStringLiteral("select * from alarmy_arch where id_archiwum = :n"));
            q.ustawParametr(QStringLiteral("n"), nr);
            int i = 0;
            for (q.otworz(); !q.eof(); q.nastepny()) {
                raport(QStringLiteral("Alarmy"), ++i, ile);
                uint8_t stan = 0;
                // BajtStanu both tests the states and fills stan, and it runs only when the number
                // fits; stan is used only after both have passed.
                if (!miesciSieNumer(q.pole(QStringLiteral("NR_CZUJNIKA"))) ||
                    !BajtStanu(q.pole(QStringLiteral("TEMP")).toInt(), q.pole(QStringLiteral("WILGOTNOSC")).toInt(),
                               q.pole(QStringLiteral("DRZWI")).toInt(), q.pole(QStringLiteral("TRANSMISJA")).toInt(),
                               stan)) {
                    ++w.pominieteAlarmy;
                    continue;
                }
                Zapis r(RozmiarAlarmu);
                r.le<quint16>(0, static_cast<quint16>(q.pole(QStringLiteral("NR_CZUJNIKA")).toInt()));
                r.dni(2, q.pole(QStringLiteral("CZAS_ALARMU")));
                r.le<quint8>(10, stan);
                zapisz(2, r.bajty());
            }
        }
        {
            const int ile = liczba(QStringLiteral("select count(*) from odczyty_arch where id_archiwum = :n"));
            ZapytanieBazy q(tr, QStringLiteral("select * from odczyty_arch where id_archiwum = :n"));
            q.ustawParametr(QStringLiteral("n"), nr);
            int i = 0;
            for (q.otworz(); !q.eof(); q.nastepny()) {
                ++i;
                // Reports each thousandth reading and the last, since a call for every row would
                // slow down the largest of the tables.
                if (i % 1000 == 0 || i == ile) raport(QStringLiteral("Odczyty"), i, ile);
                if (!miesciSieNumer(q.pole(QStringLiteral("NR_CZUJNIKA")))) {
                    ++w.pominieteOdczyty;
                    continue;
                }
                Zapis r(RozmiarOdczytu);
                r.le<quint16>(0, static_cast<quint16>(q.pole(QStringLiteral("NR_CZUJNIKA")).toInt()));
                r.dni(2, q.pole(QStringLiteral("CZAS_ODCZYTU")));
                for (int k = 0; k < 2; ++k) {
                    const QVariant v = q.pole(k == 0 ? QStringLiteral("TEMP") : QStringLiteral("WILGOTNOSC"));
                    bool poza = false;
                    // A null is written as code 0, so it comes back from an import as 0.0. poza
                    // stays false then and the value is not counted.
                    const int16_t kod = v.isNull() ? 0 : KodWartosci(v.toDouble(), &poza);
                    if (poza) ++w.wartosciPoza;
                    // k = 0 puts the temperature at offset 10, k = 1 the humidity at 12.
                    r.le<qint16>(10 + 2 * k, kod);
                }
                r.le<quint8>(14, static_cast<quint8>(q.pole(QStringLiteral("JEDN_TEMP")).toInt()));
                r.le<quint8>(15, static_cast<quint8>(q.pole(QStringLiteral("JEDN_WILG")).toInt()));
                zapisz(3, r.bajty());
            }
        }
        tr.commit();
        // flush() passes Qt's buffer to the system and fsync() has the system put it on the disk.
        // Both come before the renames, so that a power cut cannot leave a final name on a file
        // whose data was not yet written.
        for (auto& f : pliki)
            if (!f->flush() || ::fsync(f->handle()) != 0)
                throw std::runtime_error("cannot write " + f->fileName().toStdString() + ": " + std::strerror(errno));
        for (auto& f : pliki) {
            f->close();
            if (f->error() != QFileDevice::NoError)
                throw std::runtime_error("cannot write " + f->fileName().toStdString() + ": " +
                                         f->errorString().toStdString());
        }
        // Reached once all five temporaries are complete and closed. rename() replaces an existing
        // file in one step, so a reader sees either the old file or the new one, not a
        // half-written one.
        for (int i = 0; i < 5; ++i)
            if (::rename(QFile::encodeName(pliki[i]->fileName()).constData(), QFile::encodeName(docelowe[i]).constData()) != 0)
                throw std::runtime_error("cannot replace " + docelowe[i].toStdString() + ": " + std::strerror(errno));
        w.ok = true;
    } catch (const std::exception& e) {
        tr.wycofajPoBledzie();
        const auto* b = dynamic_cast<const BladBazy*>(&e);
        w.blad = b ? b->komunikat() : QString::fromLocal8Bit(e.what());
        // An incomplete set is not left for an import to take; an earlier set stays as it was.
        for (auto& f : pliki)
            if (f) {
                // Entries not reached when an open failed are still null, hence the test before
                // this.
                f->close();
                f->remove();
            }
        w.ok = false;
    }
    return w;
}

// Reads a set into a new archive. The files are opened before the database is touched, and nr is
// set on success only. A period already archived returns JuzJest with nothing written and no
// message.
WynikImportu ImportujArchiwum(PolaczenieBazy& baza, const QString& bazowa, const Postep& postep, int* nr,
                              QString* blad) {
    const auto raport = [&](const QString& etap, int poz, int maks) {
        if (postep) postep(etap, poz, maks);
    };
    std::array<std::unique_ptr<CzytnikRekordow>, 5> pliki;
    for (int i = 0; i < 5; ++i) {
        pliki[i] = std::make_unique<CzytnikRekordow>(plikZestawu(bazowa, i), rozmiary[i]);
        // The area file may be missing: an archive without areas.
        if (pliki[i]->otworz()) continue;
        if (i == 4) {
            // The null pointer later makes the import pass over the areas.
            pliki[i].reset();
            continue;
        }
        if (blad) *blad = QStringLiteral("missing ") + QLatin1String(rozszerzenia[i]);
        return WynikImportu::Blad;
    }
    TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Edycja);
    try {
        QByteArray rek;
        if (!pliki[0]->nastepny(rek)) throw std::runtime_error("empty period file");
        // Only the first record of the period file is used: the start at 0 and the end at 8.
        const QDateTime od = Odczyt(rek).czas(0), do_ = Odczyt(rek).czas(8);
        Tdmarchiwum archiwum(baza);
        // The check runs in a transaction of its own inside JestJuzArchiwum, before tr is started,
        // so returning here leaves nothing to roll back.
        if (archiwum.JestJuzArchiwum(od, do_)) return WynikImportu::JuzJest;
        raport(QStringLiteral("Import"), 0, 100);
        tr.start();
        int n = 0;
        {
            // The files carry no archive number; the import gets the next free one of this
            // database.
            ZapytanieBazy q(tr, QStringLiteral("select coalesce(max(id_archiwum), 0) + 1 from archiwum"));
            q.otworz();
            n = q.pole(0).toInt();
        }
        {
            ZapytanieBazy q(tr, QStringLiteral("insert into archiwum (id_archiwum, data_od, data_do) values (:n, :od, :do)"));
            q.ustawParametr(QStringLiteral("n"), n);
            q.ustawParametr(QStringLiteral("od"), od);
            q.ustawParametr(QStringLiteral("do"), do_);
            q.wykonaj();
        }
        // Share of the records in percent, 1 of 3 giving 33; an ile of 0 gives 100 and avoids a
        // division by zero.
        const auto procent = [](int i, int ile) { return ile > 0 ? static_cast<int>(std::lround(i * 100.0 / ile)) : 100; };
        {
            ZapytanieBazy q(tr, QStringLiteral(
                                    "insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa, typ_czujnika, podldocentrli, "
                                    "nr_centralki, nr_w_centralce, alarm_t_aktywny, alarm_h_aktywny, alarm_t_min, "
                                    "alarm_t_max, alarm_h_min, alarm_h_max, jedn_temp, jedn_wilg) values (:n, :nr, :nazwa, "
                                    ":typ, :podl, :centr, :wcentr, :at, :ah, :tmin, :tmax, :hmin, :hmax, :jt, :jh)"));
            const int ile = pliki[1]->ile();
            for (int i = 1; pliki[1]->nastepny(rek); ++i) {
                const Odczyt r(rek);
                // The lowest bit is the alarm flag and the rest the unit: 3 gives flag 1 and, by
                // the shift below, unit 1.
                const qint32 at = r.le<qint32>(108), ah = r.le<qint32>(112);
                q.ustawParametr(QStringLiteral("n"), n);
                q.ustawParametr(QStringLiteral("nr"), r.le<quint16>(0));
                q.ustawParametr(QStringLiteral("nazwa"), r.tekst(2, 50));
                q.ustawParametr(QStringLiteral("typ"), r.le<quint8>(102));
                q.ustawParametr(QStringLiteral("podl"), r.le<quint8>(103));
                q.ustawParametr(QStringLiteral("centr"), r.le<quint16>(104));
                q.ustawParametr(QStringLiteral("wcentr"), r.le<quint16>(106));
                q.ustawParametr(QStringLiteral("at"), at & 1);
                q.ustawParametr(QStringLiteral("ah"), ah & 1);
                q.ustawParametr(QStringLiteral("tmin"), r.le<double>(120));
                q.ustawParametr(QStringLiteral("tmax"), r.le<double>(128));
                q.ustawParametr(QStringLiteral("hmin"), r.le<double>(136));
                q.ustawParametr(QStringLiteral("hmax"), r.le<double>(144));
                q.ustawParametr(QStringLiteral("jt"), at >> 1);
                q.ustawParametr(QStringLiteral("jh"), ah >> 1);
                q.wykonaj();
                raport(QStringLiteral("Czujniki"), procent(i, ile), 100);
            }
        }
        if (pliki[4]) {
            ZapytanieBazy q(tr, QStringLiteral("insert into obszaryal_arch (id_archiwum, nr_czujnika, czas_start, "
                                               "czas_koniec, opis) values (:n, :nr, :od, :do, :opis)"));
            const int ile = pliki[4]->ile();
            bool dalej = true;
            for (int i = 1; pliki[4]->nastepny(rek); ++i) {
                if (!dalej) continue;  // the rest is still read: a partial record fails the import
                const Odczyt r(rek);
                q.ustawParametr(QStringLiteral("n"), n);
                q.ustawParametr(QStringLiteral("nr"), r.le<quint16>(0));
                q.ustawParametr(QStringLiteral("od"), r.czas(2));
                q.ustawParametr(QStringLiteral("do"), r.czas(10));
                // Looks at one unit more than the 500 the export fills; reading stops at the first
                // zero unit.
                q.ustawParametr(QStringLiteral("opis"), r.tekst(18, 501));
                try {
                    q.wykonaj();
                } catch (const BladBazy& b) {
                    // A rejected area ends the areas; the rest of the archive goes on.
                    if (b.utrataPolaczenia()) throw;
                    dalej = false;
                }
                raport(QStringLiteral("Obszary"), procent(i, ile), 100);
            }
        }
        {
            ZapytanieBazy q(tr, QStringLiteral("insert into alarmy_arch (id_archiwum, nr_czujnika, czas_alarmu, temp, "
                                               "wilgotnosc, drzwi, transmisja) values (:n, :nr, :czas, :t, :w, :d, :tr)"));
            const int ile = pliki[2]->ile();
            for (int i = 1; pliki[2]->nastepny(rek); ++i) {
                const Odczyt r(rek);
                int t = 0, wi = 0, d = 0, trn = 0;
                StanyZBajtu(r.le<quint8>(10), t, wi, d, trn);
                q.ustawParametr(QStringLiteral("n"), n);
                q.ustawParametr(QStringLiteral("nr"), r.le<quint16>(0));
                q.ustawParametr(QStringLiteral("czas"), r.czas(2));
                q.ustawParametr(QStringLiteral("t"), t);
                q.ustawParametr(QStringLiteral("w"), wi);
                q.ustawParametr(QStringLiteral("d"), d);
                q.ustawParametr(QStringLiteral("tr"), trn);
                q.wykonaj();
                raport(QStringLiteral("Alarmy"), procent(i, ile), 100);
            }
        }
        {
            ZapytanieBazy q(tr, QStringLiteral("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp, "
                                               "wilgotnosc, jedn_temp, jedn_wilg) values (:n, :nr, :czas, :t, :w, :jt, :jw)"));
            const int ile = pliki[3]->ile();
            for (int i = 1; pliki[3]->nastepny(rek); ++i) {
                const Odczyt r(rek);
                q.ustawParametr(QStringLiteral("n"), n);
                q.ustawParametr(QStringLiteral("nr"), r.le<quint16>(0));
                q.ustawParametr(QStringLiteral("czas"), r.czas(2));
                // The value comes back at the precision of its code: a reading of 21.37 that was
                // exported returns as 21.4.
                q.ustawParametr(QStringLiteral("t"), WartoscKodu(r.le<qint16>(10)));
                q.ustawParametr(QStringLiteral("w"), WartoscKodu(r.le<qint16>(12)));
                q.ustawParametr(QStringLiteral("jt"), r.le<quint8>(14));
                q.ustawParametr(QStringLiteral("jw"), r.le<quint8>(15));
                q.wykonaj();
                if (i % 1000 == 0 || i == ile) raport(QStringLiteral("Odczyty"), procent(i, ile), 100);
            }
        }
        tr.commit();
        // Set after the commit, so the caller gets the number of an archive that really exists.
        if (nr) *nr = n;
        return WynikImportu::Zaimportowano;
    } catch (const std::exception& e) {
        // Takes back the archiwum row along with the copied rows, so no partial archive remains
        // and the same files can be imported again.
        tr.wycofajPoBledzie();
        if (blad) {
            const auto* b = dynamic_cast<const BladBazy*>(&e);
            *blad = b ? b->komunikat() : QString::fromLocal8Bit(e.what());
        }
        return WynikImportu::Blad;
    }
}
}  // namespace PlikiArchiwum
