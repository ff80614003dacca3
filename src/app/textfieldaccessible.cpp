#include "textfieldaccessible.h"

#include "textfield.h"

TextFieldAccessible::TextFieldAccessible(QWidget *field)
    : QAccessibleWidget(field, QAccessible::StaticText)
{
}

QAccessibleInterface *TextFieldAccessible::create(const QString &, QObject *object)
{
    if (auto *field = qobject_cast<TextField *>(object))
        return new TextFieldAccessible(field);
    return nullptr;
}

QString TextFieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return static_cast<TextField *>(widget())->text();
    return QAccessibleWidget::text(t);
}
