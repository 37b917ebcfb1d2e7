/*
 * Runs a paged grid of score cells for difficulty 0, with its unlock limit taken from a preference
 * that does not depend on difficulty. OnFirstFrame loads the page and records, resolves the cells
 * and arms step 1000; OnFrame leaves stepping and timing to gridpages::Frame, which gets
 * SetItemNameVal as its draw callback. Button handlers return while KeyBusyTime is above 0. Page
 * turns go through TurnPage, and a pick must pass the range and unlock checks before
 * MenuScript::SelLevel is set and the play scene loads.
 */
#include "menus/LevelChallengeScriptB.h"

#include <string>

#include "menus/GridPages.h"
#include "menus/MenuScript.h"
#include "menus/StartScript.h"
#include "platform/app.h"
#include "platform/gui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "play/PrefKeys.h"

int LevelChallengeScriptB::RunStep = 0;
std::vector<int> LevelChallengeScriptB::RecordScore;
std::vector<int> LevelChallengeScriptB::RecordCount;

namespace {
const platform::Color kTextNormal{1, 1, 1, 1};
const platform::Color kTextLastPicked{0, 1, 0.98f, 1};
// The grid always reads the first difficulty's levels and settings.
constexpr int kGridDifficulty = 0;

void SetActive(const platform::ObjectRef& ref, bool on) {
    if (auto* o = ref.Get()) o->SetActive(on);
}

// A missing part of a cell is named in the log; the grid goes on without it.
platform::GameObject* Need(const std::string& path) {
    auto* o = platform::Find(path);
    if (!o) platform::LogError("LevelChallengeScriptB: missing object \"" + path + "\"");
    return o;
}

// Takes null as well, so a failed lookup from Need becomes an empty reference that SetActive
// skips.
platform::ObjectRef RefOf(platform::GameObject* o) { return o ? o->Ref() : platform::ObjectRef{}; }

platform::Text* TextOf(platform::GameObject* o) { return o ? o->GetComponent<platform::Text>() : nullptr; }
}  // namespace

GLEANER_REGISTER(LevelChallengeScriptB) {
    GLEANER_STATICS(RunStep, RecordScore, RecordCount);
    GLEANER_PRIVATE(ChildCellObjects, ChildUnLockObjects, ChildLockObjects,
                    DefMaxX, DefMaxY, KeyBusyTime, SelLevel, SelPage, SelThemes, SelPageMax, StepCount, DefMaxLevelB,
                    RunMaxLevel, SelLevelOld);
    GLEANER_OPERATIONS(OnButtonItem, OnButtonLeft, OnButtonFastLeft, OnButtonRight, OnButtonFastRight, OnButtonHome);
}

void LevelChallengeScriptB::OnFirstFrame() {
    RecordScore.assign(kRecords, 0);
    RecordCount.assign(kRecords, 0);
    SelThemes = MenuScript::SelThemes;
    DefMaxLevelB = MenuScript::DefMaxLevel[kGridDifficulty];
    SelPage = MenuScript::SelPage;
    int perPage = DefMaxX * DefMaxY;
    // With the default 4 x 5 cells a page holds 20, so 120 levels round up to (120 + 19) / 20 = 6
    // pages.
    SelPageMax = (DefMaxLevelB + perPage - 1) / perPage;
    // Brings SelPage in from the preferences; the range check below needs that value and
    // SelPageMax, so it stays after both.
    ReadSetting();
    if (SelPage >= SelPageMax || SelPage < 0) SelPage = 0;  // a damaged store may hold a negative page
    StepCount = 0.1f;
    ReadRecord();
    InitGuiObject();
    StartScript::InterstitialShowFlag = true;
    KeyBusyTime = 0;
    RunStep = 1000;
}

void LevelChallengeScriptB::OnFrame() {
    gridpages::Frame(platform::DeltaTime(), RunStep, StepCount, KeyBusyTime, [this] { SetItemNameVal(); });
}

void LevelChallengeScriptB::OnGui() {
    if (platform::GuiKeyDown(platform::Key::Escape)) RunStep = 9900;
}

void LevelChallengeScriptB::OnButtonItem(int rei) {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 3.2f;
    // Page 3, cell 4 gives 3 * 4 * 5 + 4 = 64, the cell labelled 65.
    SelLevel = SelPage * DefMaxX * DefMaxY + rei;
    platform::Log("sel locked ??" + std::to_string(rei) + " " + std::to_string(RunMaxLevel) + " " +
                  std::to_string(SelPage));
    if (SelLevel >= DefMaxLevelB || SelLevel < 0) {
        platform::Log("sel Out Range!");
        return;
    }
    // An index equal to RunMaxLevel is still open; only higher ones are refused.
    if (SelLevel > RunMaxLevel) {
        platform::Log("sel locked!");
        return;
    }
    MenuScript::SelLevel = SelLevel;
    WriteSetting();
    platform::LoadScene("MainGameD");
}

