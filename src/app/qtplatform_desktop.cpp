#include "qtplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

void QtPlatform::beep()
{
    QApplication::beep();
}

QString QtPlatform::putClipboardText(const QString &text, bool clearFirst)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clearFirst) {
        clipboard->clear();
        clipboard->setText(text);
        return QString();
    }
    // Keep every other format the clipboard holds; only its text is replaced.
    auto *data = new QMimeData;
    if (const QMimeData *current = clipboard->mimeData()) {
        const QStringList formats = current->formats();
        for (const QString &format : formats) {
            if (!format.startsWith(QLatin1String("text/plain")))
                data->setData(format, current->data(format));
        }
    }
    data->setText(text);
    clipboard->setMimeData(data);
    return QString();
}

void QtPlatform::endProgram()
{
    QCoreApplication::exit(0);
}
