// The exported source for any BoxCopy text (and any text in the two lines
// that hold quotes): always the same 26 writes, each ended by CR LF, with the
// text unchanged as write 24, and nothing else depending on it.
//
// Input: one byte choosing how the rest is read (even: Latin-1, odd: UTF-8,
// which also brings characters beyond Latin-1), then the BoxCopy text, the
// include line and the description line, separated by NUL bytes.
#include "fuzzcheck.h"
#include "model/iondemo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int writeCount = 26;
constexpr int boxWrite = 24;  // counted from 1
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// The writes of a source whose texts hold no CR LF: what comes before each CR LF.
QList<QByteArray> writesOf(const QByteArray &source)
{
    QList<QByteArray> writes;
    qsizetype start = 0;
    for (qsizetype end; (end = source.indexOf(lineEnd, start)) >= 0; start = end + 2)
        writes.append(source.mid(start, end - start));
    FUZZ_CHECK(start == source.size());
    return writes;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool utf8 = data[0] & 1;
    const QList<QByteArray> fields =
            QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)).split('\0');
    auto field = [&](int i) {
        const QByteArray bytes = i < fields.size() ? fields[i] : QByteArray();
        return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };
    const QString box = field(0), include = field(1), description = field(2);

    const QByteArray source = ionDemoSource(box, include, description);
    const QByteArray plain = ionDemoSource(QString(), QString(), QString());

    // One byte per UTF-16 unit of each text; nothing else grows or shrinks.
    FUZZ_CHECK(source.size() == plain.size() + box.size() + include.size() + description.size());
    FUZZ_CHECK(source.startsWith(ionDemoFirstLine().toLatin1() + lineEnd));
    const QByteArray tail = QByteArrayLiteral("sprite:\r\n") + box.toLatin1()
                            + QByteArrayLiteral("\r\n.end\r\nEND\r\n");
    FUZZ_CHECK(source.endsWith(tail));

    const QList<QByteArray> plainWrites = writesOf(plain);
    FUZZ_CHECK(plainWrites.size() == writeCount);
    FUZZ_CHECK(plainWrites[boxWrite - 1].isEmpty());

    // Where no text holds a CR LF of its own, the writes can be told apart.
    const QString crLf = QStringLiteral("\r\n");
    if (box.contains(crLf) || include.contains(crLf) || description.contains(crLf))
        return 0;
    const QList<QByteArray> writes = writesOf(source);
    FUZZ_CHECK(writes.size() == writeCount);
    FUZZ_CHECK(writes[boxWrite - 1] == box.toLatin1());
    // Each text that is not empty changes its own write and no other.
    int changed = 0;
    for (int i = 0; i < writeCount; ++i)
        changed += writes[i] != plainWrites[i];
    FUZZ_CHECK(changed == int(!box.isEmpty()) + int(!include.isEmpty())
                                  + int(!description.isEmpty()));
    return 0;
}
