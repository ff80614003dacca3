#pragma once

#include "platform.h"

// The real platform: QMessageBox for the boxes (qtplatform.cpp); on the
// desktop QApplication::beep() and QClipboard (qtplatform_desktop.cpp), in
// the browser its audio, its clipboard and the page (qtplatform_wasm.cpp).
class QtPlatform final : public Platform
{
public:
    void beep() override;
    bool askYesNo(QWidget *parent, const QString &text) override;
    void showError(QWidget *parent, const QString &title, const QString &text) override;
    QString putClipboardText(const QString &text, bool clearFirst) override;
    void endProgram() override;
};
