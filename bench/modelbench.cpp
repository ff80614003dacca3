// The model code, so that a slowdown in rendering, reading or writing a
// sprite, or in writing the exported source, shows.
#include "model/binarybox.h"
#include "model/iondemo.h"
#include "model/spritefile.h"

#include <benchmark/benchmark.h>

namespace {

Cells checkerboard()
{
    Cells cells{};
    for (int k = 1; k <= cellCount; ++k)
        cells[k - 1] = (cellRow(k) + cellColumn(k)) % 2 == 0;
    return cells;
}

void renderBinaryBox(benchmark::State &state)
{
    const Cells cells = checkerboard();
    for (auto _ : state)
        benchmark::DoNotOptimize(binaryBoxText(cells));
}
BENCHMARK(renderBinaryBox);

void writeSpriteFile(benchmark::State &state)
{
    const QString text = binaryBoxText(checkerboard());
    for (auto _ : state)
        benchmark::DoNotOptimize(spriteFileBytes(text));
}
BENCHMARK(writeSpriteFile);

void readSpriteFileBytes(benchmark::State &state)
{
    const QByteArray bytes = spriteFileBytes(binaryBoxText(checkerboard()));
    for (auto _ : state) {
        auto sprite = readSpriteFile(bytes);
        if (!sprite) {
            state.SkipWithError("the sprite file was refused");
            break;
        }
        benchmark::DoNotOptimize(sprite);
    }
}
BENCHMARK(readSpriteFileBytes);

void refuseWrongLength(benchmark::State &state)
{
    const QByteArray bytes(1 << 20, '1');
    for (auto _ : state)
        benchmark::DoNotOptimize(readSpriteFile(bytes));
}
BENCHMARK(refuseWrongLength);

void writeIonDemo(benchmark::State &state)
{
    const QString box = binaryBoxText(checkerboard());
    const QString include = QStringLiteral("#include \"ion.inc\"");
    const QString description = QStringLiteral(".db \"Vandrel sprite\",0");
    for (auto _ : state)
        benchmark::DoNotOptimize(ionDemoSource(box, include, description));
}
BENCHMARK(writeIonDemo);

}
