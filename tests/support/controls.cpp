#include "controls.h"

namespace {

QString windowName(const QWidget *window)
{
    const QString name = window->objectName();
    return name.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : name;
}

}

QString missingControl(const QWidget *window, const char *typeName, const QString &name)
{
    if (!window)
        return QStringLiteral("%1 %2: its window is not there").arg(QLatin1String(typeName), name);
    return QStringLiteral("%1 %2 in the window %3")
        .arg(QLatin1String(typeName), name, windowName(window));
}

bool shownAndEnabled(const QWidget *widget, QString &failure)
{
    if (!widget) {
        failure = QStringLiteral("no window");
        return false;
    }
    QStringList faults;
    if (!widget->isVisible())
        faults << QStringLiteral("hidden");
    if (!widget->isEnabled())
        faults << QStringLiteral("disabled");
    if (faults.isEmpty())
        return true;
    failure = QStringLiteral("%1 is %2").arg(windowName(widget), faults.join(QStringLiteral(" and ")));
    return false;
}

void click(QWidget *control, QPoint at)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}
