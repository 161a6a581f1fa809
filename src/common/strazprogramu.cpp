#include "strazprogramu.h"

#include "folderprogramu.h"
#include "kodowanie.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<int> gniazdoSygnalow{-1};
std::atomic<bool> odebranoSygnal{false};
// Monotonic-clock milliseconds of the first stop signal; 0: none came.
std::atomic<qint64> chwilaSygnalu{0};
std::atomic<int> ostatniSygnal{0};
// The hard end's watcher: the write end of its pipe.
std::atomic<int> potokStraznika{-1};
// What the end waits for, in the log's code page: texts kept for the whole run (few, one per step of
// the close), so the watcher reads one without a lock whatever the other threads do.
std::atomic<const QByteArray*> oczekiwanieKonca{nullptr};
std::mutex blokadaOczekiwan;
std::vector<std::unique_ptr<QByteArray>> oczekiwania;
struct sigaction poprzednieObslugi[NSIG];

void obsluzSygnal(int numer) {
    const int blad = errno;
    odebranoSygnal.store(true, std::memory_order_relaxed);
    timespec ts{};
    if (::clock_gettime(CLOCK_MONOTONIC, &ts) == 0) {
        qint64 brak = 0;
        chwilaSygnalu.compare_exchange_strong(brak, std::max<qint64>(1, qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000));
    }
    ostatniSygnal.store(numer, std::memory_order_relaxed);
    const unsigned char bajt = static_cast<unsigned char>(numer);
    const int gniazdo = gniazdoSygnalow.load(std::memory_order_relaxed);
    if (gniazdo >= 0) {
        // A full socket means a stop is already waiting to be read: the byte may be lost.
        (void)::send(gniazdo, &bajt, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    const int potok = potokStraznika.load(std::memory_order_relaxed);
    if (potok >= 0) (void)::write(potok, &bajt, 1);
    errno = blad;
}

QString opisBledu(int blad) { return QString::fromLocal8Bit(std::strerror(blad)); }

// The name a lock falls back to when its own cannot serve.
QString nazwaZastepcza(const QString& plik) {
    return plik.endsWith(QLatin1String(".lock")) ? plik.chopped(5) + QStringLiteral(".%1.lock").arg(::geteuid())
                                                 : plik + QStringLiteral(".%1").arg(::geteuid());
}

void logujSystem(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst, QStringLiteral(":   ")));
    } catch (const std::exception&) {
        // the report must never stop the start
    }
}
}  // namespace

JedynaInstancja::JedynaInstancja(const QString& plik) : plik_(plik) {
    QString powod;
    Wynik w = sprobuj(plik, &powod);
    if (w == Wynik::Nieuzywalny) {
        const QString zastepczy = nazwaZastepcza(plik);
        uwaga_ = QStringLiteral("Plik blokady %1 nie nadaje się do użycia (%2); blokada w %3").arg(plik, powod, zastepczy);
        plik_ = zastepczy;
        QString powodZastepczego;
        w = sprobuj(zastepczy, &powodZastepczego);
        if (w == Wynik::Nieuzywalny)
            uwaga_ = QStringLiteral("Pliki blokady %1 (%2) i %3 (%4) nie nadają się do użycia; program działa bez "
                                    "blokady jednej kopii")
                         .arg(plik, powod, zastepczy, powodZastepczego);
    }
    zajeta_ = w == Wynik::Zajety;
}

