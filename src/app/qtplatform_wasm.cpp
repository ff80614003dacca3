#include "qtplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

#include <cstdlib>

#include <emscripten.h>

namespace {

// A short tone through the browser's audio: a page has no system beep. The
// one audio context is made at the first beep, which always follows a click,
// as browsers let a page sound only after the user has acted on it.
EM_JS(void, playTone, (), {
    try {
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext)
            return;
        Module.vandrelAudio = Module.vandrelAudio || new AudioContext();
        const audio = Module.vandrelAudio;
        const tone = audio.createOscillator();
        const volume = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 880;
        volume.gain.setValueAtTime(0.08, audio.currentTime);
        volume.gain.exponentialRampToValueAtTime(0.0001, audio.currentTime + 0.12);
        tone.connect(volume).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.12);
        Module.vandrelBeeps = (Module.vandrelBeeps || 0) + 1;
    } catch (error) {
        console.warn('Vandrel: no beep:', error);
    }
});

// Writes text to the system clipboard and waits for the browser's answer: an
// empty string, or the reason it refused.
EM_ASYNC_JS(char *, writeClipboard, (const char *utf8), {
    const text = UTF8ToString(utf8);
    let refusal = '';
    try {
        if (!navigator.clipboard || !navigator.clipboard.writeText)
            throw new Error('This page may not use the clipboard (it needs https or localhost).');
        await navigator.clipboard.writeText(text);
    } catch (error) {
        refusal = (error && error.message) ? error.message : String(error);
    }
    return stringToNewUTF8(refusal);
});

// Tells the page that the program has ended, so it can say so and offer to
// start again.
EM_JS(void, announceEnd, (), {
    if (typeof Module.vandrelEnded === 'function')
        Module.vandrelEnded();
});

}

void QtPlatform::beep()
{
    playTone();
}

// A browser's clipboard is replaced whole by a page, so both copy commands
// put the same text there. Qt's own clipboard gets it too: Ctrl+C also makes
// the browser copy, and Qt answers that with what its clipboard holds.
QString QtPlatform::putClipboardText(const QString &text, bool)
{
    QGuiApplication::clipboard()->setText(text);
    char *refusal = writeClipboard(text.toUtf8().constData());
    const QString reason = QString::fromUtf8(refusal);
    free(refusal);
    return reason;
}

void QtPlatform::endProgram()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    announceEnd();
    QCoreApplication::exit(0);
}
