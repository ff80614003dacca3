#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of a cell image. A cell is two images stacked
// (black behind, white in front), and Qt reports a covered widget as visible;
// this interface reports an image that its sibling covers as invisible, so a
// reader meets exactly one image per cell and its name tells the cell's state.
// Pressing the image through the reader clicks it.
class CellAccessible : public QAccessibleWidget
{
public:
    explicit CellAccessible(QWidget *image);

    // For QAccessible::installFactory: an interface for each cell image.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    // "Row 3, column 5, set" for a black image, "..., clear" for a white one.
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    bool showing() const;
};
