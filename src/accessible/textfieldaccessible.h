#pragma once

#include "textrange.h"

#include <QAccessibleWidget>

class TextField;

// What a screen reader sees of a read-only text field (Box, BoxCopy): a
// multi-line text that only the program writes. The field takes no focus and
// no typing, but a reader reads its whole text through the text interface,
// by character, word or line, and hears each new text as it is written.
class TextFieldAccessible : public QAccessibleWidget, public ProgramTextInterface
{
public:
    explicit TextFieldAccessible(QWidget *field);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;
    // The value is the field's exact text, line ends as stored.
    QString text(QAccessible::Text t) const override;
    using ProgramTextInterface::text;

    // The text interface reads the text as shown (TextField::shownText()),
    // each character where the field draws it.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;

protected:
    QString programText() const override;

private:
    const TextField *field() const;
};
