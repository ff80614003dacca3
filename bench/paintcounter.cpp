#include "paintcounter.h"

#include <QEvent>

PaintCounter::PaintCounter(std::initializer_list<QObject *> watched)
{
    for (QObject *object : watched)
        object->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}
