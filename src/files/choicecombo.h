#pragma once

#include <QComboBox>

// A drop-down combo box with an editable text part whose itemChosen() means
// one thing: the user chose an item of its list (from the open list, or with
// the arrow keys that step through it). Typing, Return in the text part and
// leaving it choose nothing, and there is no completion that could turn
// typed text into an item. Its box keeps its design's size: where the
// desktop's font is too large for its items, they are drawn smaller, so that
// each shows whole.
class ChoiceCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceCombo(QWidget *parent);

    // Where the text part draws its text, in the text part's coordinates.
    QRect textArea() const;

signals:
    void itemChosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitItems();
};
