/*
 * Runs one level from scene load to outcome. OnFirstFrame looks up the scene's objects and clears
 * the board counts; OnFrame then runs the timers down and drives a numbered step sequence, in
 * which 1000 leads into the run, 10000 handles a win and 20000 a loss. The board reports through
 * MakeCube's counts and FinalFlag, from which stars, tally, bonuses and the outcome are worked
 * out. Sounds are requested by storing an id in PlayAudioIndex, which OnFrame plays and clears.
 * Scene objects are held as refs and tested before use.
 */
#include "play/PlayScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "levels/MakeCube.h"
#include "levels/TableName.h"
#include "menus/MenuScript.h"
#include "menus/StartScript.h"
#include "platform/app.h"
#include "platform/assert.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "play/PrefKeys.h"
#include "play/RunReplays.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "play/PlayParts.h"
#include "play/TimeBarScript.h"
#include "presentation/CamWallGuard.h"
#include "presentation/OrbitRigCam.h"
#include "presentation/PlayHintLevelMess.h"
#include "presentation/TextProc.h"
#include "presentation/UI_Script.h"
#include "presentation/ScaleToScript.h"

namespace {

constexpr const char* kCanvas = "UiPanel/MenuPanel/Canvas";
constexpr const char* kStartPrompt = "UiPanel/MenuPanel/Canvas/StartFlag";
constexpr const char* kStarRoot = "UiPanel/MenuPanel/Canvas/Star/";
constexpr const char* kSoundToggle = "UiPanel/MenuPanel/Canvas/SoundToggle";
// The controlled object hangs under the carrier, so its path goes through it.
constexpr const char* kMastPlayer = "MastForward/MastPlayerObj";

// Fog colour of looks 1 to 4.
constexpr std::array<platform::Color, 4> kFogColors{{{0.69f, 0.73f, 0.89f, 0.1f},
                                                     {0.51f, 0.84f, 0.78f, 0.1f},
                                                     {0.58f, 0.80f, 0.91f, 0.1f},
                                                     {0.98f, 0.78f, 0.77f, 0.1f}}};

platform::GameObject* Get(const platform::ObjectRef& ref) { return ref.Get(); }

void SetActive(const platform::ObjectRef& ref, bool active) {
    if (auto* o = ref.Get()) o->SetActive(active);
}

void Deactivate(const char* path) {
    if (auto* o = platform::Find(path)) o->SetActive(false);
}

// A null object becomes an empty ref, so the result of a failed lookup can be stored and tested
// later.
platform::ObjectRef RefOf(platform::GameObject* o) { return o ? o->Ref() : platform::ObjectRef{}; }

platform::Text* TextAt(const std::string& path) {
    auto* o = platform::Find(path);
    return o ? o->GetComponent<platform::Text>() : nullptr;
}

void SetText(const platform::ComponentRef<platform::Text>& ref, std::string text) {
    if (auto* t = ref.Get()) t->SetText(std::move(text));
}

// Holds a timer of the step sequence or a hold-off: it runs down only while it is 0 or above.
void RunDown(float& timer, float dt) {
    // The last step takes the timer a little below zero, where it rests. Setting a timer to -1
    // therefore switches it off.
    if (timer >= 0) timer -= dt;
}

// Take feedback: streak gap in seconds, pick-up notes, and the count's pulse (extra scale, seconds).
constexpr float kStreakGap = 0.6f;
// Also the number of clips asked for by name, Sounds/Pick1 to Sounds/Pick8.
constexpr int kPickNotes = 8;
constexpr float kPulse = 0.3f, kPulseTime = 0.25f;

}  // namespace

int PlayScript::PlayAudioIndex = 0;
int PlayScript::GameOverType = PlayScript::kOverUndecided;
int PlayScript::CurrentScore = 0;
// Percentages of the collectibles that earn one, two and three stars. SetTimeStar compares against
// them and InitTimeBars places the stars by them, so they must rise from first to last and the
// last must not be 0.
std::array<float, 3> PlayScript::RunStepDef{40.0f, 62.5f, 85.0f};
// A value other than 0 makes OnFirstFrame skip the wait for a press. The buttons here that load a
// scene set it to 0 first.
int PlayScript::RunStep = 0;
int PlayScript::AdSwitchIdx = 0;
int PlayScript::HintCount = 0;
int PlayScript::ReshuffleCount = 0;
int PlayScript::EnPairCount = 0;
int PlayScript::SpecialFun = 0;
// Bonuses waiting to be shown, where a negative value marks a free slot. InitBonus frees both
// before play, since a 0 would count as a waiting bonus.
std::array<int, 2> PlayScript::BonusIdx{0, 0};

