/*
 * Runs the main menu as pages numbered in MainPage and shares the player's choices through
 * statics. The first frame loads the settings, finds and hides the help picture, and resets level,
 * page and theme. Buttons wait while KeyBusyTime is above 0; a play press records the difficulty
 * and loads the grid scene. Each frame counts both timers down, then lets Checkray handle the back
 * key and the tap that closes help.
 */
#include "menus/MenuScript.h"

#include "menus/StartScript.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "play/PrefKeys.h"
#include "platform/scenes.h"
#include "platform/ui.h"

int MenuScript::SelDiff = 0;
int MenuScript::SelLevel = 0;
int MenuScript::SelPage = 0;
int MenuScript::SelThemes = 0;
std::array<int, 3> MenuScript::DefMaxLevel = {120, 120, 120};
int MenuScript::SelStyle = 0;
bool MenuScript::SelSoundFlag = false;
int MenuScript::RunMaxSubLevel = 0;
bool MenuScript::SelContinue = false;

namespace {
const char* const kHelpPath = "MenuGroup/Canvas/HelpImage";
const char* const kHelpWordsPath = "MenuGroup/Canvas/HelpImage/Words";
// Button clicks ask the same switch as the play cues, so one setting silences both.
[[maybe_unused]] const platform::SoundSwitch gEngineSwitch =
    platform::SetSoundSwitch([] { return MenuScript::SelSoundFlag; });
}

GLEANER_REGISTER(MenuScript) {
    GLEANER_STATICS(SelDiff, SelLevel, SelPage, SelThemes, DefMaxLevel, SelStyle, SelSoundFlag, RunMaxSubLevel,
                    SelContinue);
    GLEANER_PRIVATE(LangZhFlag, MainPage, ChangeSettingFlag, CheckRayTime, KeyBusyTime, HelpDialogObject,
                    ProgressDialogObject, BackKeyFresh);
    GLEANER_OPERATIONS(OnButtonPlay, OnButtonContinue, OnButtonHelp, OnButtonReturn);
}

void MenuScript::OnFirstFrame() {
    LangZhFlag = StartScript::LangZhFlag;
    StartScript::BannerViewReloadFlag = true;
    StartScript::InterstitialReloadFlag = true;
    ChangeSettingFlag = false;
    ReadSetting();
    // Lookup finds shown objects only, so the picture is swapped before it is hidden.
    ChangeSprite();
    InitMenuObject();
    MainPage = PAGE_MAIN;
    SelLevel = 0;
    SelPage = 0;
    SelThemes = 0;
}

void MenuScript::OnFrame() {
    float dt = platform::DeltaTime();
    if (CheckRayTime >= 0) CheckRayTime -= dt;
    if (KeyBusyTime >= 0) KeyBusyTime -= dt;
    // A key held over from the previous scene reports GetKey without GetKeyDown, so the flag stays
    // false until it is released or pressed again.
    if (!platform::GetKey(platform::Key::Escape) || platform::GetKeyDown(platform::Key::Escape)) BackKeyFresh = true;
    // Comes after the flag update, so a press that begins in this frame already counts.
    Checkray();
}

void MenuScript::OnButtonPlay(int res) {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    WriteSetting();
    GotoLevel(res);
    KeyBusyTime = 1.2f;
}

void MenuScript::OnButtonContinue() {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    WriteSetting();
    MainPage = PAGE_PROGRESS;
    if (auto* page = ProgressDialogObject.Get()) page->SetActive(true);
    KeyBusyTime = 0.5f;
}

void MenuScript::OnButtonHelp() {
    if (KeyBusyTime > 0 || MainPage != PAGE_MAIN) return;
    MainPage = PAGE_HELP;
    if (auto* help = HelpDialogObject.Get()) help->SetActive(true);
    KeyBusyTime = 1.2f;
}

// Has no page check: it hides both dialogs whichever is open, and an unset reference is skipped.
void MenuScript::OnButtonReturn() {
    if (KeyBusyTime > 0) return;
    MainPage = PAGE_MAIN;
    if (auto* page = ProgressDialogObject.Get()) page->SetActive(false);
    if (auto* help = HelpDialogObject.Get()) help->SetActive(false);
    KeyBusyTime = 0.3f;
}

void MenuScript::ReadSetting() {
    SelStyle = platform::GetPref(prefkeys::kSelStyle);
    if (SelStyle < 0 || SelStyle > 2) SelStyle = 0;
    // Only a stored 0 means sound on; 1 or another value means off.
    SelSoundFlag = platform::GetPref(prefkeys::kSelStound) == 0;
}

void MenuScript::WriteSetting() {
    if (!ChangeSettingFlag) return;
    platform::SetPref(prefkeys::kSelStyle, SelStyle);
    platform::SetPref(prefkeys::kSelStound, SelSoundFlag ? 0 : 1);
}

void MenuScript::ChangeSprite() {
    if (!LangZhFlag) return;
    if (auto* words = platform::Find(kHelpWordsPath))
        if (auto* image = words->GetComponent<platform::Image>()) image->SetPicture("Menu/help_zh");
}

void MenuScript::InitMenuObject() {
    auto* help = platform::Find(kHelpPath);
    // Without the picture HelpDialogObject stays empty; the help page can still be entered and
    // left, but shows nothing.
    if (!help) return;
    HelpDialogObject = help->Ref();
    help->SetActive(false);
}

void MenuScript::GotoLevel(int ret) {
    StartScript::InterstitialShowFlag = true;
    // The grid copies the difficulty in its first frame, so the statics are set before the scene
    // loads.
    SelDiff = ret;
    SelPage = 0;
    SelContinue = false;
    platform::LoadScene("LevelChallengeD");
}

void MenuScript::Checkray() {
    if (CheckRayTime > 0) return;
    if (platform::GetKey(platform::Key::Escape) && BackKeyFresh) {
        // Back quits from the main and progress pages, but on the help page it only returns to the
        // main page.
        if (MainPage != PAGE_HELP) platform::Quit();
        else CloseHelp();
    } else if (platform::GetMouseButtonDown(0) && MainPage == PAGE_HELP) {
        CloseHelp();
    }
}

void MenuScript::CloseHelp() {
    if (auto* help = HelpDialogObject.Get()) help->SetActive(false);
    MainPage = PAGE_MAIN;
    // MainPage is the main page again, so without this pause an Escape key still down in the next
    // frame would quit the game.
    CheckRayTime = 0.5f;
}
