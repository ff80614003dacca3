#pragma once

#include "files/browsingdialog.h"

class QLabel;
class TextField;

// The export dialog "export": writes the Ion demo source for the sprite to
// the path in Text1. It works on BoxCopy, its own copy of the editor's Box
// taken at each opening, and stands beside the editor without blocking it.
class ExportDialog : public BrowsingDialog
{
    Q_OBJECT
public:
    explicit ExportDialog(WindowHost &host);

    // BoxCopy takes the editor's Box text; the menu item does this at each
    // opening.
    void takeBoxCopy();
    QString boxCopy() const;

public slots:
    void Form_Load();
    void Drive1_Change() override;
    void Dir1_Change() override;
    void ButtonOk_Click();

private:
    TextField *BoxCopy = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
};