GLEANER_REGISTER(PlayScript) {
    GLEANER_STATICS(PlayAudioIndex, GameOverType, CurrentScore, RunStepDef, RunStep, AdSwitchIdx, HintCount,
                    ReshuffleCount, EnPairCount, SpecialFun, BonusIdx);
    GLEANER_PUBLIC(_camPlayer, AudioPaired, AudioDick, AudioReshuffle, AudioCompleted, AudioGameOver, AudioGood,
                   AudioFail, AudioStart, AudioHint, AudioNoPair, AudioSiii);
    GLEANER_PRIVATE(CubeManager, RateWH, MastForward, SelLevel, SelDiff, StartFlag, StartRunFlag, TaskStep, TaskCount,
                    KeyBusyTime, CheckRayTime, StarCount, TimeStarObj, TimeStarBObj, TimebarScipt, MastPlayerObj,
                    MastPlayerScript, MouseMoveStep, MouseIncX, Text_Level, Text_Tiles, Text_Time, ObjTextMessage,
                    ObjTextFinal, FinalDialogObject, FinalImageObject, OverDialogObject, StartRunTime, CurrentRunTime,
                    BonusOrgPos, BonusTakeno, FeedbackTakeno, PickStreak, LastTakeTime, TilesPulse, PauseDialogObject, PauseFlag, BackgroundCounto);
    GLEANER_OPERATIONS(OnButtonAgain, OnButtonNext, OnButtonExit, OnButtonSound, OnButtonTarget, OnButtonHint,
                       OnButtonReshuffle, OnButtonSave, OnButtonLoad, OnButtonStart, OnButtonPause, OnButtonResume);
}

// ---- Hooks -----------------------------------------------------------------------------------

void PlayScript::OnFirstFrame() {
    CubeManager = RefOf(platform::Find("Scripts"));
    // Width over height, so tall screens give small values. It has to be known before the field of
    // view is chosen and before InitGuiPanel decides whether to lower the display.
    RateWH = static_cast<float>(platform::ScreenWidth()) / static_cast<float>(platform::ScreenHeight());
    platform::SetMultiTouchEnabled(false);
    // The staged mode's zoom would otherwise hold this scene's camera far back.
    CamWallGuard::closestDistance1 = CamWallGuard::kClosestDistanceStart;
    MastForward = RefOf(platform::Find("MastForward"));
    if (RateWH < kTallScreenAspect)
        if (auto* cam = platform::MainCamera()) cam->SetFieldOfView(79);
    // This scene works on its own copies; OnButtonNext writes the new level back to MenuScript
    // before reloading.
    SelLevel = MenuScript::SelLevel;
    SelDiff = MenuScript::SelDiff;
    // With a total of 0 SetTimeStar returns early, so no stars are worked out from the previous
    // level's counts.
    MakeCube::CardDefAmount = 0;
    MakeCube::CardAmount = 0;
    // Has to come before InitGuiPanel, which hides the start prompt when this is set.
    StartFlag = RunStep != 0;
    InitMastPlay();
    InitBall();
    InitBackgroung(0);
    InitBonus();
    InitFinalDialog();
    InitOverDialog();
    InitPauseDialog();
    InitGuiPanel();
    InitDiffPanel();
    InitTimeBars();
    // Read before BindSoundToggle, which copies the setting into the switch.
    ReadSetting();
    BindSoundToggle();
    StartScript::InterstitialShowFlag = true;
    StartScript::BannerViewCloseFlag = true;
    // The drag feels the same on any width: 0.28 per axis unit on a screen 1080 pixels wide.
    MouseMoveStep = 1080.0f / static_cast<float>(platform::ScreenWidth()) * 0.28f;
    TaskCount = -0.015f;
    GameOverType = kOverUndecided;
    CurrentScore = 0;
    SetTimeStar();
    TaskStep = 1000;
    // Needs the object found by InitMastPlay, so it cannot move above that call.
    runreplays::Begin(SelDiff, SelLevel, MastPlayerObj.Get());
}

