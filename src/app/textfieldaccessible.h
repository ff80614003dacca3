#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of a read-only text field (Box, BoxCopy): static
// text whose value is the field's whole text.
class TextFieldAccessible : public QAccessibleWidget
{
public:
    explicit TextFieldAccessible(QWidget *field);

    // For QAccessible::installFactory: an interface for each TextField.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
};
