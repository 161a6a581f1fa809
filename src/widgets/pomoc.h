#pragma once
// Help: a topic opens "help/<topic>.html" in the program folder with the user's program for it. The
// help files' content is not part of this system: where the file is missing, a box names it. Topics
// may be given as the help file's own references ("sundrel.chm::/alarmy.html"), as a file name or
// as a bare name.

#include <QString>
#include <QUrl>
#include <functional>

// The file a topic opens, relative to the program folder ("help/alarmy.html").
QString PlikPomocy(const QString& temat);
void PokazPomoc(const QString& temat);
// The box shown when the topic's file is missing.
QString TekstBrakuPomocy(const QString& temat);

// The opener of an existing file (tests replace it; nothing is started then).
void UstawOtwieraniePomocy(std::function<bool(const QUrl&)> otworz);
