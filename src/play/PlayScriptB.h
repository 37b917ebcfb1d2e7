#pragma once
// The controller of the staged mode: a level is run in three stages on the same board, each
// ended only by the finish (hazards cost nothing), with the scene loaded afresh between stages;
// the last stage opens a dialog with the score. The camera distance follows a two-finger pinch
// and the Page Up / Page Down keys. Its statics are its own, apart from PlayScript's.

#include <array>
#include <string>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

class PlayScriptB : public platform::Behaviour {
    GLEANER_CLASS(PlayScriptB);

    // ---- Shared state, kept across scene loads ----
    /// Cue request slot: 0 none, else a cue number 1 to 11.
    static int PlayAudioIndex;
    /// 0 undecided, 1 stage won, 2 level won with the final dialog open.
    static int GameOverType;
    /// Bonus points of the stage.
    static int CurrentScore;
    /// Stages won; kept across the reloads between stages, set back to 0 when the mode is entered.
    static int RunStep;
    /// Tested by the hint and reshuffle buttons; nothing sets them.
    static int HintCount, ReshuffleCount;
    /// Unused.
    static int EnPairCount;
    /// Set to empty at set-up; nothing reads it.
    static std::string ErrorMessage;
    /// Unused.
    static bool UnablePairFlag;
    /// Two bonus request slots: -1 empty, else a bonus index.
    static std::array<int, 2> BonusIdx;

    static constexpr int kOverUndecided = 0, kOverStageWon = 1, kOverWonShown = 2;
    /// Stages of one level.
    static constexpr int kStages = 3;
    /// Forward speed of the carrier, units per second, whatever the difficulty.
    static constexpr float kCarrierSpeed = 8.5f;
    /// The pinch acts only while the camera distance lies inside these, units.
    static constexpr float kPinchNear = 120, kPinchFar = 300;
    /// Finger moves up to this many pixels between frames are ignored.
    static constexpr float kPinchDeadZone = 1.85f;
    /// Camera units per pixel of finger distance.
    static constexpr float kPinchRate = 0.2f;
    /// Camera units per frame while a zoom key acts, and for how long one press acts, seconds.
    static constexpr float kKeyZoomStep = 0.75f, kKeyZoomTime = 0.3f;
    /// Lowest z of the controlled object under the carrier.
    static constexpr float kDragMinZ = -25;

    static constexpr int EDIT_MODE = 0;
    static constexpr int CUSTOM_TYPE = 1;
    static constexpr int AudioIdPaired = 1, AudioIdDick = 2, AudioIdReshuffle = 3, AudioIdCompleted = 4,
                         AudioIdGameOver = 5, AudioIdGood = 6, AudioIdFail = 7, AudioIdStart = 8, AudioIdHint = 9,
                         AudioIdNoPair = 10, AudioIdSiii = 11;

    // ---- Settings from the scene ----
    /// The camera that ray picks start from.
    platform::ComponentRef<platform::Camera> _camPlayer;
    /// The cue clips, resource paths.
    std::string AudioPaired, AudioDick, AudioReshuffle, AudioCompleted, AudioGameOver, AudioGood, AudioFail,
        AudioStart, AudioHint, AudioNoPair, AudioSiii;

    // ---- Hooks ----
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnGui() override;

    // ---- Records ----
    /// Records a won level of this mode when the score is 5 or more: unlock, best score, wins.
    void WriteRecord(int ret, int rel, int val);

    // ---- Input and movement ----
    /// The drag, with no limit but the lowest z; works before the run and after its end too.
    void CheckMouse();
    /// The arrow keys move the controlled object; Q asks for a style change; Page Up / Down zoom.
    void CheckKeyboard();
    /// The ray pick under a press; reports hits on objects whose names begin with M.
    void Checkray();
    /// The two-finger pinch changes the camera distance.
    void CheckTouch();
    /// The carrier's forward motion.
    void FixedUpdate1();

    // ---- Display, dialogs, buttons ----
    /// Finds the dialog of the score and hides it.
    void InitFinalDialog();
    /// Finds the over dialog and hides it.
    void InitOverDialog();
    /// Prepares the display: texts cleared, moved down on tall screens.
    void InitGuiPanel();
    /// Shows the level number and the stage.
    void ShowUI_OneTime();
    /// Refreshes the clock and the count of collectibles taken.
    void ShowUI();
    /// Opens the dialog with the score.
    void ShowFinalDialog();
    /// The particle burst in front of the camera.
    void ShowVictory();
    /// Plays the same level again.
    void OnButtonAgain();
    /// To the menu while the level is still running, else to the grid of this mode.
    void OnButtonExit();
    /// Asks the board for its target; nothing answers.
    void OnButtonTarget();
    /// Asks the board for a hint while there is a selection; nothing answers.
    void OnButtonHint();
    /// Asks the board to reshuffle while there is a selection; nothing answers.
    void OnButtonReshuffle();
    /// Saves the board's layout to the layout file.
    void OnButtonSave();
    /// Rebuilds the board from the layout file and clears the outcome.
    void OnButtonLoad();
    /// Clears the outcome and resumes the run.
    void OnButtonStart();

    // ---- Bonus and cues ----
    /// Notes where the bonus pop-ups appear and empties the bonus slots.
    void InitBonus();
    /// Awards the bonuses waiting in the slots.
    void UpdateAddBonus();
    /// Shows one bonus pop-up and adds its points.
    void AddBonus(int idx);
    /// Plays the requested cue, if any, and clears the request.
    void CheckPlaySound();

private:
    void RunTaskStep(bool waiting);
    void KeyZoom();

    // Level play.
    platform::ObjectRef CubeManager;
    float RateWH = 0;
    platform::ObjectRef MastForward;
    platform::ObjectRef MastPlayerObj;
    platform::ObjectRef OrgObjects;
    float Angel = 0;
    int SelLevel = 0;
    int SelThemes0 = 0;
    bool StartRunFlag = false;
    int TaskStep = 0;
    float TaskCount = 0;
    float KeyBusyTime = 0.5f;
    float CheckRayTime = 0;
    // Input and movement.
    float MouseMoveStep = 0;
    float MouseIncX = 0;
    platform::Touch ScrTouch0, ScrTouch1;
    bool ScrZoom = false;
    float ScrTouchDistanceo = 0;
    platform::Vec3 initialTouch0Position, initialTouch1Position;
    float SetZoomInTime = 0, SetZoomOutTime = 0;
    float CheckTouchTime1 = 0;
    // Display.
    platform::ComponentRef<platform::Text> Text_Level;
    platform::ComponentRef<platform::Text> Text_Tiles;
    platform::ComponentRef<platform::Text> Text_Time;
    platform::ComponentRef<platform::Text> ObjTextMessage;
    platform::ComponentRef<platform::Text> ObjTextFinal;
    platform::ObjectRef FinalDialogObject;
    platform::ObjectRef OverDialogObject;
    float StartRunTime = 0;
    float CurrentRunTime = 0;
    // Bonus.
    platform::Vec3 BonusOrgPos;
    int BonusTakeno = 0;
};
