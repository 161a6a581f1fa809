#pragma once
// The print preview of every printout (the lists' band printouts, the main chart's, the sensor
// chart's), modal through the shared modal entry. A print from it to a file ("Print to File (PDF)")
// is kept whole: the print engine writes a temporary beside the file, which after the print is synced
// and checked to end as a PDF ends, then takes the file's place (ZapisCalegoPliku, with its rules on
// rights, owner and links). The engine reports no failed write, so without this a full disk left a
// cut file in place of the earlier one and the preview closed as if printed. A failure keeps the
// earlier file and is said in a box once the preview is closed.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace PodgladWydruku {

// Shows the preview of drukarka (set up by the caller) titled tytul (Qt's title when empty); rysuj
// paints the pages on the printer it is given (the preview's, a printer's or a file's).
void pokaz(QPrinter& drukarka, QWidget* rodzic, const QString& tytul, const std::function<void(QPrinter&)>& rysuj);

// What is wrong with a printout written to the file sciezka: empty when it starts and ends as a PDF
// does ("%PDF-" ... "%%EOF"); a cut one on a full file system says so with the system's reason.
QString wadaPdf(const QString& sciezka);

}  // namespace PodgladWydruku