void LevelChallengeScriptB::OnButtonLeft() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::Back(SelPage, SelPageMax));
    platform::Log("sel Left" + std::to_string(SelPage));
}

void LevelChallengeScriptB::OnButtonFastLeft() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::FastBack(SelPage));
}

void LevelChallengeScriptB::OnButtonRight() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::On(SelPage, SelPageMax));
}

void LevelChallengeScriptB::OnButtonFastRight() {
    if (KeyBusyTime > 0) return;
    TurnPage(gridpages::FastOn(SelPage, SelPageMax));
}

void LevelChallengeScriptB::OnButtonHome() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 1.5f;
    RunStep = 9900;
    platform::Log("sel home" + std::to_string(SelPage));
}

// The four page buttons end here with a page chosen by gridpages; step 1000 then has the cells
// filled anew for it.
void LevelChallengeScriptB::TurnPage(int page) {
    KeyBusyTime = 0.2f;
    SelPage = page;
    MenuScript::SelPage = page;
    RunStep = 1000;
}

void LevelChallengeScriptB::InitGuiObject() {
    // Stops at kCells, the size of the arrays, even if the page dimensions multiply to more.
    for (int c = 0; c < DefMaxX * DefMaxY && c < kCells; ++c) {
        std::string p = "UiPanel/Canvas/LvCell" + std::to_string(c);
        auto i = static_cast<std::size_t>(c);
        ChildCellObjects[i] = RefOf(Need(p));
        ChildUnLockObjects[i] = RefOf(Need(p + "/FrameButton"));
        ChildLockObjects[i] = RefOf(Need(p + "/LockImage"));
        ChildCellNameStr[i] = TextOf(Need(p + "/StrName"));
        ChildCellValueStr[i] = TextOf(Need(p + "/StrVal"));
        for (auto* text : {ChildCellNameStr[i].Get(), ChildCellValueStr[i].Get()})
            if (text) text->SetText("");
    }
}

void LevelChallengeScriptB::ReadSetting() {
    SelLevelOld = platform::GetPref(prefkeys::SelLevel(kGridDifficulty));
    SelPage = platform::GetPref(prefkeys::SelPage(kGridDifficulty));
}

// LevelChallengeScript uses the same keys when its difficulty is 0, so a pick in either grid also
// moves the stored page and highlight of the other.
void LevelChallengeScriptB::WriteSetting() {
    platform::SetPref(prefkeys::SelLevel(kGridDifficulty), SelLevel);
    platform::SetPref(prefkeys::SelPage(kGridDifficulty), SelPage);
}

void LevelChallengeScriptB::ReadRecord() {
    // This key takes no difficulty, unlike the one LevelChallengeScript reads, so the two grids
    // look up their unlock limits separately.
    RunMaxLevel = platform::GetPref(prefkeys::kStagedRunMaxLevel);
    // A score of -5 becomes 0 and a count of 1200 becomes 999; entries from 180 up keep the 0 set
    // in OnFirstFrame.
    for (int i = 0; i < kStoredLevels; ++i) {
        auto at = static_cast<std::size_t>(i);
        int score = platform::GetPref(prefkeys::RecordScore(kGridDifficulty, i));
        RecordScore[at] = score < 0 ? 0 : score;
        int count = platform::GetPref(prefkeys::RecordCount(SelThemes, i));
        RecordCount[at] = count >= 1000 ? 999 : count;
    }
    if (RunMaxLevel < 0) RunMaxLevel = 0;
    MenuScript::RunMaxSubLevel = RunMaxLevel;
}

void LevelChallengeScriptB::SetItemNameVal() {
    int perPage = DefMaxX * DefMaxY;
    for (int c = 0; c < perPage && c < kCells; ++c) {
        auto i = static_cast<std::size_t>(c);
        int level = SelPage * perPage + c;
        if (auto* name = ChildCellNameStr[i].Get()) {
            name->SetText(std::to_string(level + 1));
            name->SetColor(level == SelLevelOld ? kTextLastPicked : kTextNormal);
        }
        auto* value = ChildCellValueStr[i].Get();
        bool locked = level > RunMaxLevel;
        // The two objects get opposite states at every draw, so a cell reused for another page
        // carries no old lock over.
        SetActive(ChildUnLockObjects[i], !locked);
        SetActive(ChildLockObjects[i], locked);
        // A locked cell is given score 0, which ends up as empty text below; the index check keeps
        // a level beyond the table from reading past its end.
        int score = !locked && level >= 0 && level < kRecords ? RecordScore[static_cast<std::size_t>(level)] : 0;
        // A score of 0 or 1 is no score worth showing.
        if (value) value->SetText(score < 2 ? std::string() : std::to_string(score));
    }
}
