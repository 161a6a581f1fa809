#pragma once
// The monitoring program's entry: the diagnostic switches of the command line and the single running
// instance on the workstation.

#include <QLockFile>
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

// One line of the start-up trace ("date time : text"), written only while it is on.
void SladStartu(const QString& tekst);
