#include "stretchedpicture.h"

#include <QPainter>

StretchedPicture::StretchedPicture(const QImage &picture, QWidget *parent)
    : QWidget(parent), image(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StretchedPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image);
}
