#include "windowhost.h"

void WindowHost::openFromMenu(WindowId dialog)
{
    hide(WindowId::Sprite);
    disable(WindowId::Sprite);
    show(dialog);
    enable(dialog);
}

void WindowHost::openByButton(WindowId dialog)
{
    disable(WindowId::Sprite);
    show(dialog);
    enable(dialog);
}

void WindowHost::showBeside(WindowId window)
{
    show(window);
    enable(window);
}

void WindowHost::returnToEditor(WindowId dialog)
{
    disable(dialog);
    hide(dialog);
    show(WindowId::Sprite);
    enable(WindowId::Sprite);
}

void WindowHost::returnAfterRefusal(WindowId dialog)
{
    hide(dialog);
    disable(dialog);
    show(WindowId::Sprite);
    enable(WindowId::Sprite);
}

void WindowHost::putAway(WindowId window)
{
    hide(window);
    disable(window);
}
