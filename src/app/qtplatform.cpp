#include "qtplatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Gives a box's default button the keyboard when the box is shown, so Enter
// answers it. Qt's browser platform activates a box before its buttons are
// shown; Qt then finds the default button hidden and gives the focus to the
// next one instead (No, in the Quit box).
class DefaultButtonFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (QPushButton *button = static_cast<QMessageBox *>(watched)->defaultButton())
                button->setFocus(Qt::ActiveWindowFocusReason);
        }
        return false;
    }
};

// Runs a modal box, then hands the keyboard back to the window that asked.
// Without a window manager nothing else does, and that window's shortcuts
// would stay dead until it is clicked.
int runModal(QMessageBox &box, QWidget *parent)
{
    // The texts name paths the user typed and files found on disk, which may
    // hold what looks like markup; they are shown, and read, as written.
    box.setTextFormat(Qt::PlainText);
    DefaultButtonFocus focus(&box);
    box.installEventFilter(&focus);
    const int answer = box.exec();
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
    return answer;
}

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
