#pragma once
// What every program of the system sets up first in main(): at most one running copy (when it has
// a lock file) and an orderly end on the stop signals of the system (SIGTERM from kill, a service
// stop or a shutdown; SIGINT from Ctrl+C; SIGHUP from a closed terminal) at any stage of its run,
// its start-up messages included.
//
//     QApplication app(argc, argv);                       // or QCoreApplication
//     StrazProgramu straz(StrazProgramu::plikWFolderzeTymczasowym(QStringLiteral("PavonaMutexQW")));
//     if (straz.innaKopia()) { straz.zapiszPowodKonca(); return 0; }
//     ...                                                  // start-up, messages, windows
//     if (StrazProgramu::zatrzymany()) return 0;           // a stop ended a start-up message
//     straz.zakonczPrzez(okno, [okno] { okno->ZamknijNaSygnal(); });   // optional: an own close
//     return app.exec();
//
// A program without an event loop asks zatrzymany() between its steps instead.

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The single running copy: an exclusive flock() on a lock file, held for the whole run and released
// by the system however the process ends. Every copy opens the same file whoever made it (it is made
// readable by all, and a lock can be taken on a file opened for reading), so one copy runs per
// machine, and a file left by a copy that ended, or by another user, holds no lock and blocks
// nothing. The file is never followed through a link and nothing is written into it. A name that
// cannot be opened as a plain file (a link, a folder, a file another user made unreadable) and
// cannot be removed is passed by: the lock is then taken on "<name>.<user id>.lock" beside it, and
// uwaga() says so.
class JedynaInstancja {
public:
    explicit JedynaInstancja(const QString& plik);
    ~JedynaInstancja();
    JedynaInstancja(const JedynaInstancja&) = delete;
    JedynaInstancja& operator=(const JedynaInstancja&) = delete;

    // Another copy holds the lock.
    bool zajeta() const { return zajeta_; }
    // The file whose lock is held or was tried.
    QString plik() const { return plik_; }
    // Why the first name was passed by, for the system report; empty when it served.
    QString uwaga() const { return uwaga_; }

    // Whether some process holds the lock of this file (or of the name it falls back to), looked up in
    // the system's lock table (/proc/locks) and never taken: taking it even for a moment would turn
    // away a copy starting then. A table that cannot be read says it is held (nothing is known). Only
    // the files the names give now are looked at: a copy whose lock file was removed or replaced while
    // it runs holds no lock found here, so a caller about to start a copy also looks for its process
    // (procesyprogramu.h).
    static bool trzymana(const QString& plik);

    // The lock file as this copy finds it while it runs: still its own, taken back (it was removed or
    // replaced by a file nobody held, and the name now gives a new file locked by this copy; the old
    // lock goes only then), or held by another copy (this one should end).
    enum class Odnowienie { Trzymana, Odzyskana, Zajeta };
    Odnowienie odnow();

private:
    enum class Wynik { Wziety, Zajety, Nieuzywalny };
    Wynik sprobuj(const QString& plik, QString* powod);

    QString plik_;
    QString uwaga_;
    int uchwyt_ = -1;
    bool zajeta_ = false;
};

// The stop signals as a Qt signal in the event loop of the thread that created the object: the
// handler only raises a flag and writes the signal's number into a socket pair, and a notifier reads
// it there. One object per process, created before anything else installs handlers for these
// signals, so that a library that chains to the handler it finds (as the Firebird client does) still
// calls this one. The previous handlers come back when the object goes.
class SygnalyZatrzymania : public QObject {
    Q_OBJECT
public:
    explicit SygnalyZatrzymania(QObject* rodzic = nullptr);
    ~SygnalyZatrzymania() override;

    static const QList<int>& obslugiwane();
    // A stop signal has arrived while the object exists; any thread, no event loop needed.
    static bool odebrano();
    // When the first of them came: steady-clock (CLOCK_MONOTONIC) milliseconds, 0 while none came.
    static qint64 chwilaOdebrania();

signals:
    void zatrzymanie(int numer);

private:
    void odczytaj();
    int gniazda_[2] = {-1, -1};
};

// The two together, with the end a program gets on a stop signal. Needs the application object.
class StrazProgramu : public QObject {
    Q_OBJECT
public:
    // plikBlokady empty: no single-instance lock (any number of copies may run).
    explicit StrazProgramu(const QString& plikBlokady = QString(), QObject* rodzic = nullptr);
    ~StrazProgramu() override;

    // "<name>.lock" in the system temporary folder: one copy per machine.
    static QString plikWFolderzeTymczasowym(const QString& nazwa);

    // Another copy runs: this one should end at once, without a window.
    bool innaKopia() const { return instancja_ && instancja_->zajeta(); }
    // The lock looked at again while the program runs (JedynaInstancja::odnow); a copy without a lock
    // file keeps nothing.
    JedynaInstancja::Odnowienie odnowBlokade() {
        return instancja_ ? instancja_->odnow() : JedynaInstancja::Odnowienie::Trzymana;
    }
    // Writes to "RaportSystem.txt" the line saying that this start ends because another copy runs.
    void zapiszPowodKonca() const;
    // A stop signal has arrived (any thread; before the event loop runs too).
    static bool zatrzymany() { return SygnalyZatrzymania::odebrano(); }

    // From now on a stop signal runs `zakonczenie` in the event loop, and so does one that has already
    // come (queued, once). Without it, and once `kontekst` is gone, a stop ends every running event loop
    // (QCoreApplication::exit(0)): a modal window's loop returns as rejected, a loop started later
    // returns at once, and main() returns when zatrzymany() says so.
    void zakonczPrzez(QObject* kontekst, std::function<void()> zakonczenie);

    // The bound of the orderly end: once a stop signal has come (or when one came already), the
    // process ends at most `limit` later whatever its end meets (a thread that does not stop, a window
    // that will not close, a device that does not answer, the database client's own shutdown after
    // main() returns), so that nothing it holds (the engine's locks) outlives the bound. A watcher
    // thread woken by the signal handler itself, not by the event loop the stuck work may hold, then
    // writes one line to "RaportSystem.txt" and ends the process with status 128 + the signal's number.
    // Called once; the watcher stays beyond this object's end once a signal came.
    void twardyKoniecPo(std::chrono::milliseconds limit);
    // The status of a hard end after the signal `numer`.
    static int kodTwardegoKonca(int numer) { return 128 + numer; }
    // What the end waits for now (the close's step in hand), named by the hard end's line after
    // "; nie zakończono: "; empty: nothing named. Any thread.
    static void ustawOczekiwanieKonca(const QString& co);

signals:
    // Every stop signal, after the end it started was set going.
    void zatrzymanie(int numer);

private:
    void naSygnal(int numer);

    SygnalyZatrzymania sygnaly_;
    std::unique_ptr<JedynaInstancja> instancja_;
    struct Straznik;
    Straznik* straznik_ = nullptr;
    QPointer<QObject> kontekst_;
    std::function<void()> zakonczenie_;
    int przyjete_ = 0;  // stop signals taken from the socket
};
