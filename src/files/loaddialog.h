#pragma once

#include "spritefiledialog.h"

class FileList;
class ChoiceCombo;

// The "Load" dialog: reads a 120-byte sprite file into the editor's Box and
// grid, and refuses a file of any other length.
class LoadDialog : public SpriteFileDialog
{
    Q_OBJECT
public:
    explicit LoadDialog(WindowHost &host);

public slots:
    void Form_Load();
    void Dir1_Change() override;
    void File1_click();
    void Combo1_Click();
    void Command1_Click();

private:
    void refuse();

    FileList *File1 = nullptr;
    ChoiceCombo *Combo1 = nullptr;
};
