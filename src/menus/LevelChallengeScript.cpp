/*
 * Drives a paged level grid as a small step machine. The first frame loads settings and records,
 * finds the cell objects and sets RunStep to 1000; OnFrame then hands the step, the timers and the
 * draw callback to gridpages::Frame. Page buttons change SelPage and set RunStep back to 1000,
 * which gets the cells drawn again. A picked level passes a range check and an unlock check before
 * it reaches MenuScript, the preferences and the play scene. KeyBusyTime is the gate the buttons
 * share: they return while it is above 0.
 */
#include "menus/LevelChallengeScript.h"

#include <string>

#include "levels/TableName.h"
#include "menus/GridPages.h"
#include "menus/MenuScript.h"
#include "menus/StartScript.h"
#include "platform/app.h"
#include "platform/gui.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/prefs.h"
#include "play/PrefKeys.h"
#include "platform/scenes.h"

int LevelChallengeScript::RunStep = 0;
std::vector<int> LevelChallengeScript::RecordStar;
std::vector<int> LevelChallengeScript::RecordScore;
std::vector<int> LevelChallengeScript::RecordCount;

namespace {
const platform::Color kTextNormal{0.99f, 0.91f, 0.82f, 1};
const platform::Color kTextLastPicked{0, 1, 0.98f, 1};
const platform::Color kTextLocked{0.06f, 0.51f, 0.47f, 1};

// An empty reference is skipped, so a cell that lacks one part still shows the others.
void SetActive(const platform::ObjectRef& ref, bool on) {
    if (auto* o = ref.Get()) o->SetActive(on);
}
}  // namespace

GLEANER_REGISTER(LevelChallengeScript) {
    GLEANER_STATICS(RunStep, RecordStar, RecordScore, RecordCount);
    GLEANER_PRIVATE(ChildCellObjects, ChildUnLockObjects, ChildLockObjects, ChildStar1Objects, ChildStar2Objects,
                    ChildStar3Objects, DefMaxLaveOnePage, KeyBusyTime, SelLevel, SelPage, SelThemes, SelDiff,
                    SelPageMax, StepCount, DefMaxLevelB, RunMaxLevel, SelLevelOld);
    GLEANER_OPERATIONS(OnButtonItem, OnButtonLeft, OnButtonFastLeft, OnButtonRight, OnButtonFastRight, OnButtonHome);
}

void LevelChallengeScript::OnFirstFrame() {
    // The tables are sized and zeroed before ReadRecord, which writes by index into entries 0 to
    // 179; the rest stay 0.
    RecordStar.assign(kRecords, 0);
    RecordScore.assign(kRecords, 0);
    RecordCount.assign(kRecords, 0);
    DefMaxLaveOnePage = 20;
    SelThemes = MenuScript::SelThemes;
    SelDiff = MenuScript::SelDiff;
    // A difficulty outside the catalogue plays as hard, so it counts the hard levels.
    int table = SelDiff < 0 ? 0 : (SelDiff > 2 ? 2 : SelDiff);
    DefMaxLevelB = MenuScript::DefMaxLevel[static_cast<std::size_t>(table)];
    SelPage = MenuScript::SelPage;
    // Rounds up so that a partly filled last page counts: 120 levels give (120 + 19) / 20 = 6
    // pages, 121 would give 7.
    SelPageMax = (DefMaxLevelB + DefMaxLaveOnePage - 1) / DefMaxLaveOnePage;
    // Loads the stored page into SelPage, so the range check has to come after this call and after
    // SelPageMax is known.
    ReadSetting(SelDiff);
    if (SelPage >= SelPageMax || SelPage < 0) SelPage = 0;  // a damaged store may hold a negative page
    StepCount = 0.1f;
    ReadRecord();
    InitGuiObject();
    StartScript::InterstitialShowFlag = true;
    KeyBusyTime = 0;
    // Set last: step 1000 leads to SetItemNameVal, which needs the records and the cell references
    // in place.
    RunStep = 1000;
}

