#pragma once

#include "app/windowhost.h"

#include <QWidget>

class DriveList;
class FolderList;
class QLineEdit;

// What the save and load dialogs share: the drive and folder lists, the path
// field, "Cancel", and the way back to the editor when the dialog is left or
// closed through its frame.
class SpriteFileDialog : public QWidget
{
    Q_OBJECT
public:
    QString pathText() const;

public slots:
    void Command2_Click();
    void Form_Terminate();

protected:
    SpriteFileDialog(WindowHost &host, WindowId id, const QString &caption);

    void showError(const QString &message);
    void closeEvent(QCloseEvent *event) override;

    WindowHost &host;
    DriveList *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    QLineEdit *Path = nullptr;

private:
    const WindowId id;
};
