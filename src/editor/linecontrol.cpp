#include "linecontrol.h"

#include <QPainter>

LineControl::LineControl(const QLine &line, QWidget *parent) : QWidget(parent)
{
    setGeometry(qMin(line.x1(), line.x2()), qMin(line.y1(), line.y2()), qAbs(line.dx()) + 1,
                qAbs(line.dy()) + 1);
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), palette().windowText());
}
