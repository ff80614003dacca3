// Checks an Ion demo source that the program wrote somewhere else (the
// browser's download, say) as a calculator programmer would use it: the file
// holds exactly what the export writes for the given sprite, and it assembles
// for the TI-83 and the TI-83 Plus and runs there, showing that sprite.
//
// usage: vandrel_democheck FILE ROW...   (eight rows of eight "0"/"1" digits)
#include "demobuild.h"
#include "demorun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString &why)
{
    std::fprintf(stderr, "democheck: %s\n", qPrintable(why));
    return 1;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 1 + gridSide)
        return fail(QStringLiteral("usage: vandrel_democheck FILE ROW... (eight rows)"));
    const QStringList rows = arguments.mid(1);
    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    const QByteArray source = file.readAll();
    if (source != demoSource(rows))
        return fail(QStringLiteral("the file is not the source the export writes for that sprite"));
    QString why;
    if (!demoToolsPresent(&why))
        return fail(why);
    QTemporaryDir workspace;
    for (const bool plus : {false, true}) {
        const QString calculator = plus ? QStringLiteral("TI-83 Plus") : QStringLiteral("TI-83");
        DemoProgram program;
        Calculator::Picture seen;
        const QString folder = workspace.filePath(plus ? QStringLiteral("plus") : QStringLiteral("83"));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot make ") + folder);
        if (!assembleDemo(source, plus, folder, program, &why)
            || !runFromShell(program, plus, rows, &why, &seen)
            || !runFromHomeScreen(program, plus, &why, &seen))
            return fail(calculator + QStringLiteral(": ") + why);
    }
    std::printf("democheck: assembled for the TI-83 and the TI-83 Plus; both show the sprite\n");
    return 0;
}
