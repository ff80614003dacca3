#pragma once

class QAbstractItemView;

// Called from a list's focusInEvent, after its own: the entry with the focus
// frame is told to a screen reader once more, once the list has the focus.
// A list makes an entry current while it takes the focus (without selecting
// it), and a reader hears that before it hears the list itself take the
// focus, so it named the list alone ("Folder. List with 5 items") and never
// the entry the keys start from.
void tellFocusedEntry(QAbstractItemView *list);
