// The start-up baseline: the least a Qt Widgets program with a main window
// does, a QMainWindow with three menus and one label, placed and sized as
// Vandrel's editor window, so both paint the same area.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Copy"));
    window.menuBar()->addMenu(QStringLiteral("&About"))->addAction(QStringLiteral("&Program"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal Qt window")));
    // The editor's client area: 376 x 404 pixels at (106, 125), below its menu bar.
    const int menuHeight = window.menuBar()->sizeHint().height();
    window.setGeometry(106, 125 - menuHeight, 376, 404 + menuHeight);
    // As Vandrel shows its windows: what show() does on a desktop, without a
    // platform's default state (the browser's is full screen).
    window.setVisible(true);
    return QApplication::exec();
}
