#include "exportdialog.h"

#include "about/fittedlabel.h"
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

QLabel *addLabel(const char *name, const QString &caption, const QRect &place, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}

ExportDialog::ExportDialog(WindowHost &host) : host(host)
{
    setObjectName(QStringLiteral("export"));
    setWindowTitle(tr("Export A Working ION Demo"));
    resize(twipsRect(0, 0, 5805, 3060).size());

    // Created in tab order: focus goes OK, drive list, folder list, path.
    Label1 = new FittedLabel(tr("This will Export an assembler source code for use with ION "
                                "ONLY!! It can be assembled with the files that come with the "
                                "ION development kit."),
                             this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(600, 120, 3615, 615));

    BoxCopy = new TextField(QStringLiteral("    Binary Box"), this);
    BoxCopy->setObjectName(QStringLiteral("BoxCopy"));
    BoxCopy->setGeometry(twipsRect(240, 840, 1215, 1815));
    BoxCopy->setEnabled(false);
    BoxCopy->setAccessibleName(tr("Sprite to export"));
    BoxCopy->setAccessibleDescription(tr("The copy of the Binary Box taken when this window "
                                         "was opened; OK writes it out"));

    ButtonOk = new QPushButton(tr("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(twipsRect(4440, 1920, 1215, 495));
    ButtonOk->setAccessibleName(tr("OK"));
    ButtonOk->setAccessibleDescription(tr("Writes the Ion demo source to the path"));

    Drive1 = new DriveList(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twipsRect(2040, 840, 1215, 315));
    Drive1->setAccessibleName(tr("Drive"));

    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twipsRect(1800, 1320, 2055, 1215));
    Dir1->setAccessibleName(tr("Folder"));

    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(2400, 2640, 3135, 285));
    Text1->setAccessibleName(tr("Path"));
    Text1->setAccessibleDescription(tr("The file that OK writes"));

    Label2 = addLabel("Label2", tr("Path:"), twipsRect(1920, 2640, 615, 255), this);
    Label2->setBuddy(Text1);

    // Never shown: they hold the two source lines that contain double quotes,
    // and the writer reads them from here.
    Label3 = addLabel("Label3", QStringLiteral("#include \"ion.inc\""),
                      twipsRect(4080, 1080, 1335, 255), this);
    Label3->hide();
    Label4 = addLabel("Label4", QStringLiteral(".db \"Sprite Display\", 0"),
                      twipsRect(4200, 360, 1335, 615), this);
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
