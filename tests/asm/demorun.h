#pragma once

#include "calculator.h"
#include "demobuild.h"

#include <QString>
#include <QStringList>

// Runs an assembled demo on the emulated calculator as Ion and the home
// screen start it. The demo draws its 8 rows with the top-left pixel at
// x 43, y 27, counted from the screen's top-left pixel.

// Ion's start: the whole demo runs, draws, shows, waits for a key and
// returns, with exactly the sprite rows on the screen. seen is what the
// screen showed, for a picture of a failed run.
bool runFromShell(const DemoProgram &program, bool plus, const QStringList &rows, QString *why,
                  Calculator::Picture *seen);

// The home screen's start: the leading ret returns before anything is drawn.
bool runFromHomeScreen(const DemoProgram &program, bool plus, QString *why,
                       Calculator::Picture *seen);
