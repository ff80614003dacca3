#include "spritefiledialog.h"

#include "app/platform.h"
#include "app/twips.h"

#include <QCloseEvent>
#include <QLineEdit>

SpriteFileDialog::SpriteFileDialog(WindowHost &host, WindowId id, const QString &caption)
    : host(host), id(id)
{
    setObjectName(caption);
    setWindowTitle(caption);
    resize(twipsRect(0, 0, 4680, 3195).size());
}

QString SpriteFileDialog::pathText() const
{
    return Path->text();
}

void SpriteFileDialog::showError(const QString &message)
{
    host.platform().showError(this, tr("Error"), message);
}

void SpriteFileDialog::Command2_Click()
{
    Path->setText(QStringLiteral(" "));
    host.returnToEditor(id);
}

void SpriteFileDialog::Form_Terminate()
{
    Command2_Click();
}

void SpriteFileDialog::closeEvent(QCloseEvent *event)
{
    // A close through the frame unloads the dialog; the editor comes back as
    // it does after "Cancel".
    Form_Terminate();
    event->accept();
}
