#pragma once
// A function run in a forked child of the test, its result the child's exit code: for what must not
// touch the test process itself (dropping to another user, entering a namespace). The child runs only
// the function and ends with _exit; it must not wait for the parent's other threads.

#include <cerrno>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ProcesDziecka {

// The fork failed (errno says why).
inline constexpr int BezDziecka = -2;

// Runs cialo in a forked child that ends with its result (its low 8 bits). Returns that result when it
// is 0 to 253; -1 when the child died or ended with 254 or 255 (which cialo uses for "could not even
// start"); BezDziecka when there was no child.
inline int wykonaj(const std::function<int()>& cialo) {
    const pid_t pid = ::fork();
    if (pid < 0) return BezDziecka;
    if (pid == 0) ::_exit(cialo() & 0xff);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 254) return -1;
    return WEXITSTATUS(status);
}

}  // namespace ProcesDziecka
