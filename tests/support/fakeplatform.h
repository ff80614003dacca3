#pragma once

#include "app/platform.h"

#include <QString>
#include <QStringList>

// Stands in for the desktop in widget tests: counts beeps, answers question
// boxes with a set answer and records every box, clipboard write and end.
class FakePlatform final : public Platform
{
public:
    struct Box {
        QString title;
        QString text;
    };

    void beep() override { ++beeps; }
    bool askYesNo(QWidget *, const QString &text) override;
    void showError(QWidget *, const QString &title, const QString &text) override;
    QString putClipboardText(const QString &text, bool clearFirst) override;
    void endProgram() override { ++ends; }

    bool answerYes = false;
    int beeps = 0;
    int ends = 0;
    QList<Box> questions;
    QList<Box> errors;
    // What the clipboard holds: its text and whether other formats survived.
    QString clipboardText;
    bool clipboardHasOtherData = false;
    int clipboardWrites = 0;
    // Set, the clipboard refuses every write with this reason.
    QString clipboardRefusal;
};
