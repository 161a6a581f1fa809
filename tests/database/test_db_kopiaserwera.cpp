// The daily backup of a server database ("mendwell A") when the server falls silent under it: a real
// Firebird server on 127.0.0.1 started by the test and held silent (SIGSTOP) while gbak's file grows.
// The run ends within the bound of the server's calls ("CzasOdpowiedziSerwera", set low here) and a
// fresh attach's time-out, with status 1, a line saying why and no half-made file; the next run makes
// the backup once the server answers. A server that answers is never taken for silent: gbak's own
// connection held still by a relay in front of the server (nothing forwarded on it for several
// bounds, every new connection forwarded at once) makes a slow backup, which is waited for and kept.
// The relay also brings the silence mid-backup: it holds gbak's connection after the first megabytes
// until the server is stopped.
#include "czekanie.h"
#include "konserwacja.h"
#include "naprawabazy.h"
#include "plikini.h"
#include "programpomocniczy.h"
#include "serwerfirebird.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef PAVONA_MENDWELL
#define PAVONA_MENDWELL ""
#endif

namespace {
int dzis() { return Konserwacja::NumerDnia(QDateTime::currentDateTime()); }

// The bound of the server's calls in these tests, seconds.
constexpr int Limit = 1;

// A relay on 127.0.0.1 in front of a port: each connection to it is forwarded to the port. The first
// one (gbak's) is held once the server has sent it a given number of bytes: nothing more is read from
// or written to either of its sides (the kernel keeps what was sent) until it is let go, while every
// other connection goes on. Held by the relay's own thread, so the hold comes mid-backup however
// late the test's thread runs.
class Przekaznik {
public:
    Przekaznik(quint16 cel, qint64 wstrzymajPo) : cel_(cel), wstrzymajPo_(wstrzymajPo) {
        nasluch_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t dl = sizeof a;
        if (::bind(nasluch_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(nasluch_, 16) != 0 ||
            ::getsockname(nasluch_, reinterpret_cast<sockaddr*>(&a), &dl) != 0)
            return;
        port_ = ntohs(a.sin_port);
        watek_ = std::thread([this] { petla(); });
    }
    ~Przekaznik() {
        koniec_ = true;
        if (watek_.joinable()) watek_.join();
        for (const Para& p : pary_) {
            ::close(p.klient);
            ::close(p.serwer);
        }
        ::close(nasluch_);
    }
    quint16 port() const { return port_; }
    bool wstrzymane() const { return wstrzymane_; }
    void zwolnij() { zwolnione_ = true; }
    int polaczenia() const { return polaczenia_; }

private:
    struct Para {
        int klient, serwer, numer;
        qint64 odSerwera = 0;
    };
    // Bytes moved, -1 at the end of the connection.
    static qint64 przekaz(int z, int dokad) {
        char bufor[65536];
        const ssize_t n = ::read(z, bufor, sizeof bufor);
        if (n <= 0) return -1;
        for (ssize_t w = 0; w < n;) {
            const ssize_t k = ::write(dokad, bufor + w, size_t(n - w));
            if (k <= 0) return -1;
            w += k;
        }
        return n;
    }
    bool trzymana(const Para& p) const { return p.numer == 1 && wstrzymane_ && !zwolnione_; }
    void petla() {
        while (!koniec_) {
            std::vector<pollfd> fds{{nasluch_, POLLIN, 0}};
            std::vector<size_t> ktore;
            for (size_t i = 0; i < pary_.size(); ++i) {
                if (trzymana(pary_[i])) continue;
                fds.push_back({pary_[i].klient, POLLIN, 0});
                fds.push_back({pary_[i].serwer, POLLIN, 0});
                ktore.push_back(i);
            }
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            std::vector<size_t> zamkniete;
            for (size_t k = 0; k < ktore.size(); ++k) {
                Para& p = pary_[ktore[k]];
                bool ok = true;
                if (fds[1 + 2 * k].revents & (POLLIN | POLLHUP | POLLERR)) ok = przekaz(p.klient, p.serwer) >= 0;
                if (ok && (fds[2 + 2 * k].revents & (POLLIN | POLLHUP | POLLERR))) {
                    const qint64 n = przekaz(p.serwer, p.klient);
                    ok = n >= 0;
                    p.odSerwera += std::max<qint64>(n, 0);
                    if (p.numer == 1 && p.odSerwera >= wstrzymajPo_) wstrzymane_ = true;
                }
                if (!ok) zamkniete.push_back(ktore[k]);
            }
            for (auto i = zamkniete.rbegin(); i != zamkniete.rend(); ++i) {
                ::close(pary_[*i].klient);
                ::close(pary_[*i].serwer);
                pary_.erase(pary_.begin() + long(*i));
            }
            if (fds[0].revents & POLLIN) {
                const int k = ::accept4(nasluch_, nullptr, nullptr, SOCK_CLOEXEC);
                if (k < 0) continue;
                const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in a = {};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                a.sin_port = htons(cel_);
                if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                    ::close(k);
                    ::close(s);
                    continue;
                }
                pary_.push_back({k, s, ++polaczenia_});
            }
        }
    }

