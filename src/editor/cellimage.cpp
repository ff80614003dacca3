#include "cellimage.h"

#include <QPainter>

CellImage::CellImage(const QColor &colour, QWidget *parent)
    : ClickableWidget(parent), colour(colour)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CellImage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), colour);
}