void LevelChallengeScript::OnFrame() {
    gridpages::Frame(platform::DeltaTime(), RunStep, StepCount, KeyBusyTime, [this] { SetItemNameVal(); });
}

void LevelChallengeScript::OnGui() {
    if (platform::GuiKeyDown(platform::Key::Escape)) RunStep = 9900;
}

// The level index is page times page size plus cell: page 2, cell 5 gives 2 * 20 + 5 = 45, the
// cell labelled 46.
void LevelChallengeScript::OnButtonItem(int rei) {
    if (KeyBusyTime > 0) return;
    // Set before the checks, so a refused press also holds the buttons off.
    KeyBusyTime = 3.2f;
    // A binding or a call may pass any int: the sum is held to the int range, then refused below.
    SelLevel = platform::SaturatingAdd(platform::SaturatingMul(SelPage, DefMaxLaveOnePage), rei);
    platform::Log("sel locked ??" + std::to_string(rei) + " " + std::to_string(RunMaxLevel) + " " +
                  std::to_string(SelPage));
    // A cell number from data below 0 would name no level either.
    if (SelLevel >= DefMaxLevelB || SelLevel < 0) {
        platform::Log("sel Out Range!");
        return;
    }
    // RunMaxLevel itself may be played: with 7 stored, indexes 0 to 7 pass and 8 is refused.
    if (SelLevel > RunMaxLevel) {
        platform::Log("sel locked!");
        return;
    }
    // The play scene takes its level from this static, so it is set before the load.
    MenuScript::SelLevel = SelLevel;
    WriteSetting(SelDiff);
    platform::LoadScene("MainGameD");
}

void LevelChallengeScript::OnButtonLeft() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::Back(SelPage, SelPageMax));
    platform::Log("sel Left" + std::to_string(SelPage));
}

void LevelChallengeScript::OnButtonFastLeft() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::FastBack(SelPage));
}

void LevelChallengeScript::OnButtonRight() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::On(SelPage, SelPageMax));
}

void LevelChallengeScript::OnButtonFastRight() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::FastOn(SelPage, SelPageMax));
}

void LevelChallengeScript::OnButtonHome() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 1.5f;
    RunStep = 9900;
    platform::Log("sel home" + std::to_string(SelPage));
}

// Callers test KeyBusyTime first. The page goes to MenuScript as well, so the shared selection
// follows the grid; the preferences stay untouched until a level is picked.
void LevelChallengeScript::TurnPage(int page) {
    KeyBusyTime = 0.2f;
    SelPage = page;
    MenuScript::SelPage = page;
    RunStep = 1000;
}

// Looks the cells up by path once, so later draws only resolve references. A path that is not
// found leaves an empty reference, which the drawing code skips.
void LevelChallengeScript::InitGuiObject() {
    for (int c = 0; c < DefMaxLaveOnePage && c < kCells; ++c) {
        std::string p = "UiPanel/Canvas/LvCell" + std::to_string(c);
        auto ref = [](const std::string& path) {
            auto* o = platform::Find(path);
            return o ? o->Ref() : platform::ObjectRef{};
        };
        auto i = static_cast<std::size_t>(c);
        ChildCellObjects[i] = ref(p);
        ChildUnLockObjects[i] = ref(p + "/FrameButton");
        ChildLockObjects[i] = ref(p + "/LockImage");
        ChildStar1Objects[i] = ref(p + "/FrameButton/ImageStar1");
        ChildStar2Objects[i] = ref(p + "/FrameButton/ImageStar2");
        ChildStar3Objects[i] = ref(p + "/FrameButton/ImageStar3");
        auto* name = platform::Find(p + "/StrName");
        ChildCellNameStr[i] = name ? name->GetComponent<platform::Text>() : nullptr;
        if (auto* t = ChildCellNameStr[i].Get()) t->SetText("");
        // The stars are hidden only after their lookup, since lookup finds shown objects only.
        SetActive(ChildStar1Objects[i], false);
        SetActive(ChildStar2Objects[i], false);
        SetActive(ChildStar3Objects[i], false);
    }
}