    quint16 cel_, port_ = 0;
    qint64 wstrzymajPo_;
    int nasluch_ = -1;
    std::atomic<bool> koniec_{false}, wstrzymane_{false}, zwolnione_{false};
    std::atomic<int> polaczenia_{0};
    std::vector<Para> pary_;
    std::thread watek_;
};

// gbak's connection is held after this much of the database: well inside the backup.
constexpr qint64 WstrzymaniePo = 2 * 1024 * 1024;

class KopiaSerwera : public ProgramPomocniczyTestowy {
protected:
    void SetUp() override {
        if (QString(PAVONA_MENDWELL).isEmpty()) GTEST_SKIP() << "program not built";
        ProgramPomocniczyTestowy::SetUp();
        const QString blad = serwer_.przygotuj(sciezka("serwer"));
        ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
        const QString start = serwer_.uruchom();
        ASSERT_TRUE(start.isEmpty()) << start.toStdString();
        // Made here and closed before the server opens it: a few tens of megabytes, so that gbak's
        // file grows for a while.
        kopiujSprawdzonaBaze();
        {
            PolaczenieBazy b;
            b.otworz(polaczenie("DATAnew.gdb"));
            b.wykonajBezposrednio("create table BALAST (NR integer, TEKST varchar(8000))");
            b.wykonajBezposrednio("execute block as declare i integer = 0; begin while (i < 1500) do begin "
                                  "insert into BALAST values (:i, rpad('', 8000, uuid_to_char(gen_uuid()))); i = i + 1; "
                                  "end end");
            b.zamknij();
        }
        Schemat::utworzBrakujaceBazy(folder_.path());
        program_ = zainstaluj(PAVONA_MENDWELL, "mendwell");
        ASSERT_FALSE(program_.isEmpty());
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", QString::number(Limit)));
        przekaznik_ = std::make_unique<Przekaznik>(serwer_.port(), WstrzymaniePo);
        ASSERT_NE(przekaznik_->port(), 0);
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"Prefix", QString("127.0.0.1/%1:").arg(przekaznik_->port())},
                                                    {"SciezkaDoPlikuBazy", sciezka("DATAnew.gdb")}}));
    }
    void TearDown() override {
        // A server left held by a failed test is let go before it is stopped.
        serwer_.wznow();
        ProgramPomocniczyTestowy::TearDown();
        przekaznik_.reset();
        serwer_.zatrzymaj();
    }
    QStringList kopie() const {
        return QDir(sciezka("kopie")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // The half-made backup's size once gbak has written some of it; -1 while there is none.
    qint64 rozmiarRoboczej() const {
        for (const QString& f : kopie())
            if (f.endsWith(".fbk.tmp")) return QFileInfo(sciezka("kopie/" + f)).size();
        return -1;
    }
    // The relay holds gbak's connection, the half-made file grown meanwhile.
    bool czekajNaWstrzymanie(QProcess& m) {
        return czekajAz([&] { return przekaznik_->wstrzymane() || m.state() == QProcess::NotRunning; }, 60000) &&
               przekaznik_->wstrzymane() && rozmiarRoboczej() > 0;
    }

    SerwerFirebird serwer_;
    std::unique_ptr<Przekaznik> przekaznik_;
    QString program_;
};
}  // namespace

