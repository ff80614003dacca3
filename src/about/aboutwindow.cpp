#include "aboutwindow.h"

#include "app/placecontrol.h"
#include "app/twips.h"
#include "app/fittedlabel.h"
#include "programicon.h"
#include "stretchedpicture.h"

namespace {

constexpr int clientWidth = 4680, clientHeight = 3195;

const QString authorAddress = QStringLiteral("vandrel@users.noreply.example");

// The address is longer than the label is wide: let it wrap after the "@"
// and before each dot, where a reader expects a break.
QString breakableAddress()
{
    const QChar breakHere(0x200B);  // zero-width space
    QString shown = authorAddress;
    shown.replace(QLatin1Char('.'), QString(breakHere) + QLatin1Char('.'));
    shown.replace(QLatin1Char('@'), QStringLiteral("@") + breakHere);
    return shown;
}

}

QString AboutWindow::authorText()
{
    return tr("Made by the Vandrel developers, 2026. "
              "Feedback and suggestions are welcome by e-mail: ")
           + authorAddress;
}

QString AboutWindow::programText()
{
    return tr("This program is for use with the assembler language with black and "
              "white calculators.  I am not responsible for any effects this program "
              "may have on your PC/Calculator.");
}

AboutWindow::AboutWindow(Which which)
{
    const bool author = which == Author;
    setObjectName(author ? QStringLiteral("Author") : QStringLiteral("prog"));
    setWindowTitle(author ? tr("About the Author") : tr("About the Program"));
    setFixedSize(twipsRect(0, 0, clientWidth, clientHeight).size());

    placeControl<StretchedPicture>(this, "Image1", twipsRect(240, 360, 1440, 1920),
                                   tr("Vandrel program icon"), programIconImage());

    const QString text = author ? authorText() : programText();
    QString shown = text;
    if (author)
        shown.replace(authorAddress, breakableAddress());
    placeControl<FittedLabel>(this, "Label1",
                              author ? twipsRect(2640, 360, 1575, 1935)
                                     : twipsRect(2160, 360, 1935, 1935),
                              text, shown);
}
