#pragma once
// The readings of one sensor that the chart window has read, kept in memory over one unbroken span of
// time, so that a zoom, an undo zoom or a page step thins them again instead of reading the period
// once more. The database is asked only for what the span lacks: the time before it, and everything
// after the newest row read (polling goes on while the window is open and stores its readings after
// that one), so the points and statistics of a period are those a fresh load would give. Readings
// stored since into the time already read (a recorder's memory downloaded meanwhile) show at the
// next opening of the window.
//
// Held per reading: the first channel (a reading whose temperature is valid or empty; empty as NaN),
// the second channel (valid humidity only) and the times of stored humidity 200 (not drawn, but they
// widen the humidity axis). A year of 1-minute readings with both channels takes about 17 MB.

#include "obliczeniawykresu.h"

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
        bool operator==(const Brak&) const = default;
    };
    // The readings of a period.
    struct Wycinek {
        QVector<Wykresy::Punkt> temp, wilg;
        bool jest200 = false;
    };

    // What has to be read so that od..do_ (both included) is held in full: nothing, the time before
    // the span held, the time after its newest reading, or both (the earlier first).
    QVector<Brak> braki(qint64 od, qint64 do_) const;
    // Takes in the rows read for a span that braki gave (for the same period, the earlier first).
    void dodaj(const Brak& b, Porcja&& p);
    // The readings of od..do_ (both included); a period that holds everything shares the vectors.
    Wycinek wycinek(qint64 od, qint64 do_) const;
    // Lets go of the readings before od and after do_ (read again when a period needs them).
    void przytnij(qint64 od, qint64 do_);
    // Bytes taken by the readings held.
    qsizetype bajty() const;

private:
    // The span held: every reading from od to the newest row read (do_; od - 1 when none was), as read.
    struct Zakres {
        qint64 od, do_;
    };
    std::optional<Zakres> zakres_;
    Porcja dane_;
};