TEST_F(KopiaSerwera, SilentServerEndsTheBackupWithinTheBoundAndTheNextRunMakesIt) {
    ASSERT_TRUE(PlikIni(sciezka("naprawa.ini")).zapiszInt("Opcje", "LastCopy", 5));
    QProcess& m = uruchom(program_, {"A"});
    ASSERT_TRUE(czekajNaWstrzymanie(m)) << raport().toStdString();
    // Mid-backup the server falls silent; what it sent before reaches gbak.
    serwer_.wstrzymaj();
    QElapsedTimer cisza;
    cisza.start();
    przekaznik_->zwolnij();
    const qint64 rozmiar = rozmiarRoboczej();

    // The bound without growth, a fresh attach's time-out (with the allowance for a client library
    // that does not keep it), then gbak goes; the margin is the machine's.
    ASSERT_TRUE(m.waitForFinished(int(Limit * 1000 + 2000 + 3000 + CzasOdpowiedzi(3000)))) << raport().toStdString();
    const qint64 trwalo = cisza.elapsed();
    EXPECT_GE(trwalo, Limit * 1000 - 300);
    EXPECT_EQ(m.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m.exitCode(), 1);
    EXPECT_GT(rozmiar, 0);
    EXPECT_TRUE(kopie().isEmpty()) << kopie().join(' ').toStdString();
    EXPECT_EQ(PlikIni(sciezka("naprawa.ini")).czytajInt("Opcje", "LastCopy", 0), 5);
    const QString r = raport();
    EXPECT_TRUE(r.contains("Kopia bazy nieudana: gbak: serwer nie odpowiada")) << r.toStdString();

    // The server answers again: the next run makes the backup.
    serwer_.wznow();
    ASSERT_EQ(wykonaj(program_, {"A"}), 0) << raport().toStdString();
    const QStringList pliki = kopie();
    ASSERT_EQ(pliki.size(), 1) << pliki.join(' ').toStdString();
    EXPECT_TRUE(pliki[0].endsWith(".fbk"));
    EXPECT_EQ(PlikIni(sciezka("naprawa.ini")).czytajInt("Opcje", "LastCopy", 0), dzis());
    EXPECT_TRUE(raport().contains("Kopia bazy KONIEC")) << raport().toStdString();
}

TEST_F(KopiaSerwera, SlowServerThatAnswersIsWaitedFor) {
    QProcess& m = uruchom(program_, {"A"});
    // gbak's connection goes still for several bounds; the server answers every other.
    ASSERT_TRUE(czekajNaWstrzymanie(m)) << raport().toStdString();
    QThread::msleep(200);
    const qint64 rozmiar = rozmiarRoboczej();
    obracajPrzez(Limit * 1000 * 3 + 1000);
    EXPECT_EQ(rozmiarRoboczej(), rozmiar);
    EXPECT_EQ(m.state(), QProcess::Running) << raport().toStdString();
    // The run looked at the server meanwhile, through connections of its own.
    EXPECT_GE(przekaznik_->polaczenia(), 2);
    przekaznik_->zwolnij();

    ASSERT_TRUE(m.waitForFinished(180000));
    EXPECT_EQ(m.exitCode(), 0) << raport().toStdString();
    const QStringList pliki = kopie();
    ASSERT_EQ(pliki.size(), 1) << pliki.join(' ').toStdString();
    EXPECT_TRUE(pliki[0].endsWith(".fbk"));
    EXPECT_EQ(PlikIni(sciezka("naprawa.ini")).czytajInt("Opcje", "LastCopy", 0), dzis());
    EXPECT_FALSE(raport().contains("nieudana")) << raport().toStdString();
}
