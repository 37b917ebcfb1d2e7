/*
 * Checks how the share of collectibles taken becomes stars and a bar width, and how wins and the
 * sound switch are stored. The share comes from MakeCube's two static counts: SetTimeStar turns it
 * into StarCount and shown images, and TimeBarScript into its own x scale. WriteRecord and the
 * setting methods work on the preference store, which the record tests fill before the call and
 * read back after it.
 */
#include <gtest/gtest.h>

#include "levels/MakeCube.h"
#include "menus/MenuScript.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "play/PlayScript.h"
#include "play/TestWorld.h"
#include "play/TimeBarScript.h"

namespace {

// A private field of a behaviour, read through the class registry as tools read it.
template <class T>
T FieldOf(const platform::Component& c, const char* name) {
    // The class is looked up by the component's own type name, and T must be the field's exact
    // type or std::get throws.
    const platform::FieldInfo* f = platform::FindClass(c.TypeName())->Field(name);
    return std::get<T>(f->get(c));
}

// The star row of the display with a play controller beside it.
struct StarRow {
    TestWorld w;
    PlayScript* play = nullptr;
    TimeBarScript* bar = nullptr;

    StarRow() {
        // The images have to exist before InitTimeBars places them. Their y of 7 shows later that
        // only x is changed.
        for (int i = 0; i < 3; ++i) {
            w.Make("UiPanel/MenuPanel/Canvas/Star/StarImage" + std::to_string(i))->SetLocalPosition({0, 7, 0});
            w.Make("UiPanel/MenuPanel/Canvas/Star/StarImageB" + std::to_string(i))->SetLocalPosition({0, 7, 0});
        }
        bar = w.Make("UiPanel/MenuPanel/Canvas/Star/TimeBar0")->AddComponent<TimeBarScript>();
        play = w.Make("Scripts")->AddComponent<PlayScript>();
        play->InitTimeBars();
    }
    bool Shown(const char* kind, int i) {
        return w.At("UiPanel/MenuPanel/Canvas/Star/" + std::string(kind) + std::to_string(i))->ActiveInHierarchy();
    }
    void Take(int total, int taken) {
        MakeCube::CardDefAmount = total;
        // CardAmount counts what is left, so 17 taken of 20 is stored as 3.
        MakeCube::CardAmount = total - taken;
    }
};

TEST(Stars, MarkersSitWhereTheBarEndsAtEachThreshold) {
    StarRow row;
    // The stars are due at shares of 0.4, 0.625 and 0.85. The bar starts at -310 and is 700 wide
    // at 0.85, so the first marker is at -310 + 700 * 0.4 / 0.85 = 19.41 and the last at 390.
    const float want[3] = {19.41177f, 204.70593f, 390.0f};
    for (int i = 0; i < 3; ++i) {
        for (const char* kind : {"StarImage", "StarImageB"}) {
            auto* o = row.w.At("UiPanel/MenuPanel/Canvas/Star/" + std::string(kind) + std::to_string(i));
            EXPECT_NEAR(o->LocalPosition().x, want[i], 1e-3) << kind << i;
            EXPECT_EQ(o->LocalPosition().y, 7);
        }
        EXPECT_FALSE(row.Shown("StarImage", i));
        EXPECT_TRUE(row.Shown("StarImageB", i));
    }
}

TEST(Stars, ShareTakenGivesTheStarCountAndShowsTheFilledStars) {
    struct Case {
        int total, taken, stars;
    };
    // Thresholds are inclusive: 8 of 20 is exactly 0.4 and gives one star, 17 of 20 is exactly
    // 0.85 and gives three. On a board of three, the second take goes from 0.33 to 0.67 and so
    // from no star straight to two.
    const Case cases[] = {{20, 8, 1}, {20, 12, 1}, {20, 13, 2}, {20, 17, 3}, {20, 7, 0},
                          {3, 1, 0},  {3, 2, 2},   {3, 3, 3},   {20, 20, 3}};
    for (const Case& c : cases) {
        StarRow row;
        row.Take(c.total, c.taken);
        row.play->SetTimeStar();
        EXPECT_EQ(FieldOf<int>(*row.play, "StarCount"), c.stars) << c.taken << "/" << c.total;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row.Shown("StarImage", i), i < c.stars) << c.taken << "/" << c.total << " star " << i;
            EXPECT_EQ(row.Shown("StarImageB", i), i >= c.stars) << c.taken << "/" << c.total << " star " << i;
        }
    }
}

