#include "exportdialog.h"

#include "about/fittedlabel.h"
#include "app/placecontrol.h"
#include "app/platform.h"
#include "app/twips.h"
#include "app/windowhost.h"
#include "editor/textfield.h"
#include "files/browsing.h"
#include "files/drivelist.h"
#include "files/folderlist.h"
#include "files/savefile.h"
#include "model/iondemo.h"
#include "model/pathjoin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString defaultName = QStringLiteral("filename.asm");

}

ExportDialog::ExportDialog(WindowHost &host) : host(host)
{
    setObjectName(QStringLiteral("export"));
    setWindowTitle(tr("Export A Working ION Demo"));
    resize(twipsRect(0, 0, 5805, 3060).size());

    // Created in tab order: focus goes OK, drive list, folder list, path.
    Label1 = placeControl<FittedLabel>(
            this, "Label1", twipsRect(600, 120, 3615, 615), {},
            tr("This will Export an assembler source code for use with ION ONLY!! It can be "
               "assembled with the files that come with the ION development kit."));

    BoxCopy = placeControl<TextField>(this, "BoxCopy", twipsRect(240, 840, 1215, 1815),
                                      tr("Sprite to export"), QStringLiteral("    Binary Box"));
    BoxCopy->setEnabled(false);
    BoxCopy->setAccessibleDescription(tr("The copy of the Binary Box taken when this window "
                                         "was opened; OK writes it out"));

    ButtonOk = placeControl<QPushButton>(this, "ButtonOk", twipsRect(4440, 1920, 1215, 495),
                                         tr("OK"), tr("OK"));
    ButtonOk->setAccessibleDescription(tr("Writes the Ion demo source to the path"));

    Drive1 = placeControl<DriveList>(this, "Drive1", twipsRect(2040, 840, 1215, 315), tr("Drive"));
    Dir1 = placeControl<FolderList>(this, "Dir1", twipsRect(1800, 1320, 2055, 1215), tr("Folder"));

    Text1 = placeControl<QLineEdit>(this, "Text1", twipsRect(2400, 2640, 3135, 285), tr("Path"),
                                    QStringLiteral("Text1"));
    Text1->setAccessibleDescription(tr("The file that OK writes"));

    Label2 = placeControl<QLabel>(this, "Label2", twipsRect(1920, 2640, 615, 255), {}, tr("Path:"));
    Label2->setBuddy(Text1);

    // Never shown: they hold the two source lines that contain double quotes,
    // and the writer reads them from here.
    Label3 = placeControl<QLabel>(this, "Label3", twipsRect(4080, 1080, 1335, 255), {},
                                  QStringLiteral("#include \"ion.inc\""));
    Label4 = placeControl<QLabel>(this, "Label4", twipsRect(4200, 360, 1335, 615), {},
                                  QStringLiteral(".db \"Sprite Display\", 0"));
    for (QLabel *label : {Label2, Label3, Label4})
        label->setTextFormat(Qt::PlainText);
    Label3->hide();
    Label4->hide();

    connect(Drive1, &DriveList::driveChanged, this, &ExportDialog::Drive1_Change);
    connect(Dir1, &FolderList::folderChanged, this, &ExportDialog::Dir1_Change);
    connect(Dir1, &FolderList::cannotOpen, this, &ExportDialog::showError);
    connect(ButtonOk, &QPushButton::clicked, this, &ExportDialog::ButtonOk_Click);

    Form_Load();
}

QString ExportDialog::boxCopy() const
{
    return BoxCopy->text();
}

void ExportDialog::setBoxCopy(const QString &text)
{
    BoxCopy->setText(text);
}

QString ExportDialog::pathText() const
{
    return Text1->text();
}

void ExportDialog::Form_Load()
{
    BoxCopy->setText(host.boxText());
    Dir1->setFolder(homeFolder());
    Text1->setText(joinPath(Dir1->folderPath(), defaultName));
}

void ExportDialog::Drive1_Change()
{
    Dir1->setFolder(Drive1->selectedDrive());
    Text1->setText(joinPath(Dir1->folderPath(), defaultName));
}

void ExportDialog::Dir1_Change()
{
    Text1->setText(joinPath(Dir1->folderPath(), defaultName));
}

void ExportDialog::ButtonOk_Click()
{
    // The path is taken as typed: no trimming, no extension added.
    const QString path = Text1->text();
    const QByteArray source = ionDemoSource(BoxCopy->text(), Label3->text(), Label4->text());
    const QString failure = saveWholeFile(path, source);
    if (!failure.isEmpty()) {
        showError(cannotSaveMessage(path, failure));
        return;
    }
    host.putAway(WindowId::Export);
}

void ExportDialog::showError(const QString &message)
{
    host.platform().showError(this, tr("Error"), message);
}
