#include "haczyk.h"

#include "wspolne.h"

#include <QSet>
#include <algorithm>
#include <mutex>
#include <vector>

namespace {
// Entries register while the program's globals are built, before main: the registry is made on first
// use and outlives every entry made after it.
struct Rejestr {
    std::mutex blokada;
    std::vector<HaczykBazowy*> wpisy;
    QStringList dotarcia;
    QSet<QString> zapisane;
};
Rejestr& rejestr() {
    static Rejestr r;
    return r;
}
}  // namespace

HaczykBazowy::HaczykBazowy(const char* tabela, const char* nazwa) : tabela_(tabela), nazwa_(nazwa) {
    Rejestr& r = rejestr();
    std::lock_guard l(r.blokada);
    // Only the address is kept here: the derived part is not built yet, so its virtual functions
    // cannot be used until construction ends.
    r.wpisy.push_back(this);
}

HaczykBazowy::~HaczykBazowy() {
    Rejestr& r = rejestr();
    std::lock_guard l(r.blokada);
    r.wpisy.erase(std::remove(r.wpisy.begin(), r.wpisy.end(), this), r.wpisy.end());
}

QString HaczykBazowy::nazwa() const { return QLatin1String(tabela_) + QStringLiteral("::") + QLatin1String(nazwa_); }

void HaczykBazowy::dotarto() const {
    const QString n = nazwa();
    bool pierwszy = false;
    {
        Rejestr& r = rejestr();
        std::lock_guard l(r.blokada);
        r.dotarcia << n;
        if (!r.zapisane.contains(n)) {
            r.zapisane.insert(n);
            pierwszy = true;
        }
    }
    // Once per entry: a timer's entry would otherwise fill the log.
    if (pierwszy) {
        // Written after the lock is released, so a slow log does not hold up other threads; a
        // failed write is not retried, as the name is already in zapisane.
        try {
            LogSystem(LiniaLogu(QStringLiteral("Nie podłączono: ") + n));
        } catch (...) {
        }
    }
}

namespace Haczyki {
QList<HaczykBazowy*> wpisy(const QString& tabela) {
    Rejestr& r = rejestr();
    std::lock_guard l(r.blokada);
    QList<HaczykBazowy*> w;
    for (HaczykBazowy* h : r.wpisy)
        if (tabela.isEmpty() || tabela == QLatin1String(h->tabela())) w << h;
    return w;
}

QStringList naZastepstwie(const QString& tabela) {
    QStringList n;
    for (HaczykBazowy* h : wpisy(tabela))
        if (h->zastepczy()) n << h->nazwa();
    return n;
}

void przywroc(const QString& tabela) {
    for (HaczykBazowy* h : wpisy(tabela)) h->przywroc();
}

QStringList dotarcia() {
    Rejestr& r = rejestr();
    std::lock_guard l(r.blokada);
    return r.dotarcia;
}

void wyczyscDotarcia() {
    Rejestr& r = rejestr();
    std::lock_guard l(r.blokada);
    // zapisane stays, so an entry reached again is listed again but not logged twice.
    r.dotarcia.clear();
}
}  // namespace Haczyki
