// The sprite-file reader on any bytes: either the file is refused, or it gives
// a Box text of eight lines and the 64 cells that text's digits say; a file of
// eight lines each ended by CR LF is never refused and saves back byte for byte.
#include "fuzzcheck.h"
#include "model/spritefile.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

// True when the bytes are exactly eight lines, each ended by CR LF, with no
// other CR or LF in them.
bool eightCrLfLines(const QByteArray &bytes)
{
    if (!bytes.endsWith("\r\n"))
        return false;
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    if (lines.size() != gridSide)
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const bool last = i == lines.size() - 1;
        // Every line but the last still ends in the CR of its CR LF.
        if (!last && !line.endsWith('\r'))
            return false;
        if (line.left(line.size() - (last ? 0 : 1)).contains('\r'))
            return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<LoadedSprite> sprite = readSpriteFile(bytes);

    if (bytes.size() != spriteFileSize) {
        FUZZ_CHECK(!sprite);
        return 0;
    }
    if (eightCrLfLines(bytes)) {
        FUZZ_CHECK(sprite);
        FUZZ_CHECK(spriteFileBytes(sprite->boxText) == bytes);
    }
    if (!sprite)
        return 0;

    // Eight lines joined by CR LF, with no other line break in the text.
    const QStringList lines = sprite->boxText.split(QStringLiteral("\r\n"));
    FUZZ_CHECK(lines.size() == gridSide);
    // The lines come from the file: together no longer than it, less at
    // least one byte for each of the seven line ends between them.
    qsizetype lineBytes = 0;
    for (const QString &line : lines) {
        lineBytes += line.size();
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        for (const QChar c : line)
            FUZZ_CHECK(c.unicode() <= 0xff);
    }
    FUZZ_CHECK(lineBytes <= spriteFileSize - (gridSide - 1));
    // A cell is set exactly where its digit place in its row's line holds "1".
    for (int k = 1; k <= cellCount; ++k) {
        const QString &line = lines[cellRow(k) - 1];
        const qsizetype at = 4 + cellColumn(k);
        FUZZ_CHECK(sprite->cells[k - 1] == (at < line.size() && line[at] == QLatin1Char('1')));
    }
    return 0;
}
