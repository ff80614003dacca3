#pragma once

#include "model/binarybox.h"

#include <QRect>
#include <QWidget>

#include <array>

// The sprite grid, drawn in one widget: each of the 64 cells is a white
// 22 x 22 image in front of a black one, 24 pixels apart. The visibility flag
// of white image k is the whole state of cell k: hidden means set. The black
// images never change. Between the cells the window's own background shows,
// and a click there belongs to the window.
class SpriteGrid : public QWidget
{
    Q_OBJECT
public:
    explicit SpriteGrid(QWidget *parent);

    // Cell k (1..64) is set while its white image is hidden.
    bool cell(int k) const { return !whiteShown[k - 1]; }
    void setCell(int k);
    void clearCell(int k);

    // Where cell k lies, in the grid's own coordinates.
    static QRect cellRect(int k);
    // The cell under a point of the grid, or 0 in a gap.
    static int cellAt(QPoint point);
    // Cell k's name as a screen reader reads it: "Row 1, column 2".
    static QString cellName(int k);

    // A click on cell k reaches the front-most visible image: the white one
    // of a clear cell, the black one of a set cell. A screen reader is told
    // the cell's new state: a reader's click in its review of the window
    // leaves the focus where it was, so it would hear nothing of it.
    void clickCell(int k);

signals:
    void whiteClicked(int k);
    void blackClicked(int k);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showWhite(int k, bool shown);

    std::array<bool, cellCount> whiteShown;
    int pressedCell = 0;
};
