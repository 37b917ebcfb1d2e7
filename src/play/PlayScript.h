#pragma once
// The controller of one attempt at one level in the play scene: waits for the first press,
// has the board built, counts in, runs the level, and on won or lost writes the record and
// opens the end dialog. Also rates stars, reads the player's drags and keys, moves the
// carrier forward, keeps the display and its buttons, and plays the cues it asks for.

#include <array>
#include <string>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"

class TimeBarScript;
class ScaleToScript;

class PlayScript : public platform::Behaviour {
    GLEANER_CLASS(PlayScript);

    // ---- Shared state, kept across scene loads ----
    /// Cue request slot: 0 none, else a cue number 1 to 11.
    static int PlayAudioIndex;
    /// Outcome of the attempt, one of the kOver values below.
    static int GameOverType;
    /// Bonus points of the attempt.
    static int CurrentScore;
    /// Per cent of the collectibles needed for the first, second and third star.
    static std::array<float, 3> RunStepDef;
    /// Non-zero when a level starts: skip the wait for the first press.
    static int RunStep;
    /// Level-end counter 0 to 99 that paces the ad reload requests.
    static int AdSwitchIdx;
    /// Tested by the hint button.
    static int HintCount;
    /// Tested by the reshuffle button.
    static int ReshuffleCount;
    /// Unused.
    static int EnPairCount;
    /// Unused.
    static int SpecialFun;
    /// Two bonus request slots: -1 empty, else a bonus index.
    static std::array<int, 2> BonusIdx;

    /// Values of GameOverType: undecided, won, won with the final dialog open, lost, lost with the
    /// over dialog open.
    static constexpr int kOverUndecided = 0, kOverWon = 1, kOverWonShown = 2, kOverLost = 9, kOverLostShown = 10;
    /// Forward speed of the carrier in units per second, by difficulty (any above 2 is hard).
    static constexpr float kCarrierSpeed[3] = {8.5f, 9.1f, 9.7f};
    static float CarrierSpeed(int difficulty) { return kCarrierSpeed[difficulty == 0 ? 0 : difficulty == 1 ? 1 : 2]; }
    /// Drag limits of the controlled object, in its local coordinates (the carrier's line is x 0).
    static constexpr float kDragMinX = -17, kDragMaxX = 17, kDragMinZ = -19, kDragMaxZ = 62;
    /// Width over height below which a screen counts as tall: a wider view, the display moved down.
    static constexpr float kTallScreenAspect = 0.51f;
    /// Vibrations on a phone, milliseconds: a hazard is a bump, the finish a tap.
    static constexpr int kHazardBuzzMs = 120, kFinishBuzzMs = 50;

    /// Mode and type numbers kept from the layout tool; cue numbers for PlayAudioIndex.
    static constexpr int EDIT_MODE = 0;
    static constexpr int CUSTOM_TYPE = 3;
    static constexpr int AudioIdPaired = 1;
    static constexpr int AudioIdDick = 2;
    static constexpr int AudioIdReshuffle = 3;
    static constexpr int AudioIdCompleted = 4;
    static constexpr int AudioIdGameOver = 5;
    static constexpr int AudioIdGood = 6;
    static constexpr int AudioIdFail = 7;
    static constexpr int AudioIdStart = 8;
    static constexpr int AudioIdHint = 9;
    static constexpr int AudioIdNoPair = 10;
    static constexpr int AudioIdSiii = 11;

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
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    /// Leaving the play scene lets the screen sleep again.
    void OnDisable() override;

    // ---- Level play ----
    /// A vibration on the phone, unless the sound switch is off.
    void Buzz(int milliseconds) const;
    /// Moves the level-end counter on and raises the ad reload request it calls for.
    void CountLevelEnd();

    // ---- Stars ----
    /// Finds the star pictures and the bar, and places the markers along the bar.
    void InitTimeBars();
    /// Recomputes the stars from the board counters and shows them.
    void SetTimeStar();

    // ---- Records and settings ----
    /// Records a won level: unlock, best stars with their count of collectibles, wins.
    void WriteRecord(int ret, int rel, int star, int val);
    /// Reads the sound setting into the shared selection.
    void ReadSetting();
    /// Stores the sound setting of the shared selection.
    void WriteSetting();

    // ---- Input and movement ----
    /// Finds the controlled object and holds its scale.
    void InitMastPlay();
    /// Hides the three follow balls.
    void InitBall();
    /// The drag: moves the controlled object within its limits.
    void CheckMouse();
    /// The arrow keys move the controlled object; Q asks for a style change.
    void CheckKeyboard();
    /// The ray pick under a press.
    void Checkray();
    /// The carrier's forward motion at the difficulty's speed.
    void FixedUpdate1();

