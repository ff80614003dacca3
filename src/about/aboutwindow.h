#pragma once

#include <QWidget>

// The two about windows, "Author" and "prog": the program icon as a large
// picture and a text beside it. No buttons, no handlers, no state.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    enum Which { Author, Program };
    explicit AboutWindow(Which which);

    // The label's text, as the user reads it.
    static QString authorText();
    static QString programText();
};
