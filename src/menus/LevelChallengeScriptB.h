#pragma once
// The staged mode's level grid: pages of 4 x 5 numbered cells of the first difficulty's
// levels, with locks from the mode's own unlock and the best score under each unlocked cell;
// pages back and on, picks an unlocked level for the play scene, or goes home to the menu.

#include <array>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class LevelChallengeScriptB : public platform::Behaviour {
    GLEANER_CLASS(LevelChallengeScriptB);

    /// Step of the grid's sequence: 1000 fill, 1001 settle, 1002 idle, 9900 to the menu, 9999 gone.
    static int RunStep;
    /// Best score of each level index, 0 or more.
    static std::vector<int> RecordScore;
    /// Wins of each level index under the shared theme, at most 999.
    static std::vector<int> RecordCount;

    // ---- Hooks ----
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnGui() override;

    // ---- Buttons ----
    /// Picks the level of cell `rei` of the page when it is unlocked.
    void OnButtonItem(int rei);
    /// One page back, the last page before the first.
    void OnButtonLeft();
    /// Five pages back, at most to the first.
    void OnButtonFastLeft();
    /// One page on, the first page after the last.
    void OnButtonRight();
    /// Five pages on, at most to the last.
    void OnButtonFastRight();
    /// Back to the menu.
    void OnButtonHome();

private:
    void InitGuiObject();
    void ReadSetting();
    void WriteSetting();
    void ReadRecord();
    void SetItemNameVal();
    void TurnPage(int page);

    static constexpr int kCells = 30;
    static constexpr int kRecords = 501;
    static constexpr int kStoredLevels = 180;

    std::array<platform::ObjectRef, kCells> ChildCellObjects{};
    std::array<platform::ObjectRef, kCells> ChildUnLockObjects{};
    std::array<platform::ObjectRef, kCells> ChildLockObjects{};
    std::array<platform::ComponentRef<platform::Text>, kCells> ChildCellNameStr{};
    std::array<platform::ComponentRef<platform::Text>, kCells> ChildCellValueStr{};
    int DefMaxX = 4;
    int DefMaxY = 5;
    float KeyBusyTime = 0;
    int SelLevel = 0;
    int SelPage = 0;
    int SelThemes = 0;
    int SelPageMax = 1;
    float StepCount = 0;
    int DefMaxLevelB = 0;
    int RunMaxLevel = 0;
    int SelLevelOld = 0;
};
