#include "editorwindow.h"

#include "app/announce.h"

#include "app/errormessages.h"
#include "app/placecontrol.h"
#include "app/platform.h"
#include "app/twips.h"
#include "app/windowhost.h"
#include "clickablewidget.h"
#include "linecontrol.h"
#include "spritegrid.h"
#include "app/textfield.h"
#include "app/wrapbutton.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace {

constexpr int clientWidth = 5640, clientHeight = 6060;
constexpr int clientLeft = 1590, clientTop = 1875;
// The cells' bounding box: the first cell's corner to the last one's.
constexpr int gridLeft = 720, gridTop = 960, gridSize = 3570 - 720;

struct LineDesign {
    const char *name;
    int x1, y1, x2, y2;
};

constexpr LineDesign lineDesigns[] = {
    {"Line9", 3840, 720, 480, 720},   {"Line8", 3840, 3960, 480, 3960},
    {"Line7", 480, 720, 480, 3960},   {"Line6", 3840, 720, 3840, 3960},
    {"Line4", 1440, 3960, 2880, 3960}, {"Line5", 1440, 6000, 2880, 6000},
    {"Line3", 1440, 3960, 1440, 6000}, {"Line2", 2880, 3960, 2880, 6000},
    {"Line1", 4080, 0, 4080, 6120},
};

}

EditorWindow::EditorWindow(WindowHost &host) : host(host)
{
    setObjectName(QStringLiteral("Sprite"));
    setWindowTitle(tr("Vandrel"));

    auto *surface = new ClickableWidget(this);
    surface->setObjectName(QStringLiteral("form"));
    setCentralWidget(surface);
    connect(surface, &ClickableWidget::clicked, this, &EditorWindow::form_click);

    buildLines(surface);
    cellGrid = placeControl<SpriteGrid>(surface, "grid",
                                        twipsRect(gridLeft, gridTop, gridSize, gridSize),
                                        tr("Sprite grid"));
    connect(cellGrid, &SpriteGrid::whiteClicked, this, &EditorWindow::white_click);
    connect(cellGrid, &SpriteGrid::blackClicked, this, &EditorWindow::black_click);

    box = new TextField(designTimeText(), surface);
    box->setObjectName(QStringLiteral("Box"));
    box->setGeometry(twipsRect(1560, 4080, 1215, 1815));
    box->setEnabled(false);
    box->setAccessibleName(tr("Binary Box"));
    box->setAccessibleDescription(
            tr("The sprite as eight .db lines, written by Update Binary Box"));

    buildButtons(surface);
    buildMenus();
    placeClientArea();
}

void EditorWindow::buildLines(QWidget *surface)
{
    for (const LineDesign &design : lineDesigns) {
        auto *line = new LineControl(QLine(twipsPoint(design.x1, design.y1),
                                           twipsPoint(design.x2, design.y2)),
                                     surface);
        line->setObjectName(QLatin1String(design.name));
    }
}

void EditorWindow::buildButtons(QWidget *surface)
{
    struct ButtonDesign {
        const char *name;
        const char *caption;
        int top;
        void (EditorWindow::*handler)();
        const char *description;
    };
    const ButtonDesign designs[] = {
        {"update", QT_TR_NOOP("Update Binary Box"), 240, &EditorWindow::update_Click,
         QT_TR_NOOP("Writes the grid into the Binary Box as eight .db lines")},
        {"copy", QT_TR_NOOP("Copy Binary Box to Clipboard"), 1560, &EditorWindow::copy_Click,
         QT_TR_NOOP("Puts the text of the Binary Box on the clipboard")},
        {"Command1", QT_TR_NOOP("Save Binary Box as..."), 2880, &EditorWindow::Command1_Click,
         QT_TR_NOOP("Opens the Save window to write the Binary Box to a sprite file")},
        {"Command2", QT_TR_NOOP("Load 83B File"), 4200, &EditorWindow::Command2_Click,
         QT_TR_NOOP("Opens the Load window to read a sprite file into the grid and the Binary Box")},
    };
    // Created in tab order, so focus moves down the column.
    for (const ButtonDesign &design : designs) {
        const QString caption = tr(design.caption);
        auto *button = placeControl<WrapButton>(
                surface, design.name, twipsRect(4200, design.top, 1335, 1095), caption, caption);
        button->setAccessibleDescription(tr(design.description));
        connect(button, &QPushButton::clicked, this, design.handler);
    }
}