void PlayScript::OnFrame() {
    // The cues and bonuses this controller asks for are served here, as the alternate controller does.
    CheckBonusStreak();
    ShowTakeFeedback();
    // Runs after the streak check has filled the slots and before CheckPlaySound, so a bonus pops
    // up and sounds in the frame it is posted.
    UpdateAddBonus();
    CheckPlaySound();

    // Away from the game, or the back key: the level waits on the pause card. While it is open
    // nothing of the level moves, not even the steps that do not wait for time.
    bool wentAway = platform::BackgroundCount() != BackgroundCounto;
    // Updated even while paused, so one absence is noticed once and resuming does not open the
    // card again.
    BackgroundCounto = platform::BackgroundCount();
    bool back = platform::GetKeyDown(platform::Key::Escape);
    // Returning from this branch keeps a single press of the back key from closing the card and
    // opening it again in the same frame.
    if (PauseFlag) {
        if (back) OnButtonResume();
        return;
    }
    // Before the run there is nothing to stop; the back key still offers the way out.
    if ((wentAway && StartRunFlag) || back) {
        OnButtonPause();
        // OnButtonPause refuses once the outcome is decided, and then the frame has to go on so
        // that the end steps can finish.
        if (PauseFlag) return;
    }

    float dt = platform::DeltaTime();
    // Recomputed ahead of the step sequence, so StarCount includes the last take when step 10000
    // stores it.
    SetTimeStar();
    RunDown(CheckRayTime, dt);
    // An outcome is accepted once, because GameOverType leaves the undecided state here. Until the
    // run has begun FinalFlag is ignored. The early returns leave the first outcome step to the
    // next frame.
    if (GameOverType == kOverUndecided && StartRunFlag) {
        if (MakeCube::FinalFlag == MakeCube::kFinalLost) {
            GameOverType = kOverLost;
            TaskStep = 20000;
            Buzz(kHazardBuzzMs);
            return;
        }
        if (MakeCube::FinalFlag == MakeCube::kFinalWon) {
            GameOverType = kOverWon;
            TaskStep = 10000;
            Buzz(kFinishBuzzMs);
            return;
        }
    }
    RunDown(KeyBusyTime, dt);
    RunDown(TaskCount, dt);
    // Judged after the countdown, so a wait ends in the first frame that finds the timer at 0 or
    // below.
    RunTaskStep(TaskCount > 0);
    // The press only sets a flag, which step 1001 reads when its own wait is over. A press made
    // before that step is reached is therefore not lost.
    if (!StartFlag && platform::GetMouseButtonDown(0)) {
        Deactivate(kStartPrompt);
        StartFlag = true;
    }
    // StartRunFlag stays set after the outcome, so these calls go on; CheckMouse and FixedUpdate1
    // test GameOverType themselves and stop the motion.
    if (StartRunFlag) {
        CheckMouse();
        CheckKeyboard();
        Checkray();
        FixedUpdate1();
    }
}

void PlayScript::OnGui() {
    // Until the run begins the start time follows the clock, so CurrentRunTime counts from the
    // last pass before StartRunFlag was set and leaves out the wait for the first press.
    if (!StartRunFlag) {
        StartRunTime = platform::TimeSinceStart();
        ShowUI();
        return;
    }
    CurrentRunTime = platform::TimeSinceStart() - StartRunTime;
    ShowUI();
}

// Lets the screen dim again when the component is disabled in the middle of a run, before step
// 10002 or 20001 has done so.
void PlayScript::OnDisable() { platform::KeepScreenOn(false); }

void PlayScript::OnTriggerEnter(platform::Collider& other) {
    platform::Log("OnTriggerEnter " + other.Object().Name());
}

void PlayScript::OnCollisionEnter(const platform::Collision& collision) {
    if (collision.gameObject) platform::Log("OnCollisionEnter " + collision.gameObject->Name());
}

// ---- Level play ------------------------------------------------------------------------------

void PlayScript::RunTaskStep(bool waiting) {
    // One case runs per call. `waiting` was worked out from TaskCount before the call, so a time
    // set in one step delays the next step that tests it. Steps 2014, 10003 and 20002 are resting
    // places: they change nothing, and the sequence stays there until TaskStep is set from
    // elsewhere.
    switch (TaskStep) {
        case 1000:
            ShowUI_OneTime();
            TaskCount = 0.1f;
            TaskStep = 1001;
            break;
        case 1001:
            if (waiting) break;
            // Set again on each pass, so StartFlag is looked at about every 0.1 s, and step 1010
            // waits that long once more after the press was seen.
            TaskCount = 0.1f;
            if (StartFlag) TaskStep = 1010;
            break;
        case 1010:
            if (waiting) break;
            // The message is named Start0 and carries the level counted from 0. The run itself
            // begins three steps later, in 2012.
            platform::SendMessage(Get(CubeManager), "Start" + std::to_string(0), SelLevel);
            GameOverType = kOverUndecided;
            TaskStep = 2010;
            break;
        case 2010:
            // Leaves a frame between the start message and the announcement of the level.
            TaskStep = 2011;
            break;
        case 2011:
            PlayAudioIndex = AudioIdStart;
            AnnounceLevel();
            TaskCount = 0.3f;
            TaskStep = 2012;
            break;
        case 2012:
            if (waiting) break;
            // From here OnFrame reads input, moves the carrier and watches FinalFlag, and OnGui
            // lets the run time grow.
            StartRunFlag = true;
            platform::KeepScreenOn(true);  // the run starts: no dimming until it ends
            OrbitRigCam::RotXVal = 0;
            TaskCount = 1.5f;
            TaskStep = 2013;
            break;
        case 2013:
            if (waiting) break;
            // The bar's status changes 1.5 s after the run began; InitTimeBars left it at 0.
            if (auto* bar = TimebarScipt.Get()) bar->Status = 1;
            StartRunFlag = true;
            TaskCount = -1;
            TaskStep = 2014;
            break;
        case 2014:
            break;
        case 10000:
            platform::Log("D Type Finsh");
            GameOverType = kOverWon;
            // Has to come before WriteRecord, which stores this run's stars. After it the stored
            // count would be at least StarCount and the banner would not appear.
            AnnounceRecord();
            WriteRecord(SelDiff, SelLevel, StarCount, MakeCube::CardDefAmount - MakeCube::CardAmount);
            runreplays::End(SelDiff, SelLevel,
                            {true, StarCount, MakeCube::CardDefAmount - MakeCube::CardAmount, MakeCube::CardDefAmount});
            TaskCount = 0.2f;
            TaskStep = 10001;
            break;
        case 10001:
            if (waiting) break;
            CountLevelEnd();
            TaskCount = 1.0f;
            TaskStep = 10002;
            break;
        case 10002:
            if (waiting) break;
            PlayAudioIndex = AudioIdCompleted;
            GameOverType = kOverWonShown;
            ShowFinalDialog();
            // Staying true keeps tally and score on the display behind the dialog, as ShowUI
            // blanks both when the flag is off.
            StartRunFlag = true;
            platform::KeepScreenOn(false);
            TaskCount = -1;
            TaskStep = 10003;
            break;
        case 10003:
            break;
        case 20000:
            GameOverType = kOverLost;
            // A lost run is reported with 0 stars whatever StarCount says. WriteRecord is not
            // called on this path, so a loss opens no level and changes no record.
            runreplays::End(SelDiff, SelLevel,
                            {false, 0, MakeCube::CardDefAmount - MakeCube::CardAmount, MakeCube::CardDefAmount});
            if (auto* banners = platform::FindObjectOfType<TextProc>()) banners->CreateGameOver("");
            CountLevelEnd();
            TaskCount = 0.5f;
            TaskStep = 20001;
            break;
        case 20001:
            if (waiting) break;
            PlayAudioIndex = AudioIdGameOver;
            GameOverType = kOverLostShown;
            ShowOverDialog();
            StartRunFlag = true;
            platform::KeepScreenOn(false);
            TaskCount = -1;
            TaskStep = 20002;
            break;
        case 20002:
            break;
        default:
            break;
    }
}

