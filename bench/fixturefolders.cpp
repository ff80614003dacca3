#include "fixturefolders.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace {

QTemporaryDir &root()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("cannot make a temporary folder: %s", qPrintable(dir.errorString()));
    return dir;
}

// Makes root/name once; fill adds its entries.
template <typename Fill>
QString made(const QString &name, Fill fill)
{
    static QMap<QString, QString> done;
    if (done.contains(name))
        return done.value(name);
    const QString path = root().filePath(name);
    if (!QDir().mkpath(path))
        qFatal("cannot make %s", qPrintable(path));
    fill(QDir(path));
    done.insert(name, path);
    return path;
}

}

namespace FixtureFolders {

QString withFiles(int count)
{
    return made(QStringLiteral("files%1").arg(count), [count](const QDir &dir) {
        for (int i = 0; i < count; ++i) {
            QFile file(dir.filePath(
                    QStringLiteral("sprite%1.%2").arg(i, 6, 10, QLatin1Char('0'))
                            .arg(i % 2 ? QStringLiteral("83b") : QStringLiteral("83B"))));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot make %s", qPrintable(file.fileName()));
        }
    });
}

QString withSubfolders(int count)
{
    return made(QStringLiteral("folders%1").arg(count), [count](const QDir &dir) {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("Folder%1").arg(i, 6, 10, QLatin1Char('0'));
            if (!dir.mkdir(name))
                qFatal("cannot make %s", qPrintable(dir.filePath(name)));
        }
    });
}

QString empty()
{
    return made(QStringLiteral("empty"), [](const QDir &) {});
}

}
