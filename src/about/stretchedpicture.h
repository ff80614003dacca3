#pragma once

#include <QImage>
#include <QWidget>

// A picture stretched to fill the control, pixel for pixel without smoothing,
// so a small pixel-art picture stays sharp when shown large.
class StretchedPicture : public QWidget
{
    Q_OBJECT
public:
    StretchedPicture(const QImage &picture, QWidget *parent);

    QImage picture() const { return image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image;
};
