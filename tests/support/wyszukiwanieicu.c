/* Preloaded into every test process (LD_PRELOAD, tests/CMakeLists.txt): a quick answer to the
 * embedded Firebird engine's search for the ICU library.
 *
 * On its first attachment in a process the engine looks for ICU by opening "libicuuc.so.<version>"
 * for every version it knows, oldest first, about 470 names before it reaches the one a Debian system
 * has. Each name that is not there costs the loader a search of every library folder and a mapping and
 * unmapping of its cache; in a process that already runs threads each unmapping is a TLB shootdown on
 * every core the process ran on, which on a loaded virtual machine waits for each of those cores. The
 * suite runs some three thousand such processes: this search was half of its processor time.
 *
 * A bare ICU name is looked for in the system's library folders first, with one access() each. Found
 * there, the real loader opens it by the same name, so the engine gets exactly the library it would get
 * without this file. Not found, the real loader is given a path that does not exist, which fails at
 * once and leaves its own message for dlerror(), as the search would. Every other name, and every name
 * while LD_LIBRARY_PATH is set (it may hold an ICU of its own), goes to the real loader unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef PAVONA_MULTIARCH
#define PAVONA_MULTIARCH ""
#endif

typedef void* (*otwieranie)(const char*, int);

static otwieranie prawdziwe;

__attribute__((constructor)) static void znajdzPrawdziwe(void) {
    prawdziwe = (otwieranie)dlsym(RTLD_NEXT, "dlopen");
}

static int nazwaIcu(const char* nazwa) {
    return nazwa != NULL && strchr(nazwa, '/') == NULL && strncmp(nazwa, "libicu", 6) == 0 &&
           strstr(nazwa, ".so.") != NULL && strlen(nazwa) < 200;
}

void* dlopen(const char* nazwa, int tryb) {
    if (prawdziwe == NULL) znajdzPrawdziwe();
    if (!nazwaIcu(nazwa) || getenv("LD_LIBRARY_PATH") != NULL) return prawdziwe(nazwa, tryb);
    static const char* const foldery[] = {"/usr/lib/" PAVONA_MULTIARCH, "/lib/" PAVONA_MULTIARCH, "/usr/lib",
                                          "/lib", "/usr/local/lib"};
    char sciezka[512];
    for (size_t i = 0; i < sizeof foldery / sizeof foldery[0]; ++i) {
        snprintf(sciezka, sizeof sciezka, "%s/%s", foldery[i], nazwa);
        if (access(sciezka, F_OK) == 0) return prawdziwe(nazwa, tryb);
    }
    snprintf(sciezka, sizeof sciezka, "/usr/lib/%s/%s", PAVONA_MULTIARCH, nazwa);
    return prawdziwe(sciezka, tryb);
}
