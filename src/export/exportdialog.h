#pragma once

#include <QWidget>

class DriveList;
class FolderList;
class QLabel;
class QLineEdit;
class QPushButton;
class TextField;
class WindowHost;

// The export dialog "export": writes the Ion demo source for the sprite to
// the path in Text1. It works on BoxCopy, its own copy of the editor's Box
// taken at each opening, and stands beside the editor without blocking it.
class ExportDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ExportDialog(WindowHost &host);

    QString boxCopy() const;
    void setBoxCopy(const QString &text);
    QString pathText() const;

public slots:
    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void ButtonOk_Click();

private:
    void showError(const QString &message);

    WindowHost &host;
    QLabel *Label1 = nullptr;
    TextField *BoxCopy = nullptr;
    QPushButton *ButtonOk = nullptr;
    DriveList *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
};
