#include "qtplatform.h"

#include "errormessages.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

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

// Hands text to the system clipboard. The browser answers later; a refusal
// comes back through vandrelClipboardRefused. The program does not wait for
// the answer: Ctrl+C also makes the browser copy, which runs the program's
// own copy handler at once, and a program suspended in a wait must not be
// entered so.
EM_JS(void, writeClipboard, (const char *utf8), {
    const text = UTF8ToString(utf8);
    const refused = error => {
        const reason = stringToNewUTF8((error && error.message) ? error.message : String(error));
        _vandrelClipboardRefused(reason);
        _free(reason);
    };
    try {
        if (!navigator.clipboard || !navigator.clipboard.writeText)
            throw new Error('This page may not use the clipboard (it needs https or localhost).');
        navigator.clipboard.writeText(text).catch(refused);
    } catch (error) {
        setTimeout(() => refused(error), 0);
    }
});

// Whether the browser copies next, on its own: the program was handed the
// copy keys (Ctrl+C, or Command+C on a Mac) and runs their command while the
// key is going down. The browser then copies, and Qt answers that copy with
// what its clipboard holds, at once, where no write can be refused.
EM_JS(bool, copyEventFollows, (), {
    // The key event kept as it went down (systemsetup_wasm.cpp), while it is
    // still being dispatched: once it has been, its phase is none.
    const keys = Module.vandrelKeyGoingDown;
    return !!keys && keys.eventPhase !== Event.NONE && (keys.ctrlKey || keys.metaKey)
        && !keys.altKey && (keys.key === 'c' || keys.key === 'C');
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

// The browser's refusal of the clipboard: the "Error" box, shown from the
// event loop as soon as it runs, as for a refusal the desktop would report.
extern "C" EMSCRIPTEN_KEEPALIVE void vandrelClipboardRefused(const char *reason)
{
    const QString text = cannotCopyMessage(QString::fromUtf8(reason));
    QMetaObject::invokeMethod(
        qApp,
        [text] {
            QtPlatform().showError(QApplication::activeWindow(),
                                   QCoreApplication::translate("editor", "Error"), text);
        },
        Qt::QueuedConnection);
}

// A browser's clipboard is replaced whole by a page, so both copy commands
// put the same text there, through one write only: a browser may refuse all
// but the last of several (Firefox and WebKit do), and the copy the browser
// makes after the copy keys replaces any write still on its way. So the copy
// keys give the text to Qt's clipboard, which answers the browser's copy
// with it; every other way writes it to the browser's clipboard, whose
// refusal is reported when the browser gives it (vandrelClipboardRefused).
QString QtPlatform::putClipboardText(const QString &text, bool)
{
    if (copyEventFollows())
        QGuiApplication::clipboard()->setText(text);
    else
        writeClipboard(text.toUtf8().constData());
    return QString();
}

void QtPlatform::endProgram()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    announceEnd();
    QCoreApplication::exit(0);
}