void EditorWindow::buildMenus()
{
    menuBar()->setAccessibleName(tr("Menu bar"));
    struct ItemDesign {
        const char *name;
        const char *caption;
        QKeyCombination shortcut;
        void (EditorWindow::*handler)();
    };
    auto addMenu = [this](const char *name, const char *caption,
                          std::initializer_list<ItemDesign> items) {
        QMenu *menu = menuBar()->addMenu(tr(caption));
        menu->setObjectName(QLatin1String(name));
        // The items take their names from their captions; a menu has none.
        menu->setAccessibleName(tr(caption));
        // An item that a screen reader presses is triggered with its menu left
        // open over the window, where a click would have closed it first.
        connect(menu, &QMenu::triggered, menu, &QMenu::hide);
        for (const ItemDesign &item : items) {
            QAction *action = menu->addAction(tr(item.caption));
            action->setObjectName(QLatin1String(item.name));
            action->setShortcut(QKeySequence(item.shortcut));
            connect(action, &QAction::triggered, this, item.handler);
        }
    };
    addMenu("File", QT_TR_NOOP("File"),
            {{"Newmen", QT_TR_NOOP("New"), Qt::CTRL | Qt::Key_N, &EditorWindow::Newmen_Click},
             {"Savemen", QT_TR_NOOP("Save"), Qt::CTRL | Qt::Key_S, &EditorWindow::Savemen_Click},
             {"Openmen", QT_TR_NOOP("Open"), Qt::CTRL | Qt::Key_O, &EditorWindow::Openmen_Click},
             {"exportmen", QT_TR_NOOP("Export Ion demo (*.asm)"), Qt::CTRL | Qt::Key_E,
              &EditorWindow::exportmen_Click},
             {"Quitmen", QT_TR_NOOP("Quit"), Qt::CTRL | Qt::Key_Q, &EditorWindow::Quitmen_Click}});
    addMenu("Edit", QT_TR_NOOP("Edit"),
            {{"copymen", QT_TR_NOOP("Copy To Clipboard"), Qt::CTRL | Qt::Key_C, &EditorWindow::copymen_Click},
             {"fillmen", QT_TR_NOOP("Fill Draw Box"), Qt::CTRL | Qt::Key_F, &EditorWindow::fillmen_Click}});
    addMenu("aboutmen", QT_TR_NOOP("About"),
            {{"authormen", QT_TR_NOOP("The Author"), Qt::CTRL | Qt::Key_A, &EditorWindow::authormen_Click},
             {"programmen", QT_TR_NOOP("The Program"), Qt::CTRL | Qt::Key_P,
              &EditorWindow::programmen_click}});
}

void EditorWindow::placeClientArea()
{
    // The design places the client area, below the menu bar, on the screen.
    const QRect client = twipsRect(clientLeft, clientTop, clientWidth, clientHeight);
    // The main window's layout gives the menu bar its height for the width,
    // which under the Windows styles is a pixel more than its size hint.
    const int menuHeight = menuBar()->heightForWidth(client.width());
    setGeometry(client.adjusted(0, -menuHeight, 0, 0));
}

bool EditorWindow::cell(int k) const
{
    return cellGrid->cell(k);
}

void EditorWindow::setCell(int k)
{
    cellGrid->setCell(k);
}

void EditorWindow::clearCell(int k)
{
    cellGrid->clearCell(k);
}

Cells EditorWindow::cells() const
{
    Cells cells{};
    for (int k = 1; k <= cellCount; ++k)
        cells[k - 1] = cell(k);
    return cells;
}

void EditorWindow::clearGrid()
{
    for (int k = 1; k <= cellCount; ++k)
        clearCell(k);
}

void EditorWindow::fillGrid()
{
    for (int k = 1; k <= cellCount; ++k)
        setCell(k);
}

void EditorWindow::setSprite(const QString &boxText, const Cells &cells)
{
    setBoxText(boxText);
    for (int k = 1; k <= cellCount; ++k) {
        if (cells[k - 1])
            setCell(k);
        else
            clearCell(k);
    }
    announce(cellGrid, tr("Sprite loaded"));
}

QString EditorWindow::boxText() const
{
    return box->text();
}

void EditorWindow::setBoxText(const QString &text)
{
    box->setText(text);
}

void EditorWindow::white_click(int k)
{
    setCell(k);
}

void EditorWindow::black_click(int k)
{
    clearCell(k);
}

void EditorWindow::form_click()
{
    host.platform().beep();
}

void EditorWindow::update_Click()
{
    setBoxText(binaryBoxText(cells()));
    announce(box, tr("Binary Box updated"));
}

void EditorWindow::copy_Click()
{
    copyBox(false);
}

void EditorWindow::copymen_Click()
{
    copyBox(true);
}

void EditorWindow::copyBox(bool clearFirst)
{
    const QString refusal = host.platform().putClipboardText(boxText(), clearFirst);
    if (!refusal.isEmpty())
        host.platform().showError(this, tr("Error"), cannotCopyMessage(refusal));
}

void EditorWindow::Command1_Click()
{
    host.openByButton(WindowId::Save);
}

void EditorWindow::Command2_Click()
{
    host.openByButton(WindowId::Load);
}

void EditorWindow::Savemen_Click()
{
    host.openFromMenu(WindowId::Save);
}

void EditorWindow::Openmen_Click()
{
    host.openFromMenu(WindowId::Load);
}

void EditorWindow::exportmen_Click()
{
    host.openExport();
}

void EditorWindow::authormen_Click()
{
    host.showBeside(WindowId::Author);
}

void EditorWindow::programmen_click()
{
    host.showBeside(WindowId::Prog);
}

void EditorWindow::Newmen_Click()
{
    clearGrid();
    setBoxText(placeholderText());
    announce(cellGrid, tr("Grid cleared"));
}

void EditorWindow::fillmen_Click()
{
    fillGrid();
    announce(cellGrid, tr("Grid filled"));
}

void EditorWindow::Quitmen_Click()
{
    if (host.platform().askYesNo(this, tr("Are you sure you want to quit?")))
        host.platform().endProgram();
}

void EditorWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A disabled window already ignores clicks and shortcuts, but a screen
    // reader triggers a menu item through the item itself; so the items
    // follow the window.
    if (event->type() == QEvent::EnabledChange) {
        for (QAction *menu : menuBar()->actions()) {
            for (QAction *item : menu->menu()->actions())
                item->setEnabled(isEnabled());
        }
    }
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    // Closing the editor through its frame ends the program, without asking;
    // but while a file dialog is up the editor is disabled and, as it ignores
    // every other input, it ignores the close too: the dialog and the sprite
    // stay.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    host.platform().endProgram();
}
