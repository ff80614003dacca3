#include "choicecombo.h"

#include <QKeyEvent>
#include <QLineEdit>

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
