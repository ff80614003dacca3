#pragma once

#include <QByteArray>
#include <QString>

// The first line of every exported source: the fixed text, ending in one
// blank, followed at once by the maker's notice.
QString ionDemoFirstLine();

// The Ion demo source for a sprite: 26 lines of assembler, each ended by
// CR LF, one byte per character (Latin-1). The caller hands in the text that
// stands for the sprite (written unchanged as one item, so a Binary Box text
// gives eight ".db %" lines) and the two lines that hold double quotes: the
// include of the shell's header and the program's description.
QByteArray ionDemoSource(const QString &boxCopy, const QString &includeLine,
                         const QString &descriptionLine);
