#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

// A multi-line text field that only the program writes. It keeps its text
// exactly as set (CR LF included) and shows it with no scroll bars. The box
// was laid out for a small system font: where the desktop's font is larger,
// the text is drawn smaller, down to a floor, so that its lines show whole;
// what still does not fit wraps.
// Disabled, it takes no focus and its clicks go to the window behind it, and
// its text looks inactive but stays readable.
class TextField : public QFrame
{
    Q_OBJECT
public:
    TextField(const QString &text, QWidget *parent);

    QString text() const { return content; }
    void setText(const QString &text);
    // The text as it is shown: every line end (CR LF, or a lone CR) is one
    // "\n". A screen reader reads this, so its offsets are those of the
    // characters on the screen.
    QString shownText() const;
    // Where character offset of shownText() is drawn, in the field's own
    // coordinates; an empty rectangle for an offset past the end.
    QRect characterRect(int offset) const;
    // The offset of the character drawn at point, or -1 where none is.
    int offsetAt(const QPoint &point) const;
    // The font the text is drawn in.
    QFont shownFont() const { return fitted; }
    // The colour the text is drawn in: disabled, as the field always is in
    // the windows, dimmer than normal text, yet still plainly readable.
    QColor textColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect textArea() const;
    void fitText();

    QString content;
    QFont fitted;
};