JedynaInstancja::Wynik JedynaInstancja::sprobuj(const QString& plik, QString* powod) {
    const QByteArray nazwa = QFile::encodeName(plik);
    bool usunieto = false;
    // A few rounds: the file may be removed and made again by a copy that ends or starts meanwhile.
    for (int runda = 0; runda < 5; ++runda) {
        // Made readable by all, so that a copy of another user can lock it too. A file of another
        // user, which this one may not open for writing, is locked through a read-only handle.
        int fd = ::open(nazwa.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0 && (errno == EACCES || errno == EPERM))
            fd = ::open(nazwa.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat wlasny = {};
        if (fd >= 0 && (::fstat(fd, &wlasny) != 0 || !S_ISREG(wlasny.st_mode))) {
            ::close(fd);
            fd = -1;
            errno = EINVAL;
        }
        if (fd < 0) {
            *powod = errno == ELOOP ? QStringLiteral("dowiązanie") : errno == EINVAL ? QStringLiteral("nie zwykły plik")
                                                                                     : opisBledu(errno);
            // Something else at the name: removed once (a link is removed, never followed).
            if (usunieto || ::unlink(nazwa.constData()) != 0) return Wynik::Nieuzywalny;
            usunieto = true;
            continue;
        }
        // Never through a second name: a file linked here from elsewhere keeps its mode.
        if (wlasny.st_uid == ::geteuid() && wlasny.st_nlink == 1 && (wlasny.st_mode & 07777) != 0644)
            ::fchmod(fd, 0644);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int blad = errno;
            ::close(fd);
            if (blad == EWOULDBLOCK) return Wynik::Zajety;
            *powod = opisBledu(blad);
            return Wynik::Nieuzywalny;
        }
        // The copy that held it may have removed the name before this lock was taken: the lock
        // counts only on the file the name still gives.
        struct stat podNazwa = {};
        if (::lstat(nazwa.constData(), &podNazwa) == 0 && podNazwa.st_dev == wlasny.st_dev &&
            podNazwa.st_ino == wlasny.st_ino) {
            uchwyt_ = fd;
            return Wynik::Wziety;
        }
        ::close(fd);
    }
    *powod = QStringLiteral("plik zmieniany przez inny proces");
    return Wynik::Nieuzywalny;
}

bool JedynaInstancja::trzymana(const QString& plik) {
    std::vector<std::pair<dev_t, ino_t>> pliki;
    for (const QString& n : {plik, nazwaZastepcza(plik)}) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(n).constData(), &st) == 0 && S_ISREG(st.st_mode)) pliki.emplace_back(st.st_dev, st.st_ino);
    }
    // No file: no copy ever took it, or the last one removed it at its end.
    if (pliki.empty()) return false;
    QFile tabela(QStringLiteral("/proc/locks"));
    if (!tabela.open(QIODevice::ReadOnly)) return true;
    // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:1234567 0 EOF"; a line "1: -> FLOCK ..." is a process
    // waiting for a lock, not holding it.
    for (const QByteArray& linia : tabela.readAll().split('\n')) {
        const QList<QByteArray> pola = linia.simplified().split(' ');
        if (pola.size() < 6 || pola[1] == "->") continue;
        const QList<QByteArray> id = pola[5].split(':');
        if (id.size() != 3) continue;
        bool ok1 = false, ok2 = false, ok3 = false;
        const unsigned major = id[0].toUInt(&ok1, 16), minor = id[1].toUInt(&ok2, 16);
        const qulonglong ino = id[2].toULongLong(&ok3);
        if (!ok1 || !ok2 || !ok3) continue;
        for (const auto& [dev, inode] : pliki)
            if (::makedev(major, minor) == dev && ino == inode) return true;
    }
    return false;
}

JedynaInstancja::Odnowienie JedynaInstancja::odnow() {
    // No lock taken at the start (another copy held it, or no name could serve): nothing to keep.
    if (uchwyt_ < 0) return zajeta_ ? Odnowienie::Zajeta : Odnowienie::Trzymana;
    const QByteArray nazwa = QFile::encodeName(plik_);
    struct stat wlasny = {}, podNazwa = {};
    if (::fstat(uchwyt_, &wlasny) == 0 && ::lstat(nazwa.constData(), &podNazwa) == 0 && podNazwa.st_dev == wlasny.st_dev &&
        podNazwa.st_ino == wlasny.st_ino)
        return Odnowienie::Trzymana;
    const int stary = uchwyt_;
    QString powod;
    switch (sprobuj(plik_, &powod)) {
    case Wynik::Wziety:
        ::close(stary);
        return Odnowienie::Odzyskana;
    case Wynik::Zajety:
        return Odnowienie::Zajeta;
    case Wynik::Nieuzywalny:
        // Something the name cannot be taken back from: the lock on the old file is kept.
        break;
    }
    return Odnowienie::Trzymana;
}

