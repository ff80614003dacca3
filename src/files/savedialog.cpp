#include "savedialog.h"

#include "app/placecontrol.h"
#include "app/twips.h"
#include "browsing.h"
#include "drivelist.h"
#include "folderlist.h"
#include "model/pathjoin.h"
#include "model/spritefile.h"
#include "savefile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString defaultName = QStringLiteral("filename.83B");
}

SaveDialog::SaveDialog(WindowHost &host) : SpriteFileDialog(host, WindowId::Save, tr("Save"))
{
    // Created in tab order.
    Dir1 = placeControl<FolderList>(this, "Dir1", twipsRect(840, 720, 1815, 1665), tr("Folder"));
    Drive1 = placeControl<DriveList>(this, "Drive1", twipsRect(1200, 240, 1215, 315), tr("Drive"));
    auto *ok = placeControl<QPushButton>(this, "Command1", twipsRect(3120, 720, 1215, 495), {},
                                         tr("Ok"));
    auto *cancel = placeControl<QPushButton>(this, "Command2", twipsRect(3120, 1560, 1215, 495),
                                             {}, tr("Cancel"));
    auto *pathLabel = placeControl<QLabel>(this, "Pathstart", twipsRect(240, 2520, 375, 255), {},
                                           tr("Path:"));
    Path = placeControl<QLineEdit>(this, "Path", twipsRect(840, 2520, 3135, 285), tr("Path"));
    pathLabel->setBuddy(Path);

    connect(Drive1, &DriveList::driveChanged, this, &SaveDialog::Drive1_Change);
    connect(Dir1, &FolderList::folderChanged, this, &SaveDialog::Dir1_Change);
    connect(Dir1, &FolderList::cannotOpen, this, &SaveDialog::showError);
    connect(ok, &QPushButton::clicked, this, &SaveDialog::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &SaveDialog::Command2_Click);

    Form_Load();
}

void SaveDialog::Form_Load()
{
    Dir1->setFolder(homeFolder());
    Path->setText(joinPath(Dir1->folderPath(), defaultName));
}

void SaveDialog::Drive1_Change()
{
    Dir1->setFolder(Drive1->selectedDrive());
}

void SaveDialog::Dir1_Change()
{
    Path->setText(joinPath(Dir1->folderPath(), defaultName));
}

void SaveDialog::Command1_Click()
{
    const QString path = Path->text();
    const QString failure = saveWholeFile(path, spriteFileBytes(host.boxText()));
    if (!failure.isEmpty()) {
        showError(cannotSaveMessage(path, failure));
        return;
    }
    host.returnToEditor(WindowId::Save);
}