void PlayScript::Buzz(int milliseconds) const {
    // The sound switch governs vibration as well.
    if (MenuScript::SelSoundFlag) platform::Vibrate(milliseconds);
}

void PlayScript::CountLevelEnd() {
    // Counts ended levels, won or lost; being static, the count outlives a scene load. Counts 1,
    // 5, 9 and so on ask for a banner reload, and 3, 7, 11 for an interstitial reload. Going from
    // 99 back to 0 keeps that rhythm, because 100 is a multiple of 4.
    ++AdSwitchIdx;
    if (AdSwitchIdx >= 100) AdSwitchIdx = 0;
    switch (AdSwitchIdx % 4) {
        case 1: StartScript::BannerViewReloadFlag = true; break;
        case 3: StartScript::InterstitialReloadFlag = true; break;
        default: break;
    }
}

// ---- Stars -----------------------------------------------------------------------------------

void PlayScript::InitTimeBars() {
    std::string root = kStarRoot;
    for (int i = 0; i < 3; ++i) {
        TimeStarObj[i] = RefOf(platform::Find(root + "StarImage" + std::to_string(i)));
        TimeStarBObj[i] = RefOf(platform::Find(root + "StarImageB" + std::to_string(i)));
    }
    for (int i = 0; i < 3; ++i) {
        auto* empty = Get(TimeStarBObj[i]);
        if (!empty) continue;
        // Only x is changed, and the filled star takes the same place as the empty one. With the
        // default steps the stars land at about 19.4, 204.7 and 390; the first is 40 / 85 * 700 -
        // 310.
        platform::Vec3 p = empty->LocalPosition();
        // The bar is 700 pixels long from x -310; the third star sits at its end.
        p.x = RunStepDef[i] * 700.0f * 0.01f / (RunStepDef[2] * 0.01f) - 310.0f;
        empty->SetLocalPosition(p);
        if (auto* filled = Get(TimeStarObj[i])) filled->SetLocalPosition(p);
    }
    // SetTimeStar does nothing until the board has a total, so the filled stars have to be hidden
    // here.
    for (int i = 0; i < 3; ++i) SetActive(TimeStarObj[i], false);
    auto* bar = platform::Find(root + "TimeBar0");
    TimebarScipt = bar ? bar->GetComponent<TimeBarScript>() : nullptr;
    if (auto* b = TimebarScipt.Get()) b->Status = 0;
}

void PlayScript::SetTimeStar() {
    // Guards the division below. StarCount and the shown stars keep their values in that case.
    if (MakeCube::CardDefAmount < 1) return;
    StarCount = 0;
    float p = static_cast<float>(MakeCube::CardDefAmount - MakeCube::CardAmount) /
              static_cast<float>(MakeCube::CardDefAmount) * 100.0f;
    // Each threshold reached adds one star. The lowest is tested last and returns when reached, so
    // the loop at the end runs only when no star is earned. With 20 of 30 taken p is about 66.7,
    // which passes 62.5 and 40 and gives two stars.
    if (p >= RunStepDef[2]) {
        ++StarCount;
        ShowStar(2, true);
    }
    if (p >= RunStepDef[1]) {
        ++StarCount;
        ShowStar(1, true);
    }
    if (p >= RunStepDef[0]) {
        ++StarCount;
        ShowStar(0, true);
        return;
    }
    for (int i = 0; i < 3; ++i) ShowStar(i, false);
}

