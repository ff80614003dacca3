#pragma once

#include <QString>
#include <QWidget>
#include <QtTest>

// Finding a window's controls by name, and checking the state of a window,
// so that a test fails with a message that says what is wrong.

// What a missing control is called in a failure: "the QPushButton Command1 of
// the window Save", or the same for no window at all.
QString missingControl(const QWidget *window, const char *typeName, const QString &name);

// The control named name of window, as a T: true with found set, or false
// with failure naming the control and the window.
template <typename T>
bool findControl(const QWidget *window, const QString &name, T *&found, QString &failure)
{
    found = window ? window->findChild<T *>(name) : nullptr;
    if (found)
        return true;
    failure = QStringLiteral("no %1").arg(missingControl(window, T::staticMetaObject.className(), name));
    return false;
}

// Declares var, a Type *, as the control name of window; when there is no
// such control the test fails there and says which one is missing.
#define FIND_CONTROL(Type, var, window, name)                                                \
    Type *var = nullptr;                                                                     \
    do {                                                                                     \
        QString controlFailure_;                                                             \
        QVERIFY2(findControl((window), (name), var, controlFailure_), qPrintable(controlFailure_)); \
    } while (false)

// True when widget is shown and enabled; otherwise failure says which of the
// two it is not.
bool shownAndEnabled(const QWidget *widget, QString &failure);

#define VERIFY_SHOWN_AND_ENABLED(widget)                                                     \
    do {                                                                                     \
        QString stateFailure_;                                                               \
        QVERIFY2(shownAndEnabled((widget), stateFailure_), qPrintable(stateFailure_));     \
    } while (false)

// A left click on control, as a user makes one: at the point at of the
// control, or at its centre when none is given.
void click(QWidget *control, QPoint at = QPoint());
