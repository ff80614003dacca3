#pragma once

#include "model/binarybox.h"

#include <QMainWindow>

class SpriteGrid;
class TextField;
class WindowHost;

// The editor window "Sprite": the 8x8 grid, the Binary Box field, the four
// buttons and the File, Edit and About menus. The grid's cells are the
// sprite; Box holds the rendered copy, changed only by Update, New and a
// load.
class EditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit EditorWindow(WindowHost &host);

    // Cell k is set while its white image is hidden.
    bool cell(int k) const;
    SpriteGrid *grid() const { return cellGrid; }
    void setCell(int k);
    void clearCell(int k);
    Cells cells() const;
    void clearGrid();
    void fillGrid();
    // A loaded sprite: Box gets the text, then cells 1..64 are set or cleared.
    void setSprite(const QString &boxText, const Cells &cells);

    QString boxText() const;
    void setBoxText(const QString &text);

public slots:
    void white_click(int k);
    void black_click(int k);
    void form_click();
    void update_Click();
    void copy_Click();
    void Command1_Click();
    void Command2_Click();
    void Newmen_Click();
    void Savemen_Click();
    void Openmen_Click();
    void exportmen_Click();
    void Quitmen_Click();
    void copymen_Click();
    void fillmen_Click();
    void authormen_Click();
    void programmen_click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLines(QWidget *surface);
    void buildButtons(QWidget *surface);
    void buildMenus();
    void placeClientArea();
    // Both copy commands; a clipboard that refuses the text gives the
    // "Error" box with its reason.
    void copyBox(bool clearFirst);

    WindowHost &host;
    SpriteGrid *cellGrid = nullptr;
    TextField *box = nullptr;
};