JedynaInstancja::~JedynaInstancja() {
    if (uchwyt_ < 0) return;
    // The name goes with the lock when the file is this user's own and the name still gives it; a
    // file of another user stays (it cannot be removed from the shared temporary folder anyway).
    const QByteArray nazwa = QFile::encodeName(plik_);
    struct stat wlasny = {}, podNazwa = {};
    if (::fstat(uchwyt_, &wlasny) == 0 && wlasny.st_uid == ::geteuid() && wlasny.st_nlink == 1 &&
        ::lstat(nazwa.constData(), &podNazwa) == 0 && podNazwa.st_dev == wlasny.st_dev &&
        podNazwa.st_ino == wlasny.st_ino)
        ::unlink(nazwa.constData());
    ::close(uchwyt_);
}

const QList<int>& SygnalyZatrzymania::obslugiwane() {
    static const QList<int> sygnaly = {SIGTERM, SIGINT, SIGHUP};
    return sygnaly;
}

bool SygnalyZatrzymania::odebrano() { return odebranoSygnal.load(std::memory_order_relaxed); }

qint64 SygnalyZatrzymania::chwilaOdebrania() { return odebrano() ? chwilaSygnalu.load() : 0; }

SygnalyZatrzymania::SygnalyZatrzymania(QObject* rodzic) : QObject(rodzic) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gniazda_) != 0)
        throw std::runtime_error("socketpair");
    odebranoSygnal = false;
    chwilaSygnalu = 0;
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
    odebranoSygnal = false;
    chwilaSygnalu = 0;
    ::close(gniazda_[0]);
    ::close(gniazda_[1]);
}

void SygnalyZatrzymania::odczytaj() {
    unsigned char bajty[16];
    ssize_t n;
    while ((n = ::read(gniazda_[1], bajty, sizeof bajty)) > 0)
        for (ssize_t i = 0; i < n; ++i) emit zatrzymanie(bajty[i]);
}

StrazProgramu::StrazProgramu(const QString& plikBlokady, QObject* rodzic) : QObject(rodzic) {
    connect(&sygnaly_, &SygnalyZatrzymania::zatrzymanie, this, &StrazProgramu::naSygnal);
    if (plikBlokady.isEmpty()) return;
    instancja_ = std::make_unique<JedynaInstancja>(plikBlokady);
    if (!instancja_->uwaga().isEmpty()) logujSystem(instancja_->uwaga());
}

// The hard end's watcher. It waits for the first stop signal on a pipe that the signal handler
// writes, then for the limit, then writes its line and ends the process. Everything it uses after the
// signal is its own (plain bytes, file descriptors, system calls), so it may outlive the guard and the
// application object while main() returns and the libraries shut down.
struct StrazProgramu::Straznik {
    int sygnal[2] = {-1, -1};  // the handler writes the signal's number into [1]
    int stop[2] = {-1, -1};    // the guard's end without a signal
    std::chrono::milliseconds limit{0};
    QByteArray raport;          // the system log's path
    QByteArray tekst;           // the line after its date, in the log's code page
    std::atomic<bool> odlicza{false};
    std::thread watek;

    void czuwaj() {
        int numer = 0;
        if (odebranoSygnal.load()) {
            numer = ostatniSygnal.load();
        } else {
            for (;;) {
                pollfd p[2] = {{sygnal[0], POLLIN, 0}, {stop[0], POLLIN, 0}};
                if (::poll(p, 2, -1) < 0) {
                    if (errno == EINTR) continue;
                    return;
                }
                if (p[1].revents) return;
                unsigned char bajt = 0;
                if (::read(sygnal[0], &bajt, 1) == 1) {
                    numer = bajt;
                    break;
                }
            }
        }
        odlicza = true;
        const auto koniec = std::chrono::steady_clock::now() + limit;
        for (auto teraz = std::chrono::steady_clock::now(); teraz < koniec; teraz = std::chrono::steady_clock::now())
            std::this_thread::sleep_for(koniec - teraz);
        if (!Wspolne::TrybArchiwum.load()) {
            char data[32] = {};
            const time_t t = ::time(nullptr);
            struct tm czas = {};
            ::localtime_r(&t, &czas);
            const size_t n = ::strftime(data, sizeof data, "%Y-%m-%d %H:%M:%S:   ", &czas);
            const int fd = ::open(raport.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) {
                (void)::write(fd, data, n);
                const QByteArray* co = oczekiwanieKonca.load();
                if (co && !co->isEmpty()) {
                    // The line's own end comes after what did not end.
                    (void)::write(fd, tekst.constData(), static_cast<size_t>(tekst.size() - 2));
                    (void)::write(fd, co->constData(), static_cast<size_t>(co->size()));
                    (void)::write(fd, "\r\n", 2);
                } else {
                    (void)::write(fd, tekst.constData(), static_cast<size_t>(tekst.size()));
                }
                ::close(fd);
            }
        }
        ::_exit(kodTwardegoKonca(numer == 0 ? SIGTERM : numer));
    }
};

