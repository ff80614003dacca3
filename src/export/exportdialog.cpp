#include "exportdialog.h"

#include "app/errormessages.h"
#include "app/fittedlabel.h"
#include "app/placecontrol.h"
#include "app/textfield.h"
#include "app/twips.h"
#include "app/wrapbutton.h"
#include "files/browsing.h"
#include "files/savefile.h"
#include "model/iondemo.h"

#include <QLabel>
#include <QPushButton>

ExportDialog::ExportDialog(WindowHost &host)
    : BrowsingDialog(host, "export", tr("Export A Working ION Demo"),
                     twipsRect(0, 0, 5805, 3060), QStringLiteral("filename.asm"))
{
    // Made in tab order: focus goes OK, drive list, folder list, path.
    placeControl<FittedLabel>(
            this, "Label1", twipsRect(600, 120, 3615, 615), {},
            tr("This will Export an assembler source code for use with ION ONLY!! It can be "
               "assembled with the files that come with the ION development kit."));

    BoxCopy = placeControl<TextField>(this, "BoxCopy", twipsRect(240, 840, 1215, 1815),
                                      tr("Sprite to export"), QStringLiteral("    Binary Box"));
    BoxCopy->setEnabled(false);
    BoxCopy->setAccessibleDescription(tr("The copy of the Binary Box taken when this window "
                                         "was opened; OK writes it out"));

    auto *ok = placeControl<WrapButton>(this, "ButtonOk", twipsRect(4440, 1920, 1215, 495),
                                         tr("OK"), tr("OK"));
    ok->setAccessibleDescription(tr("Writes the Ion demo source to the path"));

    makeDriveList(twipsRect(2040, 840, 1215, 315));
    makeFolderList(twipsRect(1800, 1320, 2055, 1215));
    makePathField("Text1", twipsRect(2400, 2640, 3135, 285), QStringLiteral("Text1"));
    makePathLabel("Label2", twipsRect(1920, 2640, 615, 255));

    // Never shown: they hold the two source lines that contain double quotes,
    // and the writer reads them from here.
    Label3 = placeControl<QLabel>(this, "Label3", twipsRect(4080, 1080, 1335, 255), {},
                                  QStringLiteral("#include \"ion.inc\""));
    Label4 = placeControl<QLabel>(this, "Label4", twipsRect(4200, 360, 1335, 615), {},
                                  QStringLiteral(".db \"Sprite Display\", 0"));
    for (QLabel *label : {Label3, Label4}) {
        label->setTextFormat(Qt::PlainText);
        label->hide();
    }

    connect(ok, &QPushButton::clicked, this, &ExportDialog::ButtonOk_Click);

    Form_Load();
}

void ExportDialog::takeBoxCopy()
{
    BoxCopy->setText(host.boxText());
}

QString ExportDialog::boxCopy() const
{
    return BoxCopy->text();
}

void ExportDialog::Form_Load()
{
    // BoxCopy is taken by the menu item right after loading, so it is not
    // taken here as well.
    openStartFolder(driveRootFolder());
}

void ExportDialog::Drive1_Change()
{
    BrowsingDialog::Drive1_Change();
    setPathText(defaultPath());
}

void ExportDialog::Dir1_Change()
{
    setPathText(defaultPath());
}

void ExportDialog::ButtonOk_Click()
{
    // The path is taken as typed: no trimming, no extension added.
    const QString path = pathText();
    const QByteArray source = ionDemoSource(BoxCopy->text(), Label3->text(), Label4->text());
    const QString failure = saveWholeFile(path, source);
    if (!failure.isEmpty()) {
        showError(cannotSaveMessage(path, failure));
        return;
    }
    host.putAway(WindowId::Export);
}
