#pragma once
// Private network namespace for the UDP tests. main() of a test_udp_* program calls
// WejdzDoPrzestrzeniSieci() before anything starts a thread: the process leaves the machine's network
// (unshare of the network namespace, inside a new user namespace when plain unshare is not allowed),
// brings its own loopback up with the extra addresses 127.0.0.2 and 127.0.0.3 and a route for the
// limited broadcast on lo. Only "lo" exists there, so no datagram can leave the machine. When any
// step fails, every test skips with the reason.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace przestrzen {

inline std::string& powod() {
    static std::string p = "the private network namespace was not set up";
    return p;
}

inline bool zapiszPlik(const char* sciezka, const std::string& tekst) {
    const int fd = ::open(sciezka, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, tekst.data(), tekst.size()) == static_cast<ssize_t>(tekst.size());
    ::close(fd);
    return ok;
}

inline bool uruchom(std::vector<std::string> argumenty) {
    std::vector<char*> argv;
    for (auto& a : argumenty) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_addopen(&akcje, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&akcje, 2, "/dev/null", O_WRONLY, 0);
    const int r = posix_spawnp(&pid, argv[0], &akcje, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&akcje);
    if (r != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Only the loopback interface, and only loopback IPv4 addresses, may be visible.
inline bool tylkoPetla() {
    ifaddrs* lista = nullptr;
    if (::getifaddrs(&lista) != 0) return false;
    bool ok = true;
    for (ifaddrs* i = lista; i; i = i->ifa_next) {
        if (std::strcmp(i->ifa_name, "lo") != 0) ok = false;
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            if ((ntohl(a->sin_addr.s_addr) >> 24) != 127) ok = false;
        }
    }
    ::freeifaddrs(lista);
    return ok;
}

inline void WejdzDoPrzestrzeniSieci() {
    if (::unshare(CLONE_NEWNET) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
            powod() = std::string("cannot create a network namespace on this machine: ") + std::strerror(errno);
            return;
        }
        zapiszPlik("/proc/self/setgroups", "deny");
        if (!zapiszPlik("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !zapiszPlik("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            powod() = "cannot map the user inside the new user namespace";
            return;
        }
    }
    if (!tylkoPetla()) {
        powod() = "the new network namespace shows other interfaces than lo";
        return;
    }
    const std::vector<std::vector<std::string>> polecenia = {
        {"ip", "link", "set", "lo", "up"},
        {"ip", "addr", "add", "127.0.0.2/8", "dev", "lo"},
        {"ip", "addr", "add", "127.0.0.3/8", "dev", "lo"},
        {"ip", "route", "add", "broadcast", "255.255.255.255", "dev", "lo"},
    };
    for (const auto& p : polecenia) {
        if (!uruchom(p)) {
            std::string t;
            for (const auto& s : p) t += s + " ";
            powod() = "cannot set up the loopback interface of the network namespace (" + t + "failed)";
            return;
        }
    }
    if (!tylkoPetla()) {
        powod() = "the network namespace shows other interfaces than lo";
        return;
    }
    powod().clear();
}

}  // namespace przestrzen

// Skips the test when the namespace could not be made; nothing is then sent anywhere.
#define WYMAGAJ_PRZESTRZENI_SIECI()                                                       \
    do {                                                                                   \
        if (!przestrzen::powod().empty()) GTEST_SKIP() << przestrzen::powod();             \
    } while (0)

// main of a test_udp_* program.
#define MAIN_W_PRZESTRZENI_SIECI()                            \
    int main(int argc, char** argv) {                          \
        przestrzen::WejdzDoPrzestrzeniSieci();                 \
        ::testing::InitGoogleTest(&argc, argv);                \
        return RUN_ALL_TESTS();                                \
    }
