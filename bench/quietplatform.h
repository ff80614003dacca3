#pragma once

#include "app/platform.h"

#include <QString>

// The platform for benchmarks: no sound, no modal box that would wait for a
// user. An error box that a benchmark did not expect is kept for it to report.
class QuietPlatform final : public Platform
{
public:
    void beep() override {}
    bool askYesNo(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &title, const QString &text) override;
    QString putClipboardText(const QString &, bool) override { return QString(); }
    void endProgram() override {}

    // The last error box's title and text; empty when none was shown.
    QString lastError() const { return error; }

private:
    QString error;
};
