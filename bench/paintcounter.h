#pragma once

#include <QObject>

#include <initializer_list>

// Counts the paint events the watched widgets receive, so a benchmark can
// tell that what it timed really reached the screen.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(std::initializer_list<QObject *> watched);

    int count() const { return paints; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int paints = 0;
};
