#pragma once

#include <QLabel>

// A word-wrapped label in a box of fixed size. The windows' boxes were laid
// out for a small system font; where the desktop's font is larger, this
// label draws its text in a smaller size, in half-point steps down to a
// floor, so the whole text still shows within the box.
class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    FittedLabel(const QString &text, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText();
};
