#include "quietplatform.h"

void QuietPlatform::showError(QWidget *, const QString &title, const QString &text)
{
    error = title + QStringLiteral(": ") + text;
}
