#include "savedialog.h"

#include "app/errormessages.h"
#include "app/placecontrol.h"
#include "app/twips.h"
#include "app/wrapbutton.h"
#include "browsing.h"
#include "model/spritefile.h"
#include "savefile.h"

#include <QPushButton>

SaveDialog::SaveDialog(WindowHost &host)
    : SpriteFileDialog(host, WindowId::Save, "Save", tr("Save"))
{
    // Made in tab order.
    makeFolderList(twipsRect(840, 720, 1815, 1665));
    makeDriveList(twipsRect(1200, 240, 1215, 315));
    auto *ok = placeControl<WrapButton>(this, "Command1", twipsRect(3120, 720, 1215, 495), {},
                                         tr("Ok"));
    auto *cancel = placeControl<WrapButton>(this, "Command2", twipsRect(3120, 1560, 1215, 495),
                                             {}, tr("Cancel"));
    makePathField("Path", twipsRect(840, 2520, 3135, 285));
    makePathLabel("Pathstart", twipsRect(240, 2520, 375, 255));

    connect(ok, &QPushButton::clicked, this, &SaveDialog::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &SaveDialog::Command2_Click);

    Form_Load();
}

void SaveDialog::Form_Load()
{
    openStartFolder(bareDriveFolder());
}

void SaveDialog::Dir1_Change()
{
    setPathText(defaultPath());
}

void SaveDialog::Command1_Click()
{
    const QString path = pathText();
    const QString failure = saveWholeFile(path, spriteFileBytes(host.boxText()));
    if (!failure.isEmpty()) {
        showError(cannotSaveMessage(path, failure));
        return;
    }
    host.returnToEditor(id);
}