TEST(Stars, AnUnbuiltBoardLeavesTheRatingAsItWas) {
    StarRow row;
    row.Take(20, 17);
    row.play->SetTimeStar();
    // With a total of 0 there is no share to compute, so the three stars from before must stand.
    row.Take(0, 0);
    row.play->SetTimeStar();
    EXPECT_EQ(FieldOf<int>(*row.play, "StarCount"), 3);
}

// Going from 0.9 to 0.1 must hide the filled images again, not just stop showing new ones.
TEST(Stars, AShareFallingBelowTheFirstStarShowsAllEmptyAgain) {
    StarRow row;
    row.Take(10, 9);
    row.play->SetTimeStar();
    row.Take(10, 1);
    row.play->SetTimeStar();
    EXPECT_EQ(FieldOf<int>(*row.play, "StarCount"), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(row.Shown("StarImage", i));
        EXPECT_TRUE(row.Shown("StarImageB", i));
    }
}

TEST(TimeBar, StaysEmptyUntilStartedThenFollowsTheShareUpToFull) {
    TestWorld w;
    auto* o = w.Make("TimeBar0");
    o->SetLocalScale({5, 2, 3});
    auto* bar = o->AddComponent<TimeBarScript>();
    MakeCube::CardDefAmount = 20;
    MakeCube::CardAmount = 10;
    // Until Status is set, the bar holds x at 0 whatever the share is; the y and z scales are
    // kept.
    w.Frames(3);
    EXPECT_EQ(o->LocalScale(), (platform::Vec3{0, 2, 3}));
    bar->Status = 1;
    w.Frames(1);
    EXPECT_EQ(o->LocalScale().x, 0);  // first sized on the frame after the start
    w.Frames(1);
    // Half taken gives 0.5 * 700 / 0.85, about 411.8.
    EXPECT_NEAR(o->LocalScale().x, 0.5f * 700 / 0.85f, 1e-2);
    EXPECT_EQ(o->LocalScale().y, 2);
    MakeCube::CardAmount = 3;  // exactly 85 per cent
    w.Frames(1);
    EXPECT_NEAR(o->LocalScale().x, 700, 1e-3);
    // All taken would give about 823.5, so the width is held at 700.
    MakeCube::CardAmount = 0;
    w.Frames(1);
    EXPECT_NEAR(o->LocalScale().x, 700, 1e-3);
    // No total means no share, and the bar keeps its last width.
    MakeCube::CardDefAmount = 0;
    w.Frames(1);
    EXPECT_NEAR(o->LocalScale().x, 700, 1e-3);
}

struct RecordCase {
    const char* what;
    int level, stars, taken;
    // Expected after the win.
    int maxLevel, recordStar, recordScore, recordCount;
    // The last log line: level, collectibles taken, then the new unlock, or 0 if the unlock did
    // not move.
    const char* logLine;
};