void PlayScript::ShowStar(int i, bool filled) {
    // Filled and empty stars are separate objects in the same place, so they are switched as
    // opposites.
    SetActive(TimeStarObj[i], filled);
    SetActive(TimeStarBObj[i], !filled);
}

// ---- Records and settings --------------------------------------------------------------------

void PlayScript::WriteRecord(int ret, int rel, int star, int val) {
    std::string unlock = prefkeys::RunMaxLevel(ret);
    // The pref holds the highest open level, counted from 0. With 3 stored, finishing level 3
    // stores 4, while finishing level 1 changes nothing. MenuScript's copy is moved along with it.
    if (rel >= platform::GetPref(unlock)) {
        platform::SetPref(unlock, rel + 1);
        MenuScript::RunMaxSubLevel = rel + 1;
    }
    std::string starKey = prefkeys::RecordStar(ret, rel);
    // Only more stars replace a record. The stored score belongs to the run that set the star
    // count, so a run with equal stars leaves both as they are.
    if (platform::GetPref(starKey) < star) {
        platform::SetPref(starKey, star);
        platform::SetPref(prefkeys::RecordScore(ret, rel), val);
    }
    std::string countKey = prefkeys::RecordCount(ret, rel);
    int count = platform::GetPref(countKey);
    platform::SetPref(countKey, playparts::NextRecordCount(count));
    platform::Log("Write b " + std::to_string(rel) + " " + std::to_string(val) + " " + std::to_string(MenuScript::RunMaxSubLevel));
}

// The pref is the reverse of the flag, with 0 for sound on. WriteSetting has to keep the same
// mapping.
void PlayScript::ReadSetting() { MenuScript::SelSoundFlag = platform::GetPref(prefkeys::kSelStound) == 0; }

void PlayScript::WriteSetting() { platform::SetPref(prefkeys::kSelStound, MenuScript::SelSoundFlag ? 0 : 1); }

// ---- Input and movement ----------------------------------------------------------------------

void PlayScript::InitMastPlay() {
    auto* player = platform::Find(kMastPlayer);
    MastPlayerObj = RefOf(player);
    MastPlayerScript = player ? player->GetComponent<ScaleToScript>() : nullptr;
    if (auto* s = MastPlayerScript.Get()) s->Status = 0;
}

void PlayScript::InitBall() {
    for (int i = 0; i < 3; ++i) {
        std::string path = "MastForward/FollowBallObj/FollowRotateObj/Ball" + std::to_string(i);
        if (auto* ball = platform::Find(path)) ball->SetActive(false);
    }
}

void PlayScript::CheckMouse() {
    if (GameOverType != kOverUndecided) return;
    // Only frames inside a hold move the player; the frames in which the button goes down or up
    // are left out.
    if (platform::GetMouseButtonDown(0) || platform::GetMouseButtonUp(0) || !platform::GetMouseButton(0)) return;
    auto* player = Get(MastPlayerObj);
    if (!player) return;
    float ax = platform::GetAxis("Mouse X");
    float ay = platform::GetAxis("Mouse Y");
    platform::Vec3 p = player->LocalPosition();
    float dz = ay * MouseMoveStep * 1.2f;
    // Sideways motion uses the step stored by the previous drag frame, while z moves at once. On a
    // screen 1080 wide an axis value of 2 gives 0.56 in x one frame later and 0.672 in z now. Both
    // are held inside the drag limits.
    p.x = std::min(std::max(p.x + MouseIncX, kDragMinX), kDragMaxX);
    p.z = std::min(std::max(p.z + dz, kDragMinZ), kDragMaxZ);
    player->SetLocalPosition(p);
    MouseIncX = ax * MouseMoveStep;
}

void PlayScript::CheckKeyboard() {
    playparts::ArrowKeys(Get(MastPlayerObj), Get(CubeManager), KeyBusyTime);
}

void PlayScript::Checkray() {
    // Nothing receives the pick; the message carries no name because messages carry an int.
    if (playparts::RayPick(_camPlayer.Get(), StartRunFlag, KeyBusyTime, CheckRayTime))
        platform::SendMessage(Get(CubeManager), "SeledObject", 0);
}

void PlayScript::FixedUpdate1() {
    if (!StartRunFlag || GameOverType != kOverUndecided) return;
    auto* carrier = Get(MastForward);
    if (!carrier) return;
    // Scaled by frame time, so the speed does not depend on the frame rate. The player hangs under
    // the carrier and is dragged in local coordinates, so forward motion and drag add up without
    // disturbing each other.
    carrier->Translate({0, 0, CarrierSpeed(SelDiff) * platform::DeltaTime()}, platform::Space::Self);
}

