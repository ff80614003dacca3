#pragma once

#include "binarybox.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A sprite file (.83B) is the Box text plus CR LF, one byte per character
// (Latin-1). Only files of exactly this many bytes are read back.
constexpr qint64 spriteFileSize = 120;

// The bytes a save writes for the given Box text.
QByteArray spriteFileBytes(const QString &boxText);

struct LoadedSprite {
    QString boxText;  // the first eight lines, joined by CR LF, as read
    Cells cells{};    // set where digit position 6..13 of a line holds "1"
};

// Reads a sprite file's bytes. Refused (no value) unless the file is exactly
// spriteFileSize bytes and holds at least eight lines. A line ends at CR LF,
// a lone LF or a lone CR; only the first eight lines are looked at.
std::optional<LoadedSprite> readSpriteFile(const QByteArray &bytes);
