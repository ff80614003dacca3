#pragma once

class QObject;
class QString;

// Tells a screen reader, in words, of a change it would not hear otherwise:
// one made away from the keyboard focus, such as a cell set by a reader's
// click in its review of the window, the Binary Box written by Update, the
// grid cleared by New or a sprite loaded. Qt 6.8 carries the words to the
// platform's reader as an announcement; with an older Qt there is no such
// way, and nothing is said (the README names what stays silent there).
void announce(QObject *source, const QString &text);
