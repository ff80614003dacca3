#pragma once

#include <QLine>
#include <QWidget>

// A one-pixel line in the window's default line colour. It takes no events:
// a click on it is a click on the window behind it.
class LineControl : public QWidget
{
public:
    LineControl(const QLine &line, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
