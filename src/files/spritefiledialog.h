#pragma once

#include "browsingdialog.h"

// What the save and load dialogs add to browsing: "Cancel", and the way back
// to the editor when the dialog is left or closed through its frame.
class SpriteFileDialog : public BrowsingDialog
{
    Q_OBJECT
public slots:
    void Command2_Click();
    void Form_Terminate();

protected:
    SpriteFileDialog(WindowHost &host, WindowId id, const char *name, const QString &caption);

    void closeEvent(QCloseEvent *event) override;

    const WindowId id;
};
