#pragma once

#include "spritefiledialog.h"

// The "Save" dialog: writes the editor's Box text and a line end to the file
// its path field names.
class SaveDialog : public SpriteFileDialog
{
    Q_OBJECT
public:
    explicit SaveDialog(WindowHost &host);

public slots:
    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void Command1_Click();
};
