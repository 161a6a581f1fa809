#pragma once
// The readings of one sensor that the chart window has read, kept in memory over one unbroken span of
// time, so that a zoom, an undo zoom or a page step takes them from memory instead of reading the
// period once more. The database is asked only for what the memory lacks: the time before the span,
// everything after the newest row read (polling goes on while the window is open and stores its
// readings after that one), and the held time in which readings were stored, changed or deleted
// since they were read (a recorder's memory downloaded meanwhile, an import, another workstation;
// the window learns of them from the log of changed readings, zmianyodczytow.h). So the points and
// statistics of a period are those a fresh load would give.
//
// Held per reading: the first channel (a reading whose temperature is valid or empty; empty as NaN),
// the second channel (valid humidity only), each with its summary for statistics and thinning
// (SeriaOdczytow), and the times of stored humidity 200 (not drawn, but they widen the humidity axis).
// A year of 1-minute readings with both channels takes about 20 MB.

#include "obliczeniawykresu.h"
#include "seriaodczytow.h"

#include <QVector>
#include <optional>

class PamiecOdczytow {
public:
    // Rows of one read, in time order (what a fetch adds row by row).
    struct Porcja {
        QVector<Wykresy::Punkt> temp, wilg;
        QVector<qint64> wilg200;
        // The newest row read, also one with nothing to hold (a sentinel temperature, no humidity).
        std::optional<qint64> ostatni;
        // A row: wTemp for a first-channel reading (temp NaN when empty), wilg NaN when not valid.
        void dodaj(qint64 ms, bool wTemp, double temp, double wilg, bool jest200);
    };
    // A span still to be read: od..do_ in wall-clock milliseconds, each end included or not.
    struct Brak {
        qint64 od, do_;
        bool odWlacznie, doWlacznie;
        bool przed;  // before the span held (else after its newest row, or the first read)
        // Held time to be read again: its rows replace the readings held there.
        bool ponownie = false;
        bool operator==(const Brak&) const = default;
    };
    // The readings of a period: points t0..t1-1 of the first channel, w0..w1-1 of the second.
    struct Okres {
        const SeriaOdczytow& temp;
        qsizetype t0, t1;
        const SeriaOdczytow& wilg;
        qsizetype w0, w1;
        bool jest200;
    };

    // What has to be read so that od..do_ (both included) is held in full and as stored: the time
    // before the span held, the held time changed in that period, the time after the newest reading
    // held; in that order, each only when there is some.
    QVector<Brak> braki(qint64 od, qint64 do_) const;
    // Takes in the rows read for a span that braki gave (for the same period, in its order).
    void dodaj(const Brak& b, Porcja&& p);
    // Readings of od..do_ (both included) were stored, changed or deleted since they were read.
    void zmiana(qint64 od, qint64 do_);
    // Lets go of everything: the next period is read whole.
    void zapomnij();
    Okres okres(qint64 od, qint64 do_) const;
    // Lets go of the readings before od and after do_ (read again when a period needs them).
    void przytnij(qint64 od, qint64 do_);
    // Bytes taken by the readings held and their summaries.
    qsizetype bajty() const;

private:
    // Both ends included.
    struct Zakres {
        qint64 od, do_;
    };
    // The span held: every reading from od to the newest row read (do_; od - 1 when none was).
    std::optional<Zakres> zakres_;
    SeriaOdczytow temp_, wilg_;
    QVector<qint64> wilg200_;
    // Held time changed since it was read: sorted, apart from each other, inside zakres_.
    QVector<Zakres> nieaktualne_;
};
