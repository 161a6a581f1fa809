#include "blokstartowy.h"

#include "folderprogramu.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {
std::atomic<int> gniazdoSygnalow{-1};
struct sigaction poprzednieObslugi[NSIG];

void obsluzSygnal(int numer) {
    const int blad = errno;
    const int gniazdo = gniazdoSygnalow.load(std::memory_order_relaxed);
    if (gniazdo >= 0) {
        const unsigned char bajt = static_cast<unsigned char>(numer);
        // A full socket means a stop is already waiting to be read: the byte may be lost.
        (void)::send(gniazdo, &bajt, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    errno = blad;
}
}  // namespace

void UstawPrzelacznikiStartu(const QStringList& argumenty) {
    Wspolne::LogRamek = false;
    Wspolne::LogStartu = false;
    if (argumenty.size() < 2) return;
    const QString pierwszy = argumenty[1].trimmed().toUpper();
    if (pierwszy == QLatin1String("/D")) {
        Wspolne::LogRamek = true;
    } else if (pierwszy == QLatin1String("/K")) {
        Wspolne::LogStartu = true;
        QFile::remove(FolderProgramu::plik(QStringLiteral("LogStart.txt")));
    }
}

JedynaInstancja::JedynaInstancja()
    : blokada_(std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("PavonaMutexQW.lock")))) {
    blokada_->setStaleLockTime(0);  // a lock left by a crashed copy is taken over, never timed out
    zajeta_ = !blokada_->tryLock(0);
}

const QList<int>& SygnalyZatrzymania::obslugiwane() {
    static const QList<int> sygnaly = {SIGTERM, SIGINT, SIGHUP};
    return sygnaly;
}

SygnalyZatrzymania::SygnalyZatrzymania(QObject* rodzic) : QObject(rodzic) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gniazda_) != 0)
        throw std::runtime_error("socketpair");
    gniazdoSygnalow = gniazda_[0];
    auto* powiadomienie = new QSocketNotifier(gniazda_[1], QSocketNotifier::Read, this);
    connect(powiadomienie, &QSocketNotifier::activated, this, &SygnalyZatrzymania::odczytaj);
    struct sigaction a = {};
    a.sa_handler = obsluzSygnal;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    for (int s : obslugiwane()) ::sigaction(s, &a, &poprzednieObslugi[s]);
}

SygnalyZatrzymania::~SygnalyZatrzymania() {
    for (int s : obslugiwane()) {
        // A library that chained to this handler keeps its own in place; it then finds no socket.
        struct sigaction biezaca = {};
        if (::sigaction(s, nullptr, &biezaca) == 0 && biezaca.sa_handler == obsluzSygnal)
            ::sigaction(s, &poprzednieObslugi[s], nullptr);
    }
    gniazdoSygnalow = -1;
    ::close(gniazda_[0]);
    ::close(gniazda_[1]);
}

void SygnalyZatrzymania::odczytaj() {
    unsigned char bajty[16];
    ssize_t n;
    while ((n = ::read(gniazda_[1], bajty, sizeof bajty)) > 0)
        for (ssize_t i = 0; i < n; ++i) emit zatrzymanie(bajty[i]);
}

void SladStartu(const QString& tekst) {
    if (!Wspolne::LogStartu) return;
    try {
        LogStart(LiniaLogu(tekst, QStringLiteral(" : ")));
    } catch (const std::exception&) {
        // the trace must never stop the start
    }
}
