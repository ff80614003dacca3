#pragma once

#include <QLabel>

// A word-wrapped label in a box of fixed size. The windows' boxes were laid
// out for a small system font; where the desktop's font is larger, this
// label draws its text in a smaller size, in half-point steps down to a
// floor, so the whole text still shows within the box, or within the part of
// it that no control placed over it covers.
class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    FittedLabel(const QString &text, QWidget *parent);

    // The part of the contents that no other control covers, where the text
    // shows whole.
    QRect uncoveredArea() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText();
};
