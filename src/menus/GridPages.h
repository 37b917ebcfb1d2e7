#pragma once
// What both level grids do alike: the page a paging button turns to, and the frame's step
// sequence (fill the page, settle, idle, or leave for the menu) with its double-speed hold-off.

#include <string>

#include "platform/scenes.h"

namespace gridpages {

/// One page back; the last page before the first.
inline int Back(int page, int pageMax) { return page > 0 ? page - 1 : pageMax - 1; }
/// Five pages back, at most to the first.
inline int FastBack(int page) { return page < 5 ? 0 : page - 5; }
/// One page on; the first page after the last.
inline int On(int page, int pageMax) { return page < pageMax - 1 ? page + 1 : 0; }
/// Five pages on, at most to the last.
inline int FastOn(int page, int pageMax) { return page >= pageMax - 5 ? pageMax - 1 : page + 5; }

/// One frame of a grid: steps 1000 (fill the page with `fill`, then settle 0.1 s), 1001, 1002
/// (idle), 9900 (load "Menu") and 9999 (gone).
template <class Fill>
void Frame(float dt, int& runStep, float& stepCount, float& keyBusyTime, Fill fill) {
    if (keyBusyTime > 0) keyBusyTime -= dt;
    if (stepCount >= 0) stepCount -= dt;
    switch (runStep) {
        case 1000:
            fill();
            stepCount = 0.1f;
            runStep = 1001;
            break;
        case 1001:
            if (stepCount <= 0) {
                stepCount = -1;
                runStep = 1002;
            }
            break;
        case 1002: break;
        case 9900:
            platform::LoadScene("Menu");
            runStep = 9999;
            break;
        case 9999: break;
        default: break;
    }
    // The second reduction makes every hold-off last half its value in real time.
    if (keyBusyTime >= 0) keyBusyTime -= dt;
}

}  // namespace gridpages
