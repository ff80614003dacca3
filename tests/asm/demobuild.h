#pragma once

#include "model/binarybox.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Builds the exported demo the way a calculator programmer would: the C
// preprocessor resolves the include of the test's ion.inc, the target switch
// and the bcall macro, then a real Z80 assembler (asm80) makes the program.

// One assembled program: its bytes from origin on, and asm80's listing, whose
// symbol table gives the addresses of the labels and of the include's names.
struct DemoProgram {
    int origin = -1;
    QByteArray bytes;
    QByteArray listing;

    // The value of a label or equate as the listing spells it (upper case,
    // a leading underscore made "SYM_"); -1 when it is not there.
    int symbol(const char *name) const;
};

// Whether node, cpp and the installed asm80 are all there; says which is not.
bool demoToolsPresent(QString *why);

// A sprite given row by row as strings of eight "0"/"1" digits.
Cells cellsFromRows(const QStringList &rows);

// The source that the export writes for that sprite, with the dialog's two
// fixed lines.
QByteArray demoSource(const QStringList &rows);

// Assembles source for the TI-83 Plus (plus) or the TI-83; every file goes
// into folder.
bool assembleDemo(const QByteArray &source, bool plus, const QString &folder,
                  DemoProgram &program, QString *why);
