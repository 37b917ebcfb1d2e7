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

    /// Pages of the menu.
    static constexpr int PAGE_MAIN = 0;
    static constexpr int PAGE_PROGRESS = 1;
    static constexpr int PAGE_HELP = 40;

    // ---- Hooks ----
    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- Buttons ----
    /// Play button of difficulty `res` (0 to 2): on to the level grid.
    void OnButtonPlay(int res);
    /// Shows the progress page (the menu has none, so only the page number changes).
    void OnButtonContinue();
    /// Shows the help picture.
    void OnButtonHelp();
    /// Back to the main page from the progress page or the help picture.
    void OnButtonReturn();

private:
    /// Reads the style and sound settings into the shared statics, clamping a bad style to 0.
    void ReadSetting();
    /// Writes the settings back, only when the menu changed them (it never does).
    void WriteSetting();
    /// Shows the Chinese help picture when the language is Chinese.
    void ChangeSprite();
    /// Finds the help picture and hides it.
    void InitMenuObject();
    /// Leaves for the level grid with difficulty `ret`.
    void GotoLevel(int ret);
    /// The back key and the tap that closes the help picture.
    void Checkray();
    /// Hides the help picture and holds the input check off for 0.5 s.
    void CloseHelp();

    /// Copy of the start-up's language flag.
    bool LangZhFlag = false;
    /// 0 main page, 1 progress page, 40 help picture.
    int MainPage = PAGE_MAIN;
    /// The settings are to be written back; nothing in the menu sets it.
    bool ChangeSettingFlag = false;
    /// Seconds the input check waits.
    float CheckRayTime = 0;
    /// Seconds the buttons wait.
    float KeyBusyTime = 0;
    /// The back key was up, or went down, since the menu opened: a press held over from the grid
    /// never ends the game.
    bool BackKeyFresh = false;
    /// The help picture "MenuGroup/Canvas/HelpImage".
    platform::ObjectRef HelpDialogObject;
    /// The progress page; the menu has none, so it stays unset.
    platform::ObjectRef ProgressDialogObject;
};
