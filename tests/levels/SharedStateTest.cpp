/*
 * Checks that the game's static fields can be found in the engine's registry with their initial
 * values, and that RestoreStatics brings those values back after a run has changed them. Fields
 * are looked up by class and field name and compared as text, against one table used by both
 * tests. The second test undoes its own changes through the restore it checks.
 */
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "levels/TableName.h"
#include "menus/MenuScript.h"
#include "menus/StartScript.h"
#include "presentation/CamWallGuard.h"
#include "presentation/OrbitRigCam.h"

namespace {

// The value is written as FormatValue prints it: "120,120,120" for an array, "false" for a flag.
struct Expected {
    const char* cls;
    const char* field;
    const char* value;
};

const Expected kAtInitialisation[] = {
    {"MenuScript", "SelDiff", "0"},           {"MenuScript", "SelLevel", "0"},
    {"MenuScript", "SelPage", "0"},           {"MenuScript", "SelThemes", "0"},
    {"MenuScript", "DefMaxLevel", "120,120,120"}, {"MenuScript", "SelStyle", "0"},
    {"MenuScript", "SelSoundFlag", "false"},  {"MenuScript", "RunMaxSubLevel", "0"},
    {"MenuScript", "SelContinue", "false"},   {"StartScript", "LangZhFlag", "false"},
    {"StartScript", "InterstitialShowFlag", "false"}, {"StartScript", "InterstitialReloadFlag", "false"},
    {"StartScript", "InterstitialCloseFlag", "false"}, {"StartScript", "BannerViewReloadFlag", "false"},
    {"StartScript", "BannerViewCloseFlag", "false"}, {"StartScript", "RewarShowFlag", "false"},
    {"StartScript", "RewarReloadFlag", "false"}, {"StartScript", "RewarCloseFlag", "false"},
    {"OrbitRigCam", "RotXVal", "0"},          {"CamWallGuard", "closestDistance1", "0.5"},
};

// An unregistered field gives a text that matches no expected value, so it shows up as a plain
// mismatch instead of a null access.
std::string Current(const char* cls, const char* field) {
    const platform::StaticInfo* s = engine::Registry::Instance().FindStatic(cls, field);
    return s ? engine::FormatValue(s->get()) : std::string("<not registered>");
}

TEST(SharedState, EveryStaticIsRegisteredWithItsInitialValue) {
    for (const Expected& e : kAtInitialisation) EXPECT_EQ(Current(e.cls, e.field), e.value) << e.cls << "." << e.field;
    // rfind from position 0 is a prefix test, so just the first two names are compared.
    EXPECT_EQ(Current("TableName", "NameLevelEasybuf").rfind("01_01_L19,02_01_T35,", 0), 0u);
}

// One process boots many times: whatever a run left behind, the next boot starts afresh.
TEST(SharedState, RestoringPutsBackWhatARunChanged) {
    // Changes an int, an array element, flags, floats and a string, each to a value unlike its
    // initial one.
    MenuScript::SelDiff = 7;
    MenuScript::DefMaxLevel[1] = 3;
    MenuScript::SelSoundFlag = true;
    StartScript::BannerViewCloseFlag = true;
    CamWallGuard::closestDistance1 = 9.0f;
    OrbitRigCam::RotXVal = -2.0f;
    TableName::NameLevelHardbuf[0] = "changed";
    engine::Registry::Instance().RestoreStatics();
    for (const Expected& e : kAtInitialisation) EXPECT_EQ(Current(e.cls, e.field), e.value) << e.cls << "." << e.field;
    // The name tables aren't in the shared list, so this entry is checked by itself.
    EXPECT_EQ(TableName::NameLevelHardbuf[0], "01_03_T83");
}

}  // namespace
