// The browser's device back-end: the Wake Lock API keeps the screen on, the Vibration API
// buzzes. A browser without them, or one that refuses (no user gesture yet, a hidden page, a
// desktop without a vibrator), is passed over without an error on the page.

#include <emscripten/emscripten.h>

#include "engine/device/DeviceService.h"

namespace {

// The lock is held in the page's state: the browser releases it by itself when the page is
// hidden, and a request still on its way when the game lets go is released once it arrives.
EM_JS(void, gleaner_keep_screen_on, (int on), {
    const w = window.gleanerScreenLock || (window.gleanerScreenLock = { want: false, lock: null, asking: false });
    w.want = !!on;
    if (!w.want) {
        if (w.lock) w.lock.release().catch(() => {});
        w.lock = null;
        return;
    }
    if (w.lock || w.asking || !navigator.wakeLock || document.hidden) return;
    w.asking = true;
    try {
        navigator.wakeLock.request('screen').then(lock => {
            w.asking = false;
            if (!w.want) { lock.release().catch(() => {}); return; }
            w.lock = lock;
            lock.addEventListener('release', () => { if (w.lock === lock) w.lock = null; });
        }, () => { w.asking = false; });
    } catch (e) {
        w.asking = false;
    }
});

EM_JS(void, gleaner_vibrate, (int milliseconds), {
    try {
        if (navigator.vibrate) navigator.vibrate(milliseconds);
    } catch (e) {}
});

[[maybe_unused]] const bool gInstalled = engine::SetDeviceBackend(
    {[](bool on) { gleaner_keep_screen_on(on ? 1 : 0); }, [](int ms) { gleaner_vibrate(ms); }});

}  // namespace
