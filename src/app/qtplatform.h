#pragma once

#include "platform.h"

// The real desktop: QMessageBox, QApplication::beep() and QClipboard.
class QtPlatform final : public Platform
{
public:
    void beep() override;
    bool askYesNo(QWidget *parent, const QString &text) override;
    void showError(QWidget *parent, const QString &title, const QString &text) override;
    void putClipboardText(const QString &text, bool clearFirst) override;
    void endProgram() override;
};
