#include "spritegrid.h"

#include "app/announce.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int cellSize = 22, cellPitch = 24;
}

SpriteGrid::SpriteGrid(QWidget *parent) : QWidget(parent)
{
    whiteShown.fill(true);
}

QRect SpriteGrid::cellRect(int k)
{
    return QRect(cellPitch * (cellColumn(k) - 1), cellPitch * (cellRow(k) - 1), cellSize,
                 cellSize);
}

int SpriteGrid::cellAt(QPoint point)
{
    if (point.x() < 0 || point.y() < 0)
        return 0;
    const int column = point.x() / cellPitch + 1, row = point.y() / cellPitch + 1;
    if (column > gridSide || row > gridSide || point.x() % cellPitch >= cellSize
        || point.y() % cellPitch >= cellSize)
        return 0;
    return cellNumber(row, column);
}

void SpriteGrid::setCell(int k)
{
    showWhite(k, false);
}

void SpriteGrid::clearCell(int k)
{
    showWhite(k, true);
}

void SpriteGrid::showWhite(int k, bool shown)
{
    if (whiteShown[k - 1] == shown)
        return;
    whiteShown[k - 1] = shown;
    update(cellRect(k));
    if (QAccessible::isActive()) {
        // A reader hears that the cell's check box, child k - 1 of the grid's
        // table, changed its checked state, and with it the description that
        // tells what a toggle does, which a reader that keeps what it was
        // told would otherwise read as it was.
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(k - 1);
        QAccessible::updateAccessibility(&event);
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        described.setChild(k - 1);
        QAccessible::updateAccessibility(&described);
    }
}

QString SpriteGrid::cellName(int k)
{
    return tr("Row %1, column %2").arg(cellRow(k)).arg(cellColumn(k));
}

void SpriteGrid::clickCell(int k)
{
    if (cell(k))
        emit blackClicked(k);
    else
        emit whiteClicked(k);
    announce(this, (cell(k) ? tr("%1 checked") : tr("%1 not checked")).arg(cellName(k)));
}

void SpriteGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (int k = 1; k <= cellCount; ++k) {
        const QRect place = cellRect(k);
        if (event->rect().intersects(place))
            painter.fillRect(place, whiteShown[k - 1] ? Qt::white : Qt::black);
    }
}

void SpriteGrid::mousePressEvent(QMouseEvent *event)
{
    // A new press ends whatever press came before, wherever it lands.
    pressedCell = 0;
    const int k = cellAt(event->position().toPoint());
    if (k == 0) {
        // The gaps are the window's: the press goes on to it.
        event->ignore();
        return;
    }
    pressedCell = event->button() == Qt::LeftButton ? k : 0;
    event->accept();
}

bool SpriteGrid::event(QEvent *event)
{
    // A press whose release this grid will not see is over: the grid is
    // hidden or disabled (a file dialog took the editor's place), or the
    // mouse went elsewhere. Its release must not count as a click later.
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
        pressedCell = 0;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SpriteGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button on the same cell.
    const int k = pressedCell;
    pressedCell = 0;
    if (k == 0) {
        // Not a press of this grid's: the window's, as the press was.
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint()) == k)
        clickCell(k);
}
