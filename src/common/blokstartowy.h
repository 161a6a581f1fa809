#pragma once
// The monitoring program's entry: the diagnostic switches of the command line, the single running
// instance on the workstation and the stop signals of the system.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

// Reads the first argument after the program name: "/D" turns the frame log on, "/K" the start-up
// trace (and deletes the old "LogStart.txt"). Case and surrounding blanks do not matter; only the
// first argument counts, so the two exclude each other.
void UstawPrzelacznikiStartu(const QStringList& argumenty);

// Holds the workstation-wide mark "PavonaMutexQW" for the whole run. zajeta() is true when another
// copy already holds it; the program then ends without a window.
class JedynaInstancja {
public:
    JedynaInstancja();
    bool zajeta() const { return zajeta_; }

private:
    std::unique_ptr<QLockFile> blokada_;
    bool zajeta_ = false;
};

// The stop signals of the system (SIGTERM from kill, a service stop or a shutdown; SIGINT; SIGHUP)
// as a Qt signal in the event loop of the thread that created the object: the handler only writes the
// signal's number into a socket pair, and a notifier reads it there. One object per process, created
// before anything else installs handlers for these signals, so that a library that chains to the
// handler it finds (as the Firebird client does) still calls this one. The previous handlers come
// back when the object goes.
class SygnalyZatrzymania : public QObject {
    Q_OBJECT
public:
    explicit SygnalyZatrzymania(QObject* rodzic = nullptr);
    ~SygnalyZatrzymania() override;

    static const QList<int>& obslugiwane();

signals:
    void zatrzymanie(int numer);

private:
    void odczytaj();
    int gniazda_[2] = {-1, -1};
};

// One line of the start-up trace ("date time : text"), written only while it is on.
void SladStartu(const QString& tekst);