void LevelChallengeScript::ReadSetting(int ret) {
    SelLevelOld = platform::GetPref(prefkeys::SelLevel(ret));
    SelPage = platform::GetPref(prefkeys::SelPage(ret));
}

void LevelChallengeScript::WriteSetting(int ret) {
    platform::SetPref(prefkeys::SelLevel(ret), SelLevel);
    platform::SetPref(prefkeys::SelPage(ret), SelPage);
}

void LevelChallengeScript::ReadRecord() {
    RunMaxLevel = platform::GetPref(prefkeys::RunMaxLevel(SelDiff));
    for (int i = 0; i < kStoredLevels; ++i) {
        auto at = static_cast<std::size_t>(i);
        int score = platform::GetPref(prefkeys::RecordScore(SelDiff, i));
        RecordScore[at] = score < 0 ? 0 : score;
        int count = platform::GetPref(prefkeys::RecordCount(SelDiff, i));
        // A cell shows at most three digits of wins.
        RecordCount[at] = count >= 1000 ? 999 : count;
        int star = platform::GetPref(prefkeys::RecordStar(SelDiff, i));
        // A rating outside 0 to 3 becomes 0, not the nearest bound: a stored 5 turns into 0.
        RecordStar[at] = star < 0 || star > 3 ? 0 : star;
    }
    if (RunMaxLevel < 0) RunMaxLevel = 0;
    MenuScript::RunMaxSubLevel = RunMaxLevel;
}

void LevelChallengeScript::ShowPageTitle() {
    if (auto* o = platform::Find("UiPanel/Canvas/TextDiff"))
        if (auto* t = o->GetComponent<platform::Text>()) t->SetText(TableName::DifficultyName(SelDiff));
    if (auto* o = platform::Find("UiPanel/Canvas/TextPage"))
        if (auto* t = o->GetComponent<platform::Text>())
            t->SetText(std::to_string(SelPage + 1) + " / " + std::to_string(SelPageMax));
}

void LevelChallengeScript::SetItemNameVal() {
    ShowPageTitle();
    for (int c = 0; c < DefMaxLaveOnePage && c < kCells; ++c) {
        auto i = static_cast<std::size_t>(c);
        int level = SelPage * DefMaxLaveOnePage + c;
        auto* name = ChildCellNameStr[i].Get();
        if (name) {
            name->SetText(std::to_string(level + 1));
            // The locked colour replaces this one further down, so the highlight survives only on
            // an unlocked cell.
            name->SetColor(level == SelLevelOld ? kTextLastPicked : kTextNormal);
        }
        // Cells are reused from page to page, so the previous page's stars are cleared first; a
        // locked cell then leaves the loop with none shown.
        SetActive(ChildStar1Objects[i], false);
        SetActive(ChildStar2Objects[i], false);
        SetActive(ChildStar3Objects[i], false);
        if (level > RunMaxLevel) {
            SetActive(ChildUnLockObjects[i], false);
            SetActive(ChildLockObjects[i], true);
            if (name) name->SetColor(kTextLocked);
            continue;
        }
        SetActive(ChildUnLockObjects[i], true);
        SetActive(ChildLockObjects[i], false);
        int stars = level >= 0 && level < kRecords ? RecordStar[static_cast<std::size_t>(level)] : 0;
        // One object stands for the whole rating: 2 stars activate ImageStar2 alone, not
        // ImageStar1 with it.
        if (stars == 3) SetActive(ChildStar3Objects[i], true);
        else if (stars == 2) SetActive(ChildStar2Objects[i], true);
        else if (stars == 1) SetActive(ChildStar1Objects[i], true);
    }
}
