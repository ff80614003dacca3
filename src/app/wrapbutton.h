#pragma once

#include <QFont>
#include <QPushButton>

// A push button whose caption wraps onto several lines when it is wider than
// the button, as the editor's tall buttons need. The button keeps its
// design's size: where the desktop's font is too large for the caption, the
// caption is drawn smaller, so that it shows whole; the dialogs' short
// buttons need that under styles with wide margins, such as Windows'.
class WrapButton : public QPushButton
{
public:
    WrapButton(const QString &caption, QWidget *parent);

    // Where the caption is drawn, and the font it is drawn in.
    QRect captionArea() const;
    QFont shownFont() const { return fitted; }
    static constexpr int captionFlags = Qt::AlignCenter | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitCaption();

    QFont fitted;
};