// Stars alone decide whether a record is replaced, and the score goes with them. An equal win with
// 19 taken leaves the stored 14, while a better win with 12 lowers it to 12. The win count rises
// in every case.
TEST(Records, AWinUnlocksKeepsTheBestStarsAndCountsWins) {
    // Each case starts from a store holding level 0 of difficulty 1 won once with 2 stars and
    // 14 collectibles, and difficulty 1 unlocked up to level 1.
    const RecordCase cases[] = {
        {"a worse win", 0, 1, 19, 1, 2, 14, 2, "Write b 0 19 0"},
        {"an equal win", 0, 2, 19, 1, 2, 14, 2, "Write b 0 19 0"},
        {"a better win", 0, 3, 12, 1, 3, 12, 2, "Write b 0 12 0"},
        {"a first win of the newest level", 1, 2, 9, 2, 2, 9, 1, "Write b 1 9 2"},
        {"a 0-star win of the newest level", 1, 0, 3, 2, 0, 0, 1, "Write b 1 3 2"},
    };
    for (const RecordCase& c : cases) {
        TestWorld w;
        platform::SetPref("RunMaxLevel1", 1);
        platform::SetPref("RecordStar1_0", 2);
        platform::SetPref("RecordScore1_0", 14);
        platform::SetPref("RecordCount1_0", 1);
        auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
        play->WriteRecord(1, c.level, c.stars, c.taken);
        std::string l = std::to_string(c.level);
        EXPECT_EQ(platform::GetPref("RunMaxLevel1"), c.maxLevel) << c.what;
        EXPECT_EQ(platform::GetPref("RecordStar1_" + l), c.recordStar) << c.what;
        EXPECT_EQ(platform::GetPref("RecordScore1_" + l), c.recordScore) << c.what;
        EXPECT_EQ(platform::GetPref("RecordCount1_" + l), c.recordCount) << c.what;
        // A win without stars counts and unlocks but writes no star key. GetPref gives 0 for a
        // missing key too, so only HasPref can tell.
        if (c.stars == 0) {
            EXPECT_FALSE(platform::HasPref("RecordStar1_" + l)) << c.what;
        }
        EXPECT_EQ(w.Engine().log().Lines().back().text, c.logLine) << c.what;
        // Nothing of the other difficulties changes.
        EXPECT_FALSE(platform::HasPref("RunMaxLevel0")) << c.what;
        EXPECT_FALSE(platform::HasPref("RunMaxLevel2")) << c.what;
    }
}

TEST(Records, FirstWinOfAFreshStore) {
    TestWorld w;
    auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
    play->WriteRecord(0, 0, 2, 14);
    EXPECT_EQ(platform::GetPref("RunMaxLevel0"), 1);
    EXPECT_EQ(platform::GetPref("RecordStar0_0"), 2);
    EXPECT_EQ(platform::GetPref("RecordScore0_0"), 14);
    EXPECT_EQ(platform::GetPref("RecordCount0_0"), 1);
    // The new unlock also goes to the menu's static copy, not just to the store.
    EXPECT_EQ(MenuScript::RunMaxSubLevel, 1);
    EXPECT_EQ(w.Engine().log().Lines().back().text, "Write b 0 14 1");
}

TEST(Records, WinningAnEarlierLevelLeavesTheUnlockAlone) {
    TestWorld w;
    platform::SetPref("RunMaxLevel2", 10);
    auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
    // Winning level 3 would unlock 4, which must not lower the stored 10.
    play->WriteRecord(2, 3, 1, 5);
    EXPECT_EQ(platform::GetPref("RunMaxLevel2"), 10);
    EXPECT_EQ(platform::GetPref("RecordCount2_3"), 1);
}

TEST(Records, TheWinCountStopsAt999999) {
    // The first value takes the last step up to the limit, the second is already there and must
    // not pass it.
    for (int before : {999998, 999999}) {
        TestWorld w;
        platform::SetPref("RecordCount0_5", before);
        auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
        play->WriteRecord(0, 5, 3, 20);
        EXPECT_EQ(platform::GetPref("RecordCount0_5"), 999999) << before;
    }
}

// The store holds "sound off", so a missing key, read as 0, means sound on. Any other number, such
// as 7, means off.
TEST(Settings, TheSoundSwitchIsStoredInvertedAndReadBack) {
    TestWorld w;
    auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
    play->ReadSetting();
    EXPECT_TRUE(MenuScript::SelSoundFlag);  // a fresh store has sound on
    MenuScript::SelSoundFlag = false;
    play->WriteSetting();
    EXPECT_EQ(platform::GetPref("SelStound"), 1);
    // Set to the opposite of what is stored, so that the false below can only come from the read.
    MenuScript::SelSoundFlag = true;
    play->ReadSetting();
    EXPECT_FALSE(MenuScript::SelSoundFlag);
    platform::SetPref("SelStound", 7);
    play->ReadSetting();
    EXPECT_FALSE(MenuScript::SelSoundFlag);
}

}  // namespace
