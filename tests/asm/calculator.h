#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

struct _z80_cpu_context;

// What the emulated calculator relies on, one fact a line:
// - Memory is 64 KB; the program lies at its origin, nothing else is loaded.
// - The graph buffer is 96 x 64 pixels, 12 bytes a row from the top row down,
//   bit 7 of each byte its leftmost pixel; the screen is a second such picture.
// - ionPutSprite: b = rows, a = x, l = y, ix -> the rows, one byte each; every
//   row byte is XORed into the graph buffer at (x, y + row); there is no
//   clipping, so the sprite must lie on the screen; ix is left past the rows.
// - _grbufcpy copies the graph buffer to the screen.
// - _getkey waits for a key and returns its key code in a.
// - Each of the three may change af, bc, de and hl; the test puts other values
//   there, so a program that relied on them would show it.
// - On the TI-83 Plus a system routine is called as rst 28h followed by the
//   routine's 2-byte address, and returns to the byte after that address.
// - On the TI-83 a system routine is a plain call to its address; the Ion
//   library's routines are plain calls on both calculators.
// The routines are carried out by the test at their entry points; anything
// else the program reaches outside itself, any port it touches and any write
// outside its stack fails the run.
class Calculator
{
public:
    static constexpr int screenWidth = 96;
    static constexpr int screenHeight = 64;
    static constexpr int bytesPerRow = screenWidth / 8;
    using Picture = QByteArray; // screenHeight * bytesPerRow bytes

    // Entry points of the routines, as the program's include file gives them.
    struct Routines {
        int putSprite = -1;
        int grBufCpy = -1;
        int getKey = -1;
    };

    Calculator(bool plus, const Routines &routines);
    ~Calculator();
    Calculator(const Calculator &) = delete;
    Calculator &operator=(const Calculator &) = delete;

    void load(int origin, const QByteArray &bytes);

    // Calls entry as the shell or the home screen would, with the carry flag
    // as given and every other register holding junk, and runs until the
    // program returns to that caller. False, with the reason, when it does
    // not do so within instructionLimit instructions, or breaks a rule above.
    bool call(int entry, bool carry, int instructionLimit, QString *why);

    int instructionsRun() const { return executed; }
    // The routines called, by name, in order.
    QStringList calls() const { return called; }
    const Picture &graphBuffer() const { return buffer; }
    const Picture &screen() const { return display; }
    // The screen while the program waited for a key; empty if it never did.
    const Picture &screenAtKeyWait() const { return shownAtKeyWait; }

    static bool pixel(const Picture &picture, int x, int y);

private:
    enum class Trap { None, Done, Fault };

    static uint8_t readMemory(_z80_cpu_context *, uint16_t address, int, void *self);
    static void writeMemory(_z80_cpu_context *, uint16_t address, uint8_t value, void *self);
    static uint8_t readPort(_z80_cpu_context *, uint16_t port, void *self);
    static void writePort(_z80_cpu_context *, uint16_t port, uint8_t value, void *self);
    static uint8_t readInterruptVector(_z80_cpu_context *, void *self);

    Trap trap(int pc);
    bool putSprite();
    void clobberScratchRegisters();
    int pop();
    void push(int word);
    int word(int address) const;
    bool inProgram(int address) const;
    void fail(const QString &reason);

    const bool plus;
    const Routines routines;
    _z80_cpu_context *cpu = nullptr;
    std::array<uint8_t, 0x10000> memory{};
    int programStart = 0;
    int programEnd = 0;
    int executed = 0;
    QStringList called;
    Picture buffer;
    Picture display;
    Picture shownAtKeyWait;
    QString fault;
};
