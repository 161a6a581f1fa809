#pragma once
// How long a test waits for a simulated device, modem or server that answers.
//
// An answer ends the wait as soon as it is whole, so a long wait costs nothing while the machine keeps
// up. On a busy machine, and above all under ThreadSanitizer, an answer can come seconds late; taken for
// silence it turns into a retry, a reading of -100000 or a frame read as the answer to the next request.
// So every wait for an answer is at least a second, times the stage's scale: the build's own (5 under
// ThreadSanitizer, 2 under AddressSanitizer, 1 otherwise) times PAVONA_TEST_SKALA_CZASU, which the test
// script's load option sets. Only a test whose device keeps silent on purpose waits less, and says so.

#include <QtGlobal>
#include <algorithm>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PAVONA_TEST_POD_TSAN 1
#endif
#if __has_feature(address_sanitizer)
#define PAVONA_TEST_POD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define PAVONA_TEST_POD_TSAN 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PAVONA_TEST_POD_ASAN 1
#endif

// The factor of the stage: the build's own times the environment's (a number from 1 to 20, else 1).
inline int SkalaCzasuTestow() {
    static const int skala = [] {
#if defined(PAVONA_TEST_POD_TSAN)
        const int budowy = 5;
#elif defined(PAVONA_TEST_POD_ASAN)
        const int budowy = 2;
#else
        const int budowy = 1;
#endif
        bool ok = false;
        const int z = qEnvironmentVariableIntValue("PAVONA_TEST_SKALA_CZASU", &ok);
        return budowy * (ok && z >= 1 && z <= 20 ? z : 1);
    }();
    return skala;
}

// Milliseconds to wait for an answer: `ms`, at least a second, times the stage's scale.
inline int CzasOdpowiedzi(int ms = 1000) { return std::max(ms, 1000) * SkalaCzasuTestow(); }

// The same in whole seconds, for settings kept in seconds ("UDPTimeout").
inline int CzasOdpowiedziS(int s = 1) { return std::max(s, 1) * SkalaCzasuTestow(); }

// Milliseconds to wait out a device that keeps silent, where silence is what a test mostly waits for
// and a late answer costs only one more try: `ms` times the stage's scale.
inline int CzasCiszy(int ms) { return ms * SkalaCzasuTestow(); }
