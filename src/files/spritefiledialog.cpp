#include "spritefiledialog.h"

#include "app/twips.h"

#include <QCloseEvent>

SpriteFileDialog::SpriteFileDialog(WindowHost &host, WindowId id, const char *name,
                                   const QString &caption)
    : BrowsingDialog(host, name, caption, twipsRect(0, 0, 4680, 3195),
                     QStringLiteral("filename.83B")),
      id(id)
{
}

void SpriteFileDialog::Command2_Click()
{
    setPathText(QStringLiteral(" "));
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
