#include "browsingdialog.h"

#include "app/fittedlabel.h"
#include "app/placecontrol.h"
#include "app/platform.h"
#include "browsing.h"
#include "drivelist.h"
#include "folderlist.h"
#include "model/pathjoin.h"

#include <QLineEdit>

BrowsingDialog::BrowsingDialog(WindowHost &host, const char *name, const QString &caption,
                               const QRect &client, const QString &defaultName)
    : host(host), defaultName(defaultName)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    resize(client.size());
}

void BrowsingDialog::makeDriveList(const QRect &place)
{
    Drive1 = placeControl<DriveList>(this, "Drive1", place, tr("Drive"));
    connect(Drive1, &DriveList::driveChanged, this, &BrowsingDialog::Drive1_Change);
}

void BrowsingDialog::makeFolderList(const QRect &place)
{
    Dir1 = placeControl<FolderList>(this, "Dir1", place, tr("Folder"));
    connect(Dir1, &FolderList::folderChanged, this, &BrowsingDialog::Dir1_Change);
    connect(Dir1, &FolderList::cannotOpen, this, &BrowsingDialog::showError);
}

void BrowsingDialog::makePathField(const char *name, const QRect &place, const QString &text)
{
    pathField = placeControl<QLineEdit>(this, name, place, tr("Path"), text);
}

void BrowsingDialog::makePathLabel(const char *name, const QRect &place)
{
    // A fitted label: the design's box is narrower than "Path:" in many
    // desktop fonts.
    auto *label = placeControl<FittedLabel>(this, name, place, {}, tr("Path:"));
    label->setBuddy(pathField);
}

void BrowsingDialog::openStartFolder(const QString &folder)
{
    openFolder(folder);
    setPathText(defaultPath());
}

void BrowsingDialog::Drive1_Change()
{
    openFolder(selectedDrive());
}

QString BrowsingDialog::selectedDrive() const
{
    return Drive1->selectedDrive();
}

void BrowsingDialog::openFolder(const QString &folder)
{
    Dir1->setFolder(folder);
}

QString BrowsingDialog::folderPath() const
{
    return Dir1->folderPath();
}

QString BrowsingDialog::defaultPath() const
{
    return joinPath(folderPath(), defaultName);
}

QString BrowsingDialog::pathText() const
{
    return pathField->text();
}

void BrowsingDialog::setPathText(const QString &text)
{
    pathField->setText(text);
}

void BrowsingDialog::showError(const QString &message)
{
    host.platform().showError(this, tr("Error"), message);
}
