#include "cellimage.h"

#include <QPainter>

CellImage::CellImage(int cell, bool black, QWidget *parent)
    : ClickableWidget(parent), number(cell), black(black)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CellImage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), black ? Qt::black : Qt::white);
}
