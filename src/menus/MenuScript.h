#pragma once
// The main menu's behaviour. Its statics carry the player's selection and settings across
// scenes: the menu and the level grid write them, the play scene and the board builder read them.

#include <array>

#include "platform/scene.h"

class MenuScript : public platform::Behaviour {
    GLEANER_CLASS(MenuScript);

    /// Chosen difficulty: 0 easy, 1 medium, 2 hard (any other value plays as hard).
    static int SelDiff;
    /// Chosen level, 0-based index into the name table of SelDiff (0 to 119).
    static int SelLevel;
    /// Page of the level grid shown last (20 levels a page, 0 to 5).
    static int SelPage;
    /// Theme of the chosen level; only ever 0.
    static int SelThemes;
    /// Levels per difficulty, indexed by difficulty; never changed.
    static std::array<int, 3> DefMaxLevel;
    /// Style setting 0 to 2, read from the preference "SelStyle".
    static int SelStyle;
    /// Sound on; stored inverted under the preference "SelStound".
    static bool SelSoundFlag;
    /// Highest level index that may be chosen in the current difficulty (bookkeeping only).
    static int RunMaxSubLevel;
    /// Never set true; kept because the menu and the play scenes clear it.
    static bool SelContinue;
};
