#pragma once

#include <QLatin1String>
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

// Makes one control of a window's design: constructed with args and the
// window as parent, given its design name and place, and, where spokenName
// is not empty, the name a screen reader gives it. Controls made in tab
// order get the design's keyboard focus order.
template <typename Control, typename... Args>
Control *placeControl(QWidget *window, const char *name, const QRect &place,
                      const QString &spokenName, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., window);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    if (!spokenName.isEmpty())
        control->setAccessibleName(spokenName);
    return control;
}
