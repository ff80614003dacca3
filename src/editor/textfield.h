#pragma once

#include <QFrame>
#include <QString>

// A multi-line text field that only the program writes. It keeps its text
// exactly as set (CR LF included) and shows it wrapped, with no scroll bars.
// Disabled, it takes no focus and its clicks go to the window behind it.
class TextField : public QFrame
{
    Q_OBJECT
public:
    TextField(const QString &text, QWidget *parent);

    QString text() const { return content; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString content;
};