    // ---- Display, dialogs, buttons ----
    /// Picks the look (background, tables, fog) from the level index.
    void InitBackgroung(int idx);
    /// Shows the picture at `path` on the object's sprite.
    void ChangeSpriteRender(platform::GameObject* object, const std::string& path);
    /// Shows the picture at `path` on the object's image widget.
    void ChangeImage(platform::GameObject* object, const std::string& path);
    /// Gives a table the edge and top materials of look `k`.
    void ChangeCubeMaterial(platform::GameObject* object, int k);
    /// Picks the final dialog for the level and hides it.
    void InitFinalDialog();
    /// Finds the over dialog and hides it.
    void InitOverDialog();
    /// Prepares the display: texts cleared, editor hidden, moved down on tall screens.
    void InitGuiPanel();
    /// Keeps the finish line of the difficulty.
    void InitDiffPanel();
    /// Shows the level number.
    void ShowUI_OneTime();
    /// Hands the level message its text and raises it.
    void AnnounceLevel();
    /// Shows the new-record banner when this win beats the stored stars of the level.
    void AnnounceRecord();
    /// Refreshes the clock and the count of collectibles taken.
    void ShowUI();
    /// Opens the won dialog with the count and the star picture.
    void ShowFinalDialog();
    /// Opens the lost dialog.
    void ShowOverDialog();
    /// Plays the same level again.
    void OnButtonAgain();
    /// Plays the next level, the first one after the last.
    void OnButtonNext();
    /// Back to the level grid.
    void OnButtonExit();
    /// Switches the cues on or off and stores the setting.
    void OnButtonSound(bool flag);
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
    /// Stops the level and opens the pause card (the display's pause button, the back key, the
    /// application going to the background); nothing once the level has ended.
    void OnButtonPause();
    /// Closes the pause card and lets the level go on.
    void OnButtonResume();

    // ---- Bonus and cues ----
    /// Notes where the bonus pop-ups appear and empties the bonus slots.
    void InitBonus();
    /// Posts a bonus for every tenth collectible taken in the attempt.
    void CheckBonusStreak();
    /// For every collectible taken: a burst at the collector, a pick-up note one step higher
    /// along a streak of quick takes, and a pulse of the count on the display.
    void ShowTakeFeedback();
    /// Awards the bonuses waiting in the slots.
    void UpdateAddBonus();
    /// Shows one bonus pop-up and adds its points.
    void AddBonus(int idx);
    /// Plays the requested cue, if any, and clears the request.
    void CheckPlaySound();

private:
    void RunTaskStep(bool waiting);
    /// Finds the pause card and hides it.
    void InitPauseDialog();
    /// Stops or restarts game time and shows or hides the pause card.
    void SetPaused(bool paused);
    /// Shows the sound setting on the display's sound switch and has the switch call OnButtonSound.
    void BindSoundToggle();
    void ShowStar(int i, bool filled);

    // Level play.
    platform::ObjectRef CubeManager;
    float RateWH = 0;
    platform::ObjectRef MastForward;
    int SelLevel = 0;
    int SelDiff = 0;
    bool StartFlag = false;
    bool StartRunFlag = false;
    int TaskStep = 0;
    float TaskCount = 0;
    float KeyBusyTime = 0.5f;
    float CheckRayTime = 0;
    // Stars.
    int StarCount = 0;
    std::array<platform::ObjectRef, 5> TimeStarObj{};
    std::array<platform::ObjectRef, 5> TimeStarBObj{};
    platform::ComponentRef<TimeBarScript> TimebarScipt;
    // Input and movement.
    platform::ObjectRef MastPlayerObj;
    platform::ComponentRef<ScaleToScript> MastPlayerScript;
    float MouseMoveStep = 0;
    float MouseIncX = 0;
    // Display.
    platform::ComponentRef<platform::Text> Text_Level;
    platform::ComponentRef<platform::Text> Text_Tiles;
    platform::ComponentRef<platform::Text> Text_Time;
    platform::ComponentRef<platform::Text> ObjTextMessage;
    platform::ComponentRef<platform::Text> ObjTextFinal;
    platform::ObjectRef FinalDialogObject;
    platform::ObjectRef FinalImageObject;
    platform::ObjectRef OverDialogObject;
    // Pause: game time stands still while the card is open.
    platform::ObjectRef PauseDialogObject;
    bool PauseFlag = false;
    int BackgroundCounto = 0;
    float StartRunTime = 0;
    float CurrentRunTime = 0;
    // Bonus.
    platform::Vec3 BonusOrgPos;
    int BonusTakeno = 0;
    // Take feedback.
    int FeedbackTakeno = 0;
    int PickStreak = 0;
    float LastTakeTime = -1;
    float TilesPulse = 0;
};
