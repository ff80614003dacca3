#pragma once

#include "app/windowhost.h"

#include <QWidget>

class DriveList;
class FolderList;
class QLineEdit;

// What the three file dialogs share: the drive list, the folder list and the
// path field with its "Path:" label, the handlers that keep the path field in
// step with the lists, and the "Error" box. A dialog makes these controls
// with the make functions, in its own tab order among its other controls.
class BrowsingDialog : public QWidget
{
    Q_OBJECT
public:
    QString pathText() const;

public slots:
    // Opens the picked drive in the folder list; the path field follows
    // through Dir1_Change.
    virtual void Drive1_Change();
    virtual void Dir1_Change() = 0;

protected:
    // defaultName is the file name that browsing puts after the folder.
    BrowsingDialog(WindowHost &host, const char *name, const QString &caption,
                   const QRect &client, const QString &defaultName);

    void makeDriveList(const QRect &place);
    void makeFolderList(const QRect &place);
    void makePathField(const char *name, const QRect &place, const QString &text = QString());
    void makePathLabel(const char *name, const QRect &place);

    // The folder list opens folder (see browsing.h for where each dialog
    // starts), and the path field names the default file in it.
    void openStartFolder(const QString &folder);

    QString selectedDrive() const;
    void openFolder(const QString &folder);
    QString folderPath() const;
    // The folder path joined with the default file name.
    QString defaultPath() const;
    void setPathText(const QString &text);

    void showError(const QString &message);

    WindowHost &host;

private:
    const QString defaultName;
    DriveList *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    QLineEdit *pathField = nullptr;
};
