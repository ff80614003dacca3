#pragma once

#include "clickablewidget.h"

// One of a cell's two pictures: a square of one colour at its natural size.
// The black picture is the set cell's, the white one the clear cell's.
class CellImage : public ClickableWidget
{
public:
    CellImage(int cell, bool black, QWidget *parent);

    int cell() const { return number; }
    bool showsSet() const { return black; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int number;
    bool black;
};