StrazProgramu::~StrazProgramu() {
    if (!straznik_) return;
    potokStraznika = -1;
    if (straznik_->odlicza || SygnalyZatrzymania::odebrano()) {
        // The end was asked for: the bound holds to the process's last moment.
        straznik_->watek.detach();
        return;
    }
    const char bajt = 0;
    (void)::write(straznik_->stop[1], &bajt, 1);
    straznik_->watek.join();
    for (int fd : {straznik_->sygnal[0], straznik_->sygnal[1], straznik_->stop[0], straznik_->stop[1]}) ::close(fd);
    delete straznik_;
}

void StrazProgramu::twardyKoniecPo(std::chrono::milliseconds limit) {
    if (straznik_) return;
    auto nowy = std::make_unique<Straznik>();
    Straznik* s = nowy.get();
    if (::pipe2(s->sygnal, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
    if (::pipe2(s->stop, O_CLOEXEC) != 0) {
        ::close(s->sygnal[0]);
        ::close(s->sygnal[1]);
        throw std::runtime_error("pipe");
    }
    s->limit = limit;
    s->raport = QFile::encodeName(FolderProgramu::plik(QStringLiteral("RaportSystem.txt")));
    s->tekst = Kodowanie::naCp1250(
        QStringLiteral("Koniec wymuszony: program nie zakończył się w ciągu %1 s od sygnału zatrzymania\r\n")
            .arg(limit.count() / 1000.0));
    // The pipe first: a signal that comes while the watcher starts is in it or already seen.
    potokStraznika = s->sygnal[1];
    try {
        s->watek = std::thread([s] { s->czuwaj(); });
    } catch (...) {
        potokStraznika = -1;
        for (int fd : {s->sygnal[0], s->sygnal[1], s->stop[0], s->stop[1]}) ::close(fd);
        throw;
    }
    straznik_ = nowy.release();
}

void StrazProgramu::ustawOczekiwanieKonca(const QString& co) {
    if (co.isEmpty()) {
        oczekiwanieKonca.store(nullptr);
        return;
    }
    const QByteArray tekst = Kodowanie::naCp1250(QStringLiteral("; nie zakończono: ") + co);
    std::lock_guard l(blokadaOczekiwan);
    for (const auto& o : oczekiwania)
        if (*o == tekst) {
            oczekiwanieKonca.store(o.get());
            return;
        }
    oczekiwania.push_back(std::make_unique<QByteArray>(tekst));
    oczekiwanieKonca.store(oczekiwania.back().get());
}

QString StrazProgramu::plikWFolderzeTymczasowym(const QString& nazwa) {
    return QDir::temp().filePath(nazwa + QStringLiteral(".lock"));
}

void StrazProgramu::zapiszPowodKonca() const {
    logujSystem(QStringLiteral("Start zakończony: działa już inna kopia programu (blokada %1)")
                    .arg(instancja_ ? instancja_->plik() : QString()));
}

void StrazProgramu::zakonczPrzez(QObject* kontekst, std::function<void()> zakonczenie) {
    kontekst_ = kontekst;
    zakonczenie_ = std::move(zakonczenie);
    // A stop that the default end has already taken: this end runs too. One still waiting in the
    // socket reaches naSygnal and runs it there.
    if (przyjete_ > 0 && kontekst_ && zakonczenie_)
        QMetaObject::invokeMethod(kontekst_, zakonczenie_, Qt::QueuedConnection);
}

void StrazProgramu::naSygnal(int numer) {
    ++przyjete_;
    if (kontekst_ && zakonczenie_)
        zakonczenie_();
    else
        QCoreApplication::exit(0);
    emit zatrzymanie(numer);
}
