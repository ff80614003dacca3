#include "fakeplatform.h"

bool FakePlatform::askYesNo(QWidget *, const QString &text)
{
    questions.append({QString(), text});
    return answerYes;
}

void FakePlatform::showError(QWidget *, const QString &title, const QString &text)
{
    errors.append({title, text});
}

QString FakePlatform::putClipboardText(const QString &text, bool clearFirst)
{
    if (!clipboardRefusal.isEmpty())
        return clipboardRefusal;
    if (clearFirst)
        clipboardHasOtherData = false;
    clipboardText = text;
    ++clipboardWrites;
    return QString();
}
