#include "loaddialog.h"

#include "app/errormessages.h"
#include "app/placecontrol.h"
#include "app/platform.h"
#include "app/twips.h"
#include "app/wrapbutton.h"
#include "browsing.h"
#include "choicecombo.h"
#include "filelist.h"
#include "model/pathjoin.h"
#include "model/spritefile.h"
#include "regularfile.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString spriteFilesItem = QStringLiteral("*.83B Files");
const QString allFilesItem = QStringLiteral("All Files");
}

LoadDialog::LoadDialog(WindowHost &host)
    : SpriteFileDialog(host, WindowId::Load, "Load", tr("Load"))
{
    // Made in tab order.
    makeDriveList(twipsRect(1200, 0, 1215, 315));
    makeFolderList(twipsRect(0, 360, 1815, 1665));
    makePathField("Path", twipsRect(840, 2160, 3135, 285));
    makePathLabel("Pathstart", twipsRect(240, 2160, 375, 255));
    auto *ok = placeControl<WrapButton>(this, "Command1", twipsRect(3480, 720, 1215, 495), {},
                                         tr("Ok"));
    auto *cancel = placeControl<WrapButton>(this, "Command2", twipsRect(3480, 1560, 1215, 495),
                                             {}, tr("Cancel"));
    File1 = placeControl<FileList>(this, "File1", twipsRect(1920, 360, 1455, 1650), tr("Files"));
    Combo1 = placeControl<ChoiceCombo>(this, "Combo1", twipsRect(1440, 2640, 1215, 315),
                                       tr("File type"));
    Combo1->lineEdit()->setAccessibleName(tr("File type"));
    Combo1->setEditText(QStringLiteral("Combo1"));

    connect(File1, &FileList::fileClicked, this, &LoadDialog::File1_click);
    connect(Combo1, &ChoiceCombo::itemChosen, this, &LoadDialog::Combo1_Click);
    connect(ok, &QPushButton::clicked, this, &LoadDialog::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &LoadDialog::Command2_Click);

    Form_Load();
}

void LoadDialog::Form_Load()
{
    openStartFolder(bareDriveFolder());
    Combo1->addItem(spriteFilesItem);
    Combo1->addItem(allFilesItem);
    Combo1->setEditText(Combo1->itemText(0));
}

void LoadDialog::Dir1_Change()
{
    File1->setFolder(folderPath());
}

void LoadDialog::File1_click()
{
    const QString name = File1->selectedName();
    if (!name.isEmpty())
        setPathText(joinPath(folderPath(), name));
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
    const QString path = pathText();
    // Only a regular file, opened without waiting: a named pipe would block
    // the open until some program writes to it.
    QFile file(path);
    const QString failure = openRegularFileForReading(path, file);
    if (!failure.isEmpty()) {
        showError(cannotOpenMessage(path, failure));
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
    host.setSprite(sprite->boxText, sprite->cells);
    host.returnToEditor(id);
}

void LoadDialog::refuse()
{
    host.platform().beep();
    showError(tr("That is an invalid 83b file"));
    host.returnAfterRefusal(id);
}
