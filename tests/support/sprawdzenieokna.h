#pragma once
// Whether a window fits its screen and shows what it holds, as a user on a small screen sees it:
//   - the window (with its frame) lies inside the screen's available area;
//   - every visible button and link lies inside the window and inside each of its parents (a widget
//     that sticks out of its panel is cut off as surely as one beyond the window's edge); what lies in
//     a scroll area only needs the scroll area to lie inside;
//   - no label, button, group box title or column header shows less text than it holds: the text's
//     font metrics against the room the widget gives it (a word-wrapped label: the height its text
//     needs at its width).
// UsterkiOkna lists what it finds, one line per fault, naming the widget; an empty list is a pass.
// SprawdzOkno shows the window first (non-modally) and waits until it is laid out.
//
// ZapiszZrzutOkna saves a picture of a window when PAVONA_ZRZUTY names a folder (scripts/zrzuty.sh sets
// it under Xvfb); otherwise it does nothing, so the tests that show the windows also make the pictures.

#include <QPalette>
#include <QString>
#include <QStringList>

class QRect;
class QWidget;

namespace sprawdzenieokna {
// A rectangle as "x,y wxh", for failure messages.
QString wymiary(const QRect& r);
}  // namespace sprawdzenieokna

// The faults of a shown top-level window (see the top of this file).
QStringList UsterkiOkna(const QWidget& okno);

// Shows the window when it is hidden, lets it lay itself out, and checks it.
QStringList SprawdzOkno(QWidget& okno);

// Whether every visible button and link of a shown window can be clicked: scrolled into view where it
// lies in a scroll area, its middle is on the screen's available area and is the point where the
// mouse meets it and not another widget of the window. One line per fault.
QStringList UsterkiMyszy(QWidget& okno);

// The widget lies inside a scroll area (and may be scrolled out of view).
bool WPrzewijanym(const QWidget* w);

// The contrast ratio of a widget's text against its background in the widget's present state (1 to
// 21; below 4.5 ordinary text is hard to read).
double KontrastTekstu(const QWidget& w, QPalette::ColorRole tekst = QPalette::Text, QPalette::ColorRole tlo = QPalette::Base);

// Saves the window's picture as <name>.png in the folder PAVONA_ZRZUTY names; nothing without it.
void ZapiszZrzutOkna(QWidget& okno, const QString& nazwa);
