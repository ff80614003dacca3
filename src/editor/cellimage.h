#pragma once

#include "clickablewidget.h"

#include <QColor>

// One of a cell's two pictures: a square of one colour at its natural size.
class CellImage : public ClickableWidget
{
public:
    CellImage(const QColor &colour, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour;
};