// ---- Display, dialogs, buttons ---------------------------------------------------------------

void PlayScript::InitBackgroung(int /*idx*/) {
    // Levels go round four looks: level 0 gives 1, level 3 gives 4 and level 4 gives 1 again. The
    // same number picks the picture, the table materials and the fog, so these have to exist for
    // each look.
    int k = SelLevel % 4 + 1;
    ChangeSpriteRender(platform::Find("Background/play_back"), "Main/p" + std::to_string(k) + "/play_back");
    for (int j = 0; j < 5; ++j) ChangeCubeMaterial(platform::Find("MainGroup/Tables/HoleTable" + std::to_string(j)), k);
    GLEANER_ASSERT(k >= 1 && k <= static_cast<int>(kFogColors.size()));  // SelLevel is never negative
    platform::SetFogColor(kFogColors[static_cast<std::size_t>(k - 1)]);
}

void PlayScript::ChangeSpriteRender(platform::GameObject* object, const std::string& path) {
    if (auto* sprite = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr) sprite->SetPicture(path);
}

void PlayScript::ChangeImage(platform::GameObject* object, const std::string& path) {
    if (auto* image = object ? object->GetComponent<platform::Image>() : nullptr) image->SetPicture(path);
}

void PlayScript::ChangeCubeMaterial(platform::GameObject* object, int k) {
    auto* renderer = object ? object->GetComponent<platform::MeshRenderer>() : nullptr;
    if (!renderer) return;
    std::string look = "Main/p" + std::to_string(k);
    // The slot numbers are fixed, so a table's mesh must have its edge in slot 0 and the rest in
    // slot 1.
    renderer->SetMaterial(0, look + "/MyMat_TableEdge");
    renderer->SetMaterial(1, look + "/MyMat_Table");
}

void PlayScript::InitFinalDialog() {
    // The last level has a dialog of its own. DefMaxLevel[0] is a count, so with 30 levels index
    // 29 would be the last. The refs point at the chosen dialog only, which is why the other one
    // is hidden right here.
    bool last = SelLevel >= MenuScript::DefMaxLevel[0] - 1;
    std::string dialog = last ? "UiPanel/FinalPanel9" : "UiPanel/FinalPanel";
    FinalDialogObject = RefOf(platform::Find(dialog));
    FinalImageObject = RefOf(platform::Find(dialog + "/Canvas/Image"));
    ObjTextFinal = TextAt(dialog + "/Canvas/TextFinal");
    Deactivate(last ? "UiPanel/FinalPanel" : "UiPanel/FinalPanel9");
    SetText(ObjTextFinal, "");
    SetActive(FinalDialogObject, false);
}

void PlayScript::InitOverDialog() {
    OverDialogObject = RefOf(platform::Find("UiPanel/OverPanel"));
    SetActive(OverDialogObject, false);
}

void PlayScript::InitPauseDialog() {
    PauseDialogObject = RefOf(platform::Find("UiPanel/PausePanel"));
    SetActive(PauseDialogObject, false);
    // Takes the present count as the baseline, so an absence before this level does not open the
    // card.
    BackgroundCounto = platform::BackgroundCount();
}

void PlayScript::SetPaused(bool paused) {
    PauseFlag = paused;
    // The time scale is global and not part of the scene. A button that loads a scene from the
    // pause card has to call this with false first, or the next scene would start with time
    // stopped.
    platform::SetTimeScale(paused ? 0.0f : 1.0f);
    SetActive(PauseDialogObject, paused);
}

void PlayScript::InitGuiPanel() {
    Deactivate("UiPanel/MenuPanel/Canvas/Editor");
    if (StartFlag) Deactivate(kStartPrompt);
    std::string canvas = std::string(kCanvas) + "/";
    Text_Level = TextAt(canvas + "TextLevel");
    Text_Tiles = TextAt(canvas + "TextTiles");
    Text_Time = TextAt(canvas + "TextTime");
    ObjTextMessage = TextAt(canvas + "TextMessage");
    for (auto* text : {&Text_Level, &Text_Tiles, &Text_Time, &ObjTextMessage}) SetText(*text, "");
    if (RateWH >= kTallScreenAspect) return;
    // Tall screens: the display comes down below the notch; these keep their place under a moved parent.
    playparts::LowerTree(platform::Find(kCanvas), static_cast<float>(playparts::TallScreenDrop()),
                         {"PanelLimit", "Editor", "ToggerBackground", "text", "Star"});
}

