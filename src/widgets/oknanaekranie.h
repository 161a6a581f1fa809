#pragma once
// Every top-level window of the program is kept within its screen's available area, its frame
// included, however it was built: a window larger than that room is made as large as the room is,
// and what it holds scrolls inside it when its content cannot be laid out smaller (a fixed-size page,
// a column of controls); a row of buttons at its bottom stays below the scrolled part, always in view.
// A window that fits keeps its size, so on a larger screen nothing changes. A window placed by hand,
// or placed by its show so that its frame reaches past the area, is moved back inside.

#include <QObject>

class QWidget;

// Room a window's frame and title bar take while the window system has not told it yet (a window not
// shown before); a frameless window takes none.
inline constexpr int RamkaOkna = 16;
inline constexpr int TytulOkna = 40;

// The window was given a scroll area for its content (its buttons, if any, below it).
bool PrzewijaTresc(const QWidget& okno);

// For its lifetime every top-level window of the application is kept on its screen as it is shown, by
// the rule above: dialogs, wizards, windows left open, whichever routine shows them. Pop-ups, menus
// and tips are left to Qt, as are maximised and full-screen windows.
class OknaNaEkranie : public QObject {
public:
    OknaNaEkranie();
    ~OknaNaEkranie() override;
    OknaNaEkranie(const OknaNaEkranie&) = delete;
    OknaNaEkranie& operator=(const OknaNaEkranie&) = delete;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
};
