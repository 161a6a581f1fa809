#pragma once
// One entry of a hook table: a window or service of another part that a part calls without linking
// it. The program's assembly installs the real function; until then the entry holds the stand-in,
// the same for every entry of every table: it notes that it was reached (and through which entry),
// writes that once to the system log and gives the entry's "cancelled" result. Every entry registers
// itself under its table and name, so the assembly can be checked for an entry it left on the
// stand-in, and a test can see whether a command reached one.
//
// An entry whose default is real work (a file dialog, the program's own window) is declared with
// `Domyslnie` and that work; it is never on the stand-in.

#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

class HaczykBazowy {
public:
    HaczykBazowy(const char* tabela, const char* nazwa);
    virtual ~HaczykBazowy();
    HaczykBazowy(const HaczykBazowy&) = delete;
    HaczykBazowy& operator=(const HaczykBazowy&) = delete;

    const char* tabela() const { return tabela_; }
    // "Table::Entry".
    QString nazwa() const;
    // The entry holds the stand-in (also a copy of it assigned back).
    virtual bool zastepczy() const = 0;
    // Back to the default: the stand-in, or the real default work.
    virtual void przywroc() = 0;
    // Puts a call of `przed` in front of the present function, which still does its work: a test sees
    // which entries a command went through. Undone by przywroc or by installing another function.
    virtual void sledz(std::function<void()> przed) = 0;

protected:
    // Called by the stand-in.
    void dotarto() const;

private:
    const char* tabela_;
    const char* nazwa_;
};

namespace Haczyki {
// Every registered entry, of one table or (empty name) of all, in the order they were created.
QList<HaczykBazowy*> wpisy(const QString& tabela = {});
// The names of the entries that hold the stand-in.
QStringList naZastepstwie(const QString& tabela = {});
// Every entry of the table back to its default.
void przywroc(const QString& tabela);
// The entries whose stand-in was reached since the last clearing, in order (one name per reach).
QStringList dotarcia();
void wyczyscDotarcia();
}  // namespace Haczyki

// Tag of an entry declared with real default work.
struct Domyslnie {};

template <class Sig>
class Haczyk;

template <class R, class... A>
class Haczyk<R(A...)> final : public HaczykBazowy {
    using Wynik = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    struct Zastepca {
        const Haczyk* haczyk;
        Wynik wynik;
        R operator()(A...) const {
            haczyk->dotarto();
            if constexpr (!std::is_void_v<R>) return wynik;
        }
    };

public:
    using Funkcja = std::function<R(A...)>;

    // An entry on the stand-in, which returns `wynik` (the "cancelled" result).
    Haczyk(const char* tabela, const char* nazwa, Wynik wynik = Wynik{})
        : HaczykBazowy(tabela, nazwa), wynik_(std::move(wynik)) {
        przywroc();
    }
    // An entry whose default is real work.
    Haczyk(const char* tabela, const char* nazwa, Domyslnie, Funkcja domyslna)
        : HaczykBazowy(tabela, nazwa), domyslna_(std::move(domyslna)) {
        przywroc();
    }

    // Installs a function; an empty one (nullptr) puts the default back.
    template <class F>
        requires std::is_constructible_v<Funkcja, F&&>
    Haczyk& operator=(F&& f) {
        f_ = Funkcja(std::forward<F>(f));
        if (!f_) przywroc();
        return *this;
    }

    R operator()(A... a) const { return f_(std::forward<A>(a)...); }

    explicit operator bool() const { return bool(f_); }
    // The installed function, to be called later or kept and put back.
    operator const Funkcja&() const { return f_; }
    const Funkcja& funkcja() const { return f_; }

    bool zastepczy() const override { return f_.target_type() == typeid(Zastepca); }
    void przywroc() override { f_ = domyslna_ ? domyslna_ : Funkcja(Zastepca{this, wynik_}); }
    void sledz(std::function<void()> przed) override {
        f_ = [przed = std::move(przed), f = f_](A... a) -> R {
            przed();
            return f(std::forward<A>(a)...);
        };
    }

private:
    Wynik wynik_{};
    Funkcja domyslna_;
    Funkcja f_;
};
