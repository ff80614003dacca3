#include "choicecombo.h"

#include "app/shrinkfont.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionFrame>

namespace {
// A text field keeps two pixels clear at each side of its text, and one for
// the cursor after it; past that it scrolls.
constexpr int fieldTextMargin = 2, cursorWidth = 1;
}

ChoiceCombo::ChoiceCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The completer would make typed text that matches an item the current
    // item, and say it was activated.
    setCompleter(nullptr);
    // Leaving the text part ends its editing, and the combo box would then
    // make typed text that matches an item the current item and activate it.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, &ChoiceCombo::itemChosen);
}

void ChoiceCombo::keyPressEvent(QKeyEvent *event)
{
    // Return in the text part would reach the text field, whose returnPressed
    // makes text that matches an item the current item and activates it.
    // Left alone, the key goes on to the window, as it does from a text field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

QRect ChoiceCombo::textArea() const
{
    const QLineEdit *field = lineEdit();
    QStyleOptionFrame panel;
    panel.initFrom(field);
    panel.lineWidth = field->hasFrame()
            ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, field)
            : 0;
    const QRect contents = field->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &panel, field)
                                   .marginsRemoved(field->textMargins());
    return contents.adjusted(fieldTextMargin, 0, -fieldTextMargin - cursorWidth, 0);
}

void ChoiceCombo::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    fitItems();
}

void ChoiceCombo::fitItems()
{
    // Every item shows whole when chosen, and so does the text shown now.
    QStringList texts{currentText()};
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    const QSize area = textArea().size();
    QFont shown = parentWidget() ? parentWidget()->font() : QFont();
    for (const QString &text : texts)
        shown = fitFont(shown, text, area, Qt::AlignLeft | Qt::AlignVCenter);
    setFont(shown);
}