void PlayScript::BindSoundToggle() {
    auto* object = platform::Find(kSoundToggle);
    auto* toggle = object ? object->GetComponent<platform::Toggle>() : nullptr;
    if (!toggle) return;
    // Set before the listener is added, so copying the setting into the switch is not taken for a
    // press.
    toggle->SetIsOn(MenuScript::SelSoundFlag);
    platform::ComponentRef<platform::Toggle> ref(toggle);
    platform::ComponentRef<PlayScript> self(this);
    // An accepted press has already changed the flag, so writing it back alters nothing. In both
    // cases KeyBusyTime is above 0 by then, so if SetIsOn called the listener again, that inner
    // call could not change the setting.
    toggle->AddListener([self, ref](bool on) {
        if (auto* play = self.Get()) play->OnButtonSound(on);
        // A press during the hold-off changes nothing: the switch goes back to the setting.
        if (auto* t = ref.Get()) t->SetIsOn(MenuScript::SelSoundFlag);
    });
}

void PlayScript::InitDiffPanel() {
    // Any difficulty other than 0 and 1 counts as the third. The finish objects that do not match
    // are switched off, which leaves one.
    const char* keep = SelDiff == 0 ? "30" : SelDiff == 1 ? "40" : "50";
    for (const char* n : {"30", "40", "50"})
        if (std::string(n) != keep) Deactivate(("MainGroup/Tables/Finish" + std::string(n)).c_str());
    // The player sees which difficulty this level belongs to.
    if (auto* t = TextAt("UiPanel/MenuPanel/Canvas/TextDiff")) t->SetText(TableName::DifficultyName(SelDiff));
}

void PlayScript::ShowUI_OneTime() {
    // Levels count from 0 in the code and from 1 on the display.
    SetText(Text_Level, std::to_string(SelLevel + 1));
    UI_Script::UiTextLevelStr = std::to_string(SelLevel + 1);
}

// The level message and the record banner are fed from here: nothing else knows the level or
// the stored record.
void PlayScript::AnnounceLevel() {
    // The text is filled in before the flag is raised, so code that reacts to the flag finds the
    // new level.
    PlayHintLevelMess::String = "Level " + std::to_string(SelLevel + 1);
    PlayHintLevelMess::StartFlag = true;
}

void PlayScript::AnnounceRecord() {
    // Equal stars are no record, in line with the strict comparison in WriteRecord.
    if (StarCount <= platform::GetPref(prefkeys::RecordStar(SelDiff, SelLevel))) return;
    if (auto* banners = platform::FindObjectOfType<TextProc>()) banners->CreateNewRecord("");
}

void PlayScript::ShowUI() {
    std::string clock = playparts::ClockText(CurrentRunTime);
    // Blank before the run, when the board's counts may still be 0.
    std::string tally = StartRunFlag ? playparts::Tally() : std::string();
    SetText(Text_Time, clock);
    SetText(Text_Tiles, tally);
    UI_Script::UiTextTimeStr = clock;
    UI_Script::UiTextTilesStr = tally;
    // The bonus pop-ups add up where the player can see them.
    if (auto* score = TextAt("UiPanel/MenuPanel/Canvas/TextScore"))
        score->SetText(StartRunFlag ? "Score " + std::to_string(CurrentScore) : std::string());
}

void PlayScript::ShowFinalDialog() {
    SetActive(FinalDialogObject, true);
    SetText(ObjTextFinal, playparts::Tally());
    // The path is taken from the chosen object, so this works for both final dialogs.
    if (auto* dialog = Get(FinalDialogObject))
        if (auto* score = TextAt(dialog->Path() + "/Canvas/TextScore")) score->SetText("Score " + std::to_string(CurrentScore));
    // Two stars show done_clear_2s; a count outside 1 to 3 falls back to done_clear_0s.
    int n = StarCount >= 1 && StarCount <= 3 ? StarCount : 0;
    ChangeImage(Get(FinalImageObject), "Main/done_clear_" + std::to_string(n) + "s");
}

void PlayScript::ShowOverDialog() {
    SetActive(OverDialogObject, true);
    // The card says why the run ended and how far it got, not only that it did.
    if (auto* cause = TextAt("UiPanel/OverPanel/Canvas/TextCause")) cause->SetText("You hit a spiked piece");
    if (auto* taken = TextAt("UiPanel/OverPanel/Canvas/TextFinal"))
        taken->SetText("Taken " + std::to_string(MakeCube::CardDefAmount - MakeCube::CardAmount) + " of " +
                       std::to_string(MakeCube::CardDefAmount));
}

void PlayScript::OnButtonAgain() {
    // Set even when the press is refused below, so a press on the button is not taken for a ray
    // pick as well.
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    SetPaused(false);
    RunStep = 0;
    platform::Log("Play Again");
    platform::LoadScene(platform::ActiveSceneName());
}

void PlayScript::OnButtonNext() {
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    RunStep = 0;
    ++SelLevel;
    // After the last level play goes round to level 0. The reloaded scene reads the level from
    // MenuScript, so it has to be stored there before the load.
    if (SelLevel > MenuScript::DefMaxLevel[0] - 1) SelLevel = 0;
    MenuScript::SelLevel = SelLevel;
    platform::Log("Play Next");
    platform::LoadScene(platform::ActiveSceneName());
}

