#pragma once
// A dialog whose device commands run beside it on the exchange thread (watekwymiany.h), so that the
// program's loop goes on (tiles, clock, alarms) while a device answers or stays silent. While a
// command waits, the window shows "Proszę czekać...", a second device command of the window is
// refused, and a close (Anuluj, Escape in the window or in the wait notice, the window's X) stops the
// exchange after the try under way and takes effect once it has ended: a read's wait for a silent
// device is cut short, a write whose answer the window stores (ProbyDoKonca) waits out its try.
//
// A command handler runs each exchange through wymien or wymienWynik; the exchange works on the
// caller's locals only (copies of what it needs from the controls, read before), never on the widgets.
// What the command does with the answer stays in the handler, on the window's thread.

#include "watekwymiany.h"

#include <QDialog>

#include <functional>
#include <optional>

class OknoWymiany : public QDialog {
    Q_OBJECT
public:
    explicit OknoWymiany(QWidget* rodzic = nullptr, Qt::WindowFlags flagi = {});
    // Stops an exchange under way after its try in hand and waits for it.
    ~OknoWymiany() override;

    // A device command's exchange is under way beside the window.
    bool wymienia() const { return wymiana_.trwa(); }
    // During an exchange the close is kept and taken once the exchange has stopped.
    void done(int wynik) override;

protected:
    // Runs `praca` beside the window and returns once it has ended, the window's events going on
    // meanwhile. False when the caller must show and do nothing more: a close was asked meanwhile (the
    // window is closed by then), the program is ending, or another exchange of the window is under way
    // (the command is refused; it did not run).
    bool wymien(const std::function<void()>& praca);
    // One exchange giving a result code; nothing in the cases where wymien gives false.
    std::optional<int> wymienWynik(const std::function<int()>& praca);
    // As wymien, without the wait notice: for a window that shows its own progress.
    bool wymienBezKomunikatu(const std::function<void()>& praca);
    // A close stopped a device command: no further device work follows.
    bool zamykane() const { return wymiana_.przerwany(); }
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    bool wymienZ(const std::function<void()>& praca, bool komunikat);
    WatekWymiany wymiana_{this};
    std::optional<int> zamkniecie_;
};
