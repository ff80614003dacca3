#include "demorun.h"

namespace {

using Picture = Calculator::Picture;

constexpr int spriteX = 43;
constexpr int spriteY = 27;
constexpr int instructionLimit = 1000;

struct Setup {
    Calculator::Routines routines;
    int progstart = -1;
};

bool setupOf(const DemoProgram &program, Setup &setup, QString *why)
{
    setup.routines.putSprite = program.symbol("IONPUTSPRITE");
    setup.routines.grBufCpy = program.symbol("SYM_GRBUFCPY");
    setup.routines.getKey = program.symbol("SYM_GETKEY");
    setup.progstart = program.symbol("PROGSTART");
    if (setup.routines.putSprite < 0 || setup.routines.grBufCpy < 0 || setup.routines.getKey < 0
        || setup.progstart < 0) {
        *why = QStringLiteral("the listing lacks progstart or a routine's address");
        return false;
    }
    return true;
}

bool blank(const Picture &picture)
{
    return picture.count('\0') == picture.size();
}

// Compares the screen pixel by pixel with the sprite alone at its place.
bool showsExactly(const Picture &screen, const QStringList &rows, QString *why)
{
    QStringList wrong;
    int wrongCount = 0;
    for (int y = 0; y < Calculator::screenHeight; ++y) {
        for (int x = 0; x < Calculator::screenWidth; ++x) {
            const int row = y - spriteY;
            const int column = x - spriteX;
            const bool inside = row >= 0 && row < gridSide && column >= 0 && column < gridSide;
            const bool expected = inside && rows[row][column] == QLatin1Char('1');
            if (Calculator::pixel(screen, x, y) == expected)
                continue;
            if (++wrongCount <= 6)
                wrong << QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(expected ? "off" : "on");
        }
    }
    if (wrongCount == 0)
        return true;
    *why = QStringLiteral("%1 pixels differ from the sprite at x %2, y %3: %4")
               .arg(wrongCount)
               .arg(spriteX)
               .arg(spriteY)
               .arg(wrong.join(QStringLiteral(", ")));
    return false;
}

}

bool runFromShell(const DemoProgram &program, bool plus, const QStringList &rows, QString *why,
                  Picture *seen)
{
    Setup setup;
    if (!setupOf(program, setup, why))
        return false;
    Calculator calculator(plus, setup.routines);
    calculator.load(program.origin, program.bytes);
    const bool returned = calculator.call(setup.progstart + 1, false, instructionLimit, why);
    *seen = calculator.screenAtKeyWait().isEmpty() ? calculator.screen()
                                                   : calculator.screenAtKeyWait();
    if (!returned) {
        *why = QStringLiteral("run from the shell, the program ") + *why;
        return false;
    }
    const QStringList expectedCalls{"ionPutSprite", "_grbufcpy", "_getkey"};
    if (calculator.calls() != expectedCalls) {
        *why = QStringLiteral("the program called %1, not %2")
                   .arg(calculator.calls().join(QStringLiteral(", ")),
                        expectedCalls.join(QStringLiteral(", ")));
        return false;
    }
    if (!showsExactly(calculator.screenAtKeyWait(), rows, why)) {
        *why = QStringLiteral("while the program waited for a key, ") + *why;
        return false;
    }
    if (calculator.screen() != calculator.screenAtKeyWait()) {
        *why = QStringLiteral("the screen changed after the key");
        *seen = calculator.screen();
        return false;
    }
    return true;
}

bool runFromHomeScreen(const DemoProgram &program, bool plus, QString *why, Picture *seen)
{
    Setup setup;
    if (!setupOf(program, setup, why))
        return false;
    Calculator calculator(plus, setup.routines);
    calculator.load(program.origin, program.bytes);
    // With the carry flag clear, a program without its ret would go on to draw.
    const bool returned = calculator.call(setup.progstart, false, instructionLimit, why);
    *seen = calculator.screen();
    if (!returned) {
        *why = QStringLiteral("run from the home screen, the program ") + *why;
        return false;
    }
    if (calculator.instructionsRun() != 1 || !calculator.calls().isEmpty()) {
        *why = QStringLiteral("run from the home screen, the program ran %1 instructions and "
                              "called [%2] before it returned, not just its ret")
                   .arg(calculator.instructionsRun())
                   .arg(calculator.calls().join(QStringLiteral(", ")));
        return false;
    }
    if (!blank(calculator.graphBuffer()) || !blank(calculator.screen())) {
        *why = QStringLiteral("run from the home screen, the program drew");
        return false;
    }
    return true;
}