void PlayScript::OnButtonExit() {
    if (KeyBusyTime > 0) return;
    SetPaused(false);
    RunStep = 0;
    MenuScript::SelContinue = false;
    platform::LoadScene("LevelChallengeD");
    KeyBusyTime = 0.75f;
}

void PlayScript::OnButtonSound(bool flag) {
    if (KeyBusyTime > 0) return;
    MenuScript::SelSoundFlag = flag;
    WriteSetting();
    KeyBusyTime = 1.2f;
}

void PlayScript::OnButtonTarget() {
    // ButtonState holds references, so the called function changes this controller's flags and
    // timers directly. The temporary is needed only for the length of the call.
    playparts::TargetButton({Get(CubeManager), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

void PlayScript::OnButtonHint() {
    playparts::HintButton({Get(CubeManager), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime}, HintCount);
}

void PlayScript::OnButtonReshuffle() {
    playparts::ReshuffleButton({Get(CubeManager), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime}, ReshuffleCount);
}

void PlayScript::OnButtonSave() {
    playparts::SaveButton({Get(CubeManager), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

void PlayScript::OnButtonLoad() {
    playparts::LoadButton({Get(CubeManager), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

void PlayScript::OnButtonStart() {
    playparts::StartButton({Get(CubeManager), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

void PlayScript::OnButtonPause() {
    // A decided run cannot be paused, so the end steps are not held up by the card.
    if (PauseFlag || GameOverType != kOverUndecided) return;
    // The card's buttons answer at once: a hold-off could not run down with game time stopped.
    KeyBusyTime = 0;
    SetPaused(true);
    // Heard although the card is open, because OnFrame plays cues before it tests PauseFlag.
    PlayAudioIndex = AudioIdDick;
}

void PlayScript::OnButtonResume() {
    if (!PauseFlag) return;
    SetPaused(false);
}

// ---- Bonus and cues --------------------------------------------------------------------------

void PlayScript::InitBonus() {
    if (auto* org = platform::Find("UiPanel/MenuPanel/Canvas/BonusImageOrg")) BonusOrgPos = org->LocalPosition();
    BonusIdx = {-1, -1};
}

void PlayScript::CheckBonusStreak() { playparts::PostStreakBonuses(BonusTakeno, BonusIdx); }

void PlayScript::ShowTakeFeedback() {
    const int taken = MakeCube::CardDefAmount - MakeCube::CardAmount;
    if (taken < FeedbackTakeno) FeedbackTakeno = taken;  // a new board
    const float now = platform::TimeSinceStart();
    // One pass for each take since the last frame. Two takes in the same frame are 0 s apart, so
    // the second continues the streak one note higher.
    for (; FeedbackTakeno < taken; ++FeedbackTakeno) {
        // Takes less than 0.6 s apart are one streak; its notes climb to the eighth and stay.
        PickStreak = LastTakeTime >= 0 && now - LastTakeTime < kStreakGap ? std::min(PickStreak + 1, kPickNotes - 1) : 0;
        LastTakeTime = now;
        // Set and not added, so quick takes restart the pulse instead of piling it up.
        TilesPulse = kPulse;
        auto* player = Get(MastPlayerObj);
        if (player) {
            if (auto* burst = platform::Instantiate("Particles/TakeBurst", player->Position() + platform::Vec3{0, 1.2f, 0}))
                platform::Destroy(burst, 0.6f);
        }
        if (MenuScript::SelSoundFlag)
            if (auto* source = Object().GetComponent<platform::AudioSource>())
                source->PlayOneShot("Sounds/Pick" + std::to_string(PickStreak + 1), 0.6f);
    }
    // Falls by 0.3 / 0.25 = 1.2 a second, so the count shrinks from about 1.3 times its size back
    // to normal in a quarter of a second.
    TilesPulse = std::max(0.0f, TilesPulse - platform::DeltaTime() * kPulse / kPulseTime);
    if (auto* tiles = Text_Tiles.Get()) {
        float k = 1 + TilesPulse;
        tiles->Object().SetLocalScale({k, k, 1});
    }
}

void PlayScript::UpdateAddBonus() {
    for (int& slot : BonusIdx)
        if (slot >= 0) {
            AddBonus(slot);
            // Freed as soon as it is paid, so a bonus counts once and the slot can take the next
            // one.
            slot = -1;
        }
}

void PlayScript::AddBonus(int idx) {
    CurrentScore += playparts::ShowBonus(idx, platform::Find(kCanvas), BonusOrgPos);
    // Replaces a cue that is still waiting, since PlayAudioIndex holds one id at a time.
    PlayAudioIndex = idx < 3 ? AudioIdPaired : AudioIdGood;
}

void PlayScript::CheckPlaySound() {
    int index = PlayAudioIndex;
    // Cleared before playing, so a request sounds once. With the sound off it is dropped, not kept
    // for later.
    PlayAudioIndex = 0;
    playparts::PlayCue(*this, index);
}
