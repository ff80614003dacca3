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
    void Dir1_Change() override;
    void Command1_Click();
};
