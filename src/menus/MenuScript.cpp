#include "menus/MenuScript.h"

int MenuScript::SelDiff = 0;
int MenuScript::SelLevel = 0;
int MenuScript::SelPage = 0;
int MenuScript::SelThemes = 0;
std::array<int, 3> MenuScript::DefMaxLevel = {120, 120, 120};
int MenuScript::SelStyle = 0;
bool MenuScript::SelSoundFlag = false;
int MenuScript::RunMaxSubLevel = 0;
bool MenuScript::SelContinue = false;

GLEANER_REGISTER(MenuScript) {
    c.Static("SelDiff", &MenuScript::SelDiff)
        .Static("SelLevel", &MenuScript::SelLevel)
        .Static("SelPage", &MenuScript::SelPage)
        .Static("SelThemes", &MenuScript::SelThemes)
        .Static("DefMaxLevel", &MenuScript::DefMaxLevel)
        .Static("SelStyle", &MenuScript::SelStyle)
        .Static("SelSoundFlag", &MenuScript::SelSoundFlag)
        .Static("RunMaxSubLevel", &MenuScript::RunMaxSubLevel)
        .Static("SelContinue", &MenuScript::SelContinue);
}
