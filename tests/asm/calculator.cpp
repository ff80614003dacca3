#include "calculator.h"

#include <z80ex/z80ex.h>

namespace {

// The caller's stack, and the address it is called back at when the
// program returns; neither is anywhere near the program or the routines.
constexpr int stackTop = 0xFFF0;
constexpr int stackSize = 0x100;
constexpr int callerReturn = 0x8000;
constexpr int bcallEntry = 0x28;
// Values for the registers that the program must set itself, and for those
// that a routine may change.
constexpr uint16_t junk = 0xA55A;
constexpr uint16_t clobbered = 0x5AA5;
constexpr int keyCode = 0x05;

QString hex(int value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'))
           + QLatin1Char('h');
}

}

Calculator::Calculator(bool plus, const Routines &routines)
    : plus(plus), routines(routines),
      buffer(screenHeight * bytesPerRow, '\0'), display(screenHeight * bytesPerRow, '\0')
{
    cpu = z80ex_create(readMemory, this, writeMemory, this, readPort, this, writePort, this,
                       readInterruptVector, this);
}

Calculator::~Calculator()
{
    z80ex_destroy(cpu);
}

void Calculator::load(int origin, const QByteArray &bytes)
{
    programStart = origin;
    programEnd = origin + int(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        memory[(origin + i) & 0xFFFF] = uint8_t(bytes[i]);
}

bool Calculator::call(int entry, bool carry, int instructionLimit, QString *why)
{
    z80ex_reset(cpu);
    fault.clear();
    for (Z80_REG_T reg : {regAF, regBC, regDE, regHL, regAF_, regBC_, regDE_, regHL_, regIX, regIY})
        z80ex_set_reg(cpu, reg, junk);
    const uint16_t flags = junk & 0xFF & ~1;
    z80ex_set_reg(cpu, regAF, (junk & 0xFF00) | flags | (carry ? 1 : 0));
    z80ex_set_reg(cpu, regSP, stackTop);
    push(callerReturn);
    z80ex_set_reg(cpu, regPC, entry);

    executed = 0;
    bool atInstruction = true;
    for (;;) {
        if (!fault.isEmpty()) {
            *why = fault;
            return false;
        }
        const int pc = z80ex_get_reg(cpu, regPC);
        if (atInstruction) {
            if (pc == callerReturn) {
                const int sp = z80ex_get_reg(cpu, regSP);
                if (sp != stackTop) {
                    *why = QStringLiteral("returned to its caller with the stack at %1, not %2")
                               .arg(hex(sp), hex(stackTop));
                    return false;
                }
                return true;
            }
            if (executed == instructionLimit) {
                *why = QStringLiteral("did not return within %1 instructions").arg(instructionLimit);
                return false;
            }
            // A routine carried out by the test counts as one instruction.
            const Trap trapped = trap(pc);
            if (trapped == Trap::Done) {
                ++executed;
                continue;
            }
            if (trapped == Trap::Fault) {
                *why = fault;
                return false;
            }
            if (!inProgram(pc)) {
                *why = QStringLiteral("ran to %1, outside the program (%2 to %3) and the routines")
                           .arg(hex(pc), hex(programStart), hex(programEnd - 1));
                return false;
            }
        }
        z80ex_step(cpu);
        atInstruction = z80ex_last_op_type(cpu) == 0;
        if (atInstruction)
            ++executed;
        if (z80ex_doing_halt(cpu)) {
            *why = QStringLiteral("halted at %1").arg(hex(pc));
            return false;
        }
    }
}

Calculator::Trap Calculator::trap(int pc)
{
    int routine = -1;
    int returnAddress = -1;
    if (pc == routines.putSprite) {
        routine = pc;
        returnAddress = pop();
    } else if (plus && pc == bcallEntry) {
        // rst 28h pushed the address of the routine's address.
        const int afterRst = pop();
        routine = word(afterRst);
        returnAddress = afterRst + 2;
        if (routine != routines.grBufCpy && routine != routines.getKey) {
            fail(QStringLiteral("called the unknown system routine %1 through rst 28h").arg(hex(routine)));
            return Trap::Fault;
        }
    } else if (!plus && (pc == routines.grBufCpy || pc == routines.getKey)) {
        routine = pc;
        returnAddress = pop();
    } else {
        return Trap::None;
    }

    if (routine == routines.putSprite) {
        called << QStringLiteral("ionPutSprite");
        if (!putSprite())
            return Trap::Fault;
    } else if (routine == routines.grBufCpy) {
        called << QStringLiteral("_grbufcpy");
        display = buffer;
    } else {
        called << QStringLiteral("_getkey");
        shownAtKeyWait = display;
    }
    clobberScratchRegisters();
    if (routine == routines.getKey)
        z80ex_set_reg(cpu, regAF, (keyCode << 8) | (clobbered & 0xFF));
    z80ex_set_reg(cpu, regPC, returnAddress & 0xFFFF);
    return Trap::Done;
}

bool Calculator::putSprite()
{
    const int rows = z80ex_get_reg(cpu, regBC) >> 8;
    const int x = z80ex_get_reg(cpu, regAF) >> 8;
    const int y = z80ex_get_reg(cpu, regHL) & 0xFF;
    const int source = z80ex_get_reg(cpu, regIX);
    if (rows == 0 || x > screenWidth - 8 || y + rows > screenHeight) {
        fail(QStringLiteral("drew a sprite of %1 rows at x %2, y %3, which is not wholly on the screen")
                 .arg(rows)
                 .arg(x)
                 .arg(y));
        return false;
    }
    for (int row = 0; row < rows; ++row) {
        const uint8_t bits = memory[(source + row) & 0xFFFF];
        const int offset = (y + row) * bytesPerRow + x / 8;
        const int shift = x % 8;
        buffer[offset] = char(uint8_t(buffer[offset]) ^ (bits >> shift));
        if (shift != 0)
            buffer[offset + 1] = char(uint8_t(buffer[offset + 1]) ^ uint8_t(bits << (8 - shift)));
    }
    z80ex_set_reg(cpu, regIX, (source + rows) & 0xFFFF);
    return true;
}

void Calculator::clobberScratchRegisters()
{
    for (Z80_REG_T reg : {regAF, regBC, regDE, regHL})
        z80ex_set_reg(cpu, reg, clobbered);
}

int Calculator::pop()
{
    const int sp = z80ex_get_reg(cpu, regSP);
    const int value = word(sp);
    z80ex_set_reg(cpu, regSP, (sp + 2) & 0xFFFF);
    return value;
}

void Calculator::push(int value)
{
    const int sp = (z80ex_get_reg(cpu, regSP) - 2) & 0xFFFF;
    memory[sp] = uint8_t(value);
    memory[(sp + 1) & 0xFFFF] = uint8_t(value >> 8);
    z80ex_set_reg(cpu, regSP, sp);
}

int Calculator::word(int address) const
{
    return memory[address & 0xFFFF] | memory[(address + 1) & 0xFFFF] << 8;
}

bool Calculator::inProgram(int address) const
{
    return address >= programStart && address < programEnd;
}

void Calculator::fail(const QString &reason)
{
    if (fault.isEmpty())
        fault = reason;
}

bool Calculator::pixel(const Picture &picture, int x, int y)
{
    return uint8_t(picture[y * bytesPerRow + x / 8]) & (0x80 >> (x % 8));
}

uint8_t Calculator::readMemory(_z80_cpu_context *, uint16_t address, int, void *self)
{
    return static_cast<Calculator *>(self)->memory[address];
}

void Calculator::writeMemory(_z80_cpu_context *, uint16_t address, uint8_t value, void *self)
{
    auto *calculator = static_cast<Calculator *>(self);
    if (address < stackTop - stackSize || address >= stackTop)
        calculator->fail(QStringLiteral("wrote to %1, outside its stack").arg(hex(address)));
    calculator->memory[address] = value;
}

uint8_t Calculator::readPort(_z80_cpu_context *, uint16_t port, void *self)
{
    static_cast<Calculator *>(self)->fail(QStringLiteral("read port %1").arg(hex(port)));
    return 0xFF;
}

void Calculator::writePort(_z80_cpu_context *, uint16_t port, uint8_t, void *self)
{
    static_cast<Calculator *>(self)->fail(QStringLiteral("wrote to port %1").arg(hex(port)));
}

uint8_t Calculator::readInterruptVector(_z80_cpu_context *, void *)
{
    return 0xFF;
}
