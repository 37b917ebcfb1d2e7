#pragma once
// The level grid: pages of 20 numbered cells of the chosen difficulty, with locks and stars
// from the stored records; pages back and on, picks an unlocked level for the play scene, or
// goes home to the menu.

#include <array>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class LevelChallengeScript : public platform::Behaviour {
    GLEANER_CLASS(LevelChallengeScript);

    /// Step of the grid's sequence: 1000 draw the page, 1001 wait, 1002 idle, 9900 go home, 9999 leaving.
    static int RunStep;
    /// Star rating per level index, 0 to 3; 501 entries made anew at every opening.
    static std::vector<int> RecordStar;
    /// Score record per level index, 0 or more; not shown.
    static std::vector<int> RecordScore;
    /// Win count per level index, at most 999; not shown.
    static std::vector<int> RecordCount;

    // ---- Hooks ----
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnGui() override;

    // ---- Buttons ----
    /// Picks the level of cell `rei` (0 to 19) on the page shown.
    void OnButtonItem(int rei);
    /// One page back, from the first page round to the last.
    void OnButtonLeft();
    /// Five pages back, stopping at the first page.
    void OnButtonFastLeft();
    /// One page on, from the last page round to the first.
    void OnButtonRight();
    /// Five pages on, stopping at the last page.
    void OnButtonFastRight();
    /// Back to the main menu.
    void OnButtonHome();

private:
    /// Shows the difficulty's name and the page ("2 / 6") over the grid.
    void ShowPageTitle();
    /// Finds the cells, empties their numbers and hides their stars.
    void InitGuiObject();
    /// Reads the level and page last picked for difficulty `ret`.
    void ReadSetting(int ret);
    /// Stores the level and page just picked for difficulty `ret`.
    void WriteSetting(int ret);
    /// Reads the records of the chosen difficulty, clamping values out of range.
    void ReadRecord();
    /// Fills the cells of the page shown: number, colour, lock and stars.
    void SetItemNameVal();
    /// Shows page `page` from the next frame on, after a short hold-off.
    void TurnPage(int page);

    static constexpr int kCells = 30;
    static constexpr int kRecords = 501;
    static constexpr int kStoredLevels = 180;

    std::array<platform::ObjectRef, kCells> ChildCellObjects{};
    std::array<platform::ObjectRef, kCells> ChildUnLockObjects{};
    std::array<platform::ObjectRef, kCells> ChildLockObjects{};
    std::array<platform::ObjectRef, kCells> ChildStar1Objects{};
    std::array<platform::ObjectRef, kCells> ChildStar2Objects{};
    std::array<platform::ObjectRef, kCells> ChildStar3Objects{};
    std::array<platform::ComponentRef<platform::Text>, kCells> ChildCellNameStr{};
    /// Cells per page.
    int DefMaxLaveOnePage = 20;
    /// Seconds the buttons wait; runs down at twice real time.
    float KeyBusyTime = 0;
    /// Level index of the last pressed cell.
    int SelLevel = 0;
    /// Page shown, 0-based.
    int SelPage = 0;
    /// Copy of the shared theme.
    int SelThemes = 0;
    /// Copy of the shared difficulty.
    int SelDiff = 0;
    /// Number of pages.
    int SelPageMax = 1;
    /// Countdown of the step sequence, seconds.
    float StepCount = 0;
    /// Levels of the chosen difficulty.
    int DefMaxLevelB = 0;
    /// Highest unlocked level index of the chosen difficulty.
    int RunMaxLevel = 0;
    /// Level index last started from this grid for this difficulty; its cell is highlighted.
    int SelLevelOld = 0;
};
