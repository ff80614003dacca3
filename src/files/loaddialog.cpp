#include "loaddialog.h"

#include "app/platform.h"
#include "app/placecontrol.h"
#include "app/twips.h"
#include "browsing.h"
#include "drivelist.h"
#include "filelist.h"
#include "folderlist.h"
#include "model/pathjoin.h"
#include "model/spritefile.h"
#include "savefile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString spriteFilesItem = QStringLiteral("*.83B Files");
const QString allFilesItem = QStringLiteral("All Files");
}

LoadDialog::LoadDialog(WindowHost &host) : SpriteFileDialog(host, WindowId::Load, tr("Load"))
{
    // Created in tab order.
    Drive1 = placeControl<DriveList>(this, "Drive1", twipsRect(1200, 0, 1215, 315), tr("Drive"));
    Dir1 = placeControl<FolderList>(this, "Dir1", twipsRect(0, 360, 1815, 1665), tr("Folder"));
    Path = placeControl<QLineEdit>(this, "Path", twipsRect(840, 2160, 3135, 285), tr("Path"));
    auto *pathLabel = placeControl<QLabel>(this, "Pathstart", twipsRect(240, 2160, 375, 255), {},
                                           tr("Path:"));
    pathLabel->setBuddy(Path);
    auto *ok = placeControl<QPushButton>(this, "Command1", twipsRect(3480, 720, 1215, 495), {},
                                         tr("Ok"));
    auto *cancel = placeControl<QPushButton>(this, "Command2", twipsRect(3480, 1560, 1215, 495),
                                             {}, tr("Cancel"));
    File1 = placeControl<FileList>(this, "File1", twipsRect(1920, 360, 1455, 1650), tr("Files"));
    Combo1 = placeControl<QComboBox>(this, "Combo1", twipsRect(1440, 2640, 1215, 315),
                                     tr("File type"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setEditText(QStringLiteral("Combo1"));

    connect(Drive1, &DriveList::driveChanged, this, &LoadDialog::Drive1_Change);
    connect(Dir1, &FolderList::folderChanged, this, &LoadDialog::Dir1_Change);
    connect(Dir1, &FolderList::cannotOpen, this, &LoadDialog::showError);
    connect(File1, &FileList::fileClicked, this, &LoadDialog::File1_click);
    connect(Combo1, &QComboBox::activated, this, &LoadDialog::Combo1_Click);
    connect(ok, &QPushButton::clicked, this, &LoadDialog::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &LoadDialog::Command2_Click);

    Form_Load();
}

void LoadDialog::Form_Load()
{
    Dir1->setFolder(homeFolder());
    Path->setText(joinPath(Dir1->folderPath(), QStringLiteral("filename.83B")));
    Combo1->addItem(spriteFilesItem);
    Combo1->addItem(allFilesItem);
    Combo1->setEditText(Combo1->itemText(0));
}

void LoadDialog::Drive1_Change()
{
    Dir1->setFolder(Drive1->selectedDrive());
}

void LoadDialog::Dir1_Change()
{
    File1->setFolder(Dir1->folderPath());
}

void LoadDialog::File1_click()
{
    const QString name = File1->selectedName();
    if (!name.isEmpty())
        Path->setText(joinPath(Dir1->folderPath(), name));
}

void LoadDialog::Combo1_Click()
{
    const QString text = Combo1->currentText();
    if (text == spriteFilesItem)
        File1->setPattern(QStringLiteral("*.83B"));
    if (text == allFilesItem)
        File1->setPattern(QStringLiteral("*.*"));
}

void LoadDialog::Command1_Click()
{
    const QString path = Path->text();
    if (path.trimmed().isEmpty()) {
        showError(cannotOpenMessage(path, tr("No file name was given.")));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(cannotOpenMessage(path, file.errorString()));
        return;
    }
    // The length decides before anything is read, so a huge file is never
    // read into memory.
    if (file.size() != spriteFileSize) {
        refuse();
        return;
    }
    const QByteArray bytes = file.read(spriteFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        showError(cannotOpenMessage(path, file.errorString()));
        return;
    }
    const std::optional<LoadedSprite> sprite = readSpriteFile(bytes);
    if (!sprite) {
        refuse();
        return;
    }
    file.close();
    host.putSprite(sprite->boxText, sprite->cells);
    host.returnToEditor(WindowId::Load);
}

void LoadDialog::refuse()
{
    host.platform().beep();
    showError(tr("That is an invalid 83b file"));
    host.returnAfterRefusal(WindowId::Load);
}
