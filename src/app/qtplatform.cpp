#include "qtplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>

namespace {

// Runs a modal box, then hands the keyboard back to the window that asked.
// Without a window manager nothing else does, and that window's shortcuts
// would stay dead until it is clicked.
int runModal(QMessageBox &box, QWidget *parent)
{
    const int answer = box.exec();
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
    return answer;
}

}

void QtPlatform::beep()
{
    QApplication::beep();
}

bool QtPlatform::askYesNo(QWidget *parent, const QString &text)
{
    // No title of the program's own: the box carries the application's name
    // (its display name falls back to the name main() sets).
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return runModal(box, parent) == QMessageBox::Yes;
}

void QtPlatform::showError(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    runModal(box, parent);
}

void QtPlatform::putClipboardText(const QString &text, bool clearFirst)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clearFirst) {
        clipboard->clear();
        clipboard->setText(text);
        return;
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
}

void QtPlatform::endProgram()
{
    QCoreApplication::exit(0);
}
