/*
 * Runs one stage of a multi-stage level as a sequence of numbered steps. OnFirstFrame looks up the
 * scene objects, resets the attempt and enters step 1000; from then on OnFrame advances the
 * sequence through RunTaskStep, with TaskCount as the timer between steps. The steps have the
 * board built, start the run, and then rest until OnFrame sees the finish flag and jumps to step
 * 10000. There RunStep, which survives scene loads, decides between reloading the scene for the
 * next stage and writing the record and opening the final dialog. Bonuses and cues travel through
 * shared request slots that OnFrame empties before it handles timers and input.
 */
#include "play/PlayScriptB.h"

#include <cmath>
#include <cstdio>

#include "levels/MakeCube.h"
#include "menus/MenuScript.h"
#include "menus/StartScript.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "play/PlayParts.h"
#include "play/PlayScript.h"
#include "play/PrefKeys.h"
#include "presentation/CamWallGuard.h"

namespace {

constexpr const char* kCanvas = "UiPanel/MenuPanel/Canvas";
constexpr const char* kBottomCanvas = "UiPanel/BottomPanel/Canvas";
constexpr const char* kFinalDialog = "UiPanel/FinalPanel";
constexpr const char* kOverDialog = "UiPanel/OverPanel";
// The controlled object is a child of the carrier, so it rides along with FixedUpdate1 while the
// drag changes only its local position.
constexpr const char* kMastPlayer = "MastForward/MastPlayerObj";
constexpr const char* kVictoryEffect = "Particles/MyParticle_FinalA_Eff_Heal_2";

// A missing object of the scene is named in the log; the controller goes on without it.
platform::GameObject* Need(const std::string& path) {
    auto* o = platform::Find(path);
    if (!o) platform::LogError("PlayScriptB: missing object \"" + path + "\"");
    return o;
}

// A null object becomes an empty reference, so a failed lookup can be stored and passed on to
// SetActive, which then does nothing.
platform::ObjectRef RefOf(platform::GameObject* o) { return o ? o->Ref() : platform::ObjectRef{}; }

// Need has already logged an object that is missing, so the second message is kept for an object
// that exists without a text component.
platform::Text* NeedText(const std::string& path) {
    auto* o = Need(path);
    auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
    if (o && !t) platform::LogError("PlayScriptB: \"" + path + "\" has no text");
    return t;
}

void SetText(const platform::ComponentRef<platform::Text>& ref, std::string text) {
    if (auto* t = ref.Get()) t->SetText(std::move(text));
}

void SetActive(const platform::ObjectRef& ref, bool active) {
    if (auto* o = ref.Get()) o->SetActive(active);
}

// A timer of the step sequence or a hold-off runs down only while it is 0 or above.
void RunDown(float& timer, float dt) {
    // The timer stops at its first value below 0: 0.02 with frames of 0.016 goes to 0.004, then to
    // -0.012, and stays there. Setting -1 therefore switches a timer off.
    if (timer >= 0) timer -= dt;
}

// %g drops trailing zeros, so 12.5 is logged as 12.5 and not 12.500000; its short output fits well
// within 32 characters.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

int PlayScriptB::PlayAudioIndex = 0;
int PlayScriptB::GameOverType = 0;
int PlayScriptB::CurrentScore = 0;
// Stages finished so far. OnFirstFrame leaves it alone on purpose of the stage count: each stage
// is a fresh load of the same scene, and this value alone tells them apart.
int PlayScriptB::RunStep = 0;
int PlayScriptB::HintCount = 0;
int PlayScriptB::ReshuffleCount = 0;
int PlayScriptB::EnPairCount = 0;
std::string PlayScriptB::ErrorMessage;
bool PlayScriptB::UnablePairFlag = false;
std::array<int, 2> PlayScriptB::BonusIdx{0, 0};

GLEANER_REGISTER(PlayScriptB) {
    GLEANER_STATICS(PlayAudioIndex, GameOverType, CurrentScore, RunStep, HintCount, ReshuffleCount, EnPairCount,
                    ErrorMessage, UnablePairFlag, BonusIdx);
    GLEANER_PUBLIC(_camPlayer, AudioPaired, AudioDick, AudioReshuffle, AudioCompleted, AudioGameOver, AudioGood,
                   AudioFail, AudioStart, AudioHint, AudioNoPair, AudioSiii);
    GLEANER_PRIVATE(CubeManager, RateWH, MastForward, MastPlayerObj, OrgObjects, Angel, SelLevel, SelThemes0,
                    StartRunFlag, TaskStep, TaskCount, KeyBusyTime, CheckRayTime, MouseMoveStep, MouseIncX, ScrZoom,
                    ScrTouchDistanceo, initialTouch0Position, initialTouch1Position, SetZoomInTime, SetZoomOutTime,
                    CheckTouchTime1, Text_Level, Text_Tiles, Text_Time, ObjTextMessage, ObjTextFinal,
                    FinalDialogObject, OverDialogObject, StartRunTime, CurrentRunTime, BonusOrgPos, BonusTakeno);
    GLEANER_OPERATIONS(OnButtonAgain, OnButtonExit, OnButtonTarget, OnButtonHint, OnButtonReshuffle, OnButtonSave,
                       OnButtonLoad, OnButtonStart);
}

// ---- Hooks -----------------------------------------------------------------------------------

void PlayScriptB::OnFirstFrame() {
    CubeManager = RefOf(Need("Scripts"));
    // Must be set before InitGuiPanel, which compares it with the tall-screen limit. The casts
    // matter: 1080 by 2400 gives 0.45, where whole-number division would give 0.
    RateWH = static_cast<float>(platform::ScreenWidth()) / static_cast<float>(platform::ScreenHeight());
    MastPlayerObj = RefOf(Need(kMastPlayer));
    MastForward = RefOf(Need("MastForward"));
    OrgObjects = RefOf(Need("ChkArrow"));
    Angel = platform::RandomRange(-10.0f, 10.0f);
    if (auto* arrow = OrgObjects.Get()) arrow->SetEulerAngles({0, Angel, 0});
    // The pinch needs both fingers; the other play scene switches the second one off.
    platform::SetMultiTouchEnabled(true);
    InitBonus();
    InitFinalDialog();
    InitOverDialog();
    InitGuiPanel();
    StartScript::BannerViewCloseFlag = true;
    SelLevel = MenuScript::SelLevel;
    ErrorMessage.clear();
    // The drag feels the same on any width: 0.25 per axis unit on a screen 1080 pixels wide.
    MouseMoveStep = 1080.0f / static_cast<float>(platform::ScreenWidth()) * 0.25f;
    CheckTouchTime1 = 3;
    TaskCount = -0.015f;
    // Outcome and score are static and would otherwise carry over from the previous load of the
    // scene.
    GameOverType = kOverUndecided;
    CurrentScore = 0;
    TaskStep = 1000;
}

// The order matters: a bonus posted now is paid by UpdateAddBonus and its cue played by
// CheckPlaySound in the same frame. A cue requested further down, as in step 10002, is heard on
// the next frame.
void PlayScriptB::OnFrame() {
    // Every tenth collectible posts a bonus, as in the other mode: the score comes from these.
    playparts::PostStreakBonuses(BonusTakeno, BonusIdx);
    UpdateAddBonus();
    CheckPlaySound();
    float dt = platform::DeltaTime();
    RunDown(CheckRayTime, dt);
    // Only the finish ends a stage: a hazard's end flag is not looked at.
    if (GameOverType == kOverUndecided && StartRunFlag && MakeCube::FinalFlag == MakeCube::kFinalWon) {
        // Changing the outcome keeps this branch from firing again and stops the carrier. Step
        // 10000 runs on the next frame, after another bonus pass, so a bonus posted in between
        // still reaches the recorded score.
        GameOverType = kOverStageWon;
        TaskStep = 10000;
        return;
    }
    RunDown(KeyBusyTime, dt);
    KeyZoom();
    RunDown(TaskCount, dt);
    // The timer is run down just before this call, so a step sees the remaining time of the
    // current frame. A step that must wait leaves TaskStep unchanged and is tried again next
    // frame.
    RunTaskStep(TaskCount > 0);
    CheckKeyboard();
    Checkray();
    CheckMouse();
    CheckTouch();
    FixedUpdate1();
}

void PlayScriptB::OnGui() {
    // Until the run starts, the start time keeps following the present, so the clock begins near 0
    // whatever time the preparation took.
    if (!StartRunFlag) StartRunTime = platform::TimeSinceStart();
    else CurrentRunTime = platform::TimeSinceStart() - StartRunTime;
    ShowUI();
}

// ---- Level play ------------------------------------------------------------------------------

void PlayScriptB::RunTaskStep(bool waiting) {
    switch (TaskStep) {
        case 1000:
            ShowUI_OneTime();
            SelThemes0 = MenuScript::SelThemes;
            TaskCount = 0.1f;
            TaskStep = 1001;
            break;
        case 1001:
            if (waiting) break;
            SelThemes0 = MenuScript::SelThemes;
            TaskCount = 0.3f;
            TaskStep = 1002;
            break;
        case 1002:
            if (waiting) break;
            // The board is built for the chosen level here. Steps 2010 and 2011 then use up a
            // frame each before the next 0.3 second wait begins.
            platform::SendMessage(CubeManager.Get(), "Start0", SelLevel);
            GameOverType = kOverUndecided;
            TaskStep = 2010;
            break;
        case 2010: TaskStep = 2011; break;
        case 2011:
            TaskCount = 0.3f;
            TaskStep = 2012;
            break;
        case 2012:
            if (waiting) break;
            // From here the carrier moves, the clock counts and the finish flag is looked at.
            StartRunFlag = true;
            TaskCount = 1.5f;
            TaskStep = 2013;
            break;
        case 2013:
            if (waiting) break;
            // Ends the touch hold-off early: the waits so far add up to about 0.1 + 0.3 + 0.3 +
            // 1.5 = 2.2 seconds, less than the 3 set in OnFirstFrame.
            CheckTouchTime1 = -1;
            TaskCount = -1;
            TaskStep = 2014;
            break;
        // Rests here during the run; OnFrame moves the sequence on to 10000.
        case 2014: break;
        case 10000:
            // Counts the stage just finished. With three stages, 0 becomes 1 and 1 becomes 2, both
            // leading to a reload at 11000; 2 becomes 3 and falls through to the record and the
            // dialog.
            ++RunStep;
            if (RunStep < kStages) {
                TaskStep = 11000;
                break;
            }
            GameOverType = kOverStageWon;
            StartScript::BannerViewReloadFlag = true;
            WriteRecord(SelThemes0, SelLevel, CurrentScore);
            TaskCount = 0.5f;
            TaskStep = 10001;
            break;
        case 10001:
            if (waiting) break;
            ShowVictory();
            TaskCount = 1.0f;
            TaskStep = 10002;
            break;
        case 10002:
            if (waiting) break;
            PlayAudioIndex = AudioIdCompleted;
            GameOverType = kOverWonShown;
            ShowFinalDialog();
            ShowVictory();
            StartRunFlag = true;
            TaskCount = -1;
            TaskStep = 10003;
            break;
        case 10003: break;
        case 11000:
            TaskCount = 1.5f;
            TaskStep = 11001;
            break;
        case 11001:
            if (waiting) break;
            TaskCount = 0.5f;
            TaskStep = 11002;
            break;
        case 11002:
            if (waiting) break;
            // Reloads the same scene about 2 seconds after the finish (1.5 + 0.5). Step 11003 has
            // no case of its own, so the load is requested once.
            platform::LoadScene(platform::ActiveSceneName());
            TaskCount = 0.5f;
            TaskStep = 11003;
            break;
        default: break;
    }
}

// ---- Records ---------------------------------------------------------------------------------

void PlayScriptB::WriteRecord(int ret, int rel, int val) {
    // A score below 5 leaves no trace: no unlock, no best score and no count.
    if (val < 5) return;
    const char* unlock = prefkeys::kStagedRunMaxLevel;
    // The stored level only moves up: winning level index 4 with 4 stored writes 5, while
    // replaying index 2 with 5 stored changes nothing.
    if (rel >= platform::GetPref(unlock)) {
        platform::SetPref(unlock, rel + 1);
        MenuScript::RunMaxSubLevel = rel + 1;
    }
    std::string scoreKey = prefkeys::RecordScore(ret, rel);
    if (platform::GetPref(scoreKey) < val) platform::SetPref(scoreKey, val);
    std::string countKey = prefkeys::RecordCount(ret, rel);
    platform::SetPref(countKey, playparts::NextRecordCount(platform::GetPref(countKey)));
    platform::Log("Write b " + std::to_string(rel) + " " + std::to_string(val) + " " +
                  std::to_string(MenuScript::RunMaxSubLevel));
}

// ---- Input and movement ----------------------------------------------------------------------

void PlayScriptB::CheckMouse() {
    // The frames of the press and the release are skipped; only frames with the button held in
    // between move the object.
    if (platform::GetMouseButtonDown(0) || platform::GetMouseButtonUp(0) || !platform::GetMouseButton(0)) return;
    auto* player = MastPlayerObj.Get();
    if (!player) return;
    float ax = platform::GetAxis("Mouse X");
    float ay = platform::GetAxis("Mouse Y");
    platform::Vec3 p = player->LocalPosition();
    // Sideways movement uses the amount saved on the previous held frame, so x trails the pointer
    // by one frame while z follows at once. On a 1080 pixel wide screen an axis value of 1 moves x
    // by 0.25 and z by 0.3.
    p.x += MouseIncX;
    p.z = std::max(p.z + ay * MouseMoveStep * 1.2f, kDragMinZ);
    player->SetLocalPosition(p);
    MouseIncX = ax * MouseMoveStep;
}

void PlayScriptB::CheckKeyboard() {
    using platform::Key;
    playparts::ArrowKeys(MastPlayerObj.Get(), CubeManager.Get(), KeyBusyTime);
    if (platform::GetKeyDown(Key::PageUp)) SetZoomInTime = kKeyZoomTime;
    if (platform::GetKeyDown(Key::PageDown)) SetZoomOutTime = kKeyZoomTime;
}

// Page Up and Page Down only start a timer; while it is above 0 the camera distance changes by one
// fixed step per frame, not scaled by frame time. OnFrame calls this before CheckKeyboard, so a
// key takes effect one frame later.
void PlayScriptB::KeyZoom() {
    float dt = platform::DeltaTime();
    float& distance = CamWallGuard::closestDistance1;
    if (SetZoomOutTime > 0) {
        SetZoomOutTime -= dt;
        platform::Log("aaaa " + Number(distance));
        distance += kKeyZoomStep;
    }
    if (SetZoomInTime > 0) {
        SetZoomInTime -= dt;
        platform::Log("bbbb " + Number(distance));
        distance -= kKeyZoomStep;
    }
}

void PlayScriptB::Checkray() {
    auto* hit = playparts::RayPick(_camPlayer.Get(), StartRunFlag, KeyBusyTime, CheckRayTime);
    if (hit && hit->Name().starts_with("M")) platform::SendMessage(CubeManager.Get(), "SeledObject", 0);
}

void PlayScriptB::CheckTouch() {
    // Touches are ignored while the hold-off lasts, and also on the frame in which it runs out.
    if (CheckTouchTime1 >= 0) {
        CheckTouchTime1 -= platform::DeltaTime();
        return;
    }
    int n = platform::TouchCount();
    if (n == 1) {
        ScrTouch0 = platform::GetTouch(0);
        // Lifting a finger ends the pinch, so the next one measures from its own starting distance
        // instead of jumping by the difference.
        ScrZoom = false;
        return;
    }
    if (n != 2) {
        ScrZoom = false;
        return;
    }
    ScrTouch0 = platform::GetTouch(0);
    ScrTouch1 = platform::GetTouch(1);
    platform::Vec3 p0 = ScrTouch0.position, p1 = ScrTouch1.position;
    float d = platform::Distance(p0, p1);
    // The first frame with two fingers only records the reference distance; zooming needs a second
    // one to compare with.
    if (!ScrZoom) {
        initialTouch0Position = p0;
        initialTouch1Position = p1;
        ScrTouchDistanceo = d;
        ScrZoom = true;
        return;
    }
    float delta = d - ScrTouchDistanceo;
    // Small jitter keeps the older reference, so a slow pinch still adds up.
    if (std::fabs(delta) <= kPinchDeadZone) return;
    float& c = CamWallGuard::closestDistance1;
    // Fingers apart bring the camera closer, fingers together take it farther.
    if ((delta > 0 && c > kPinchNear) || (delta < 0 && c < kPinchFar)) c -= kPinchRate * delta;
    // The reference moves on even when a limit refused the change, so reversing the fingers
    // responds at once.
    ScrTouchDistanceo = d;
    initialTouch0Position = p0;
    initialTouch1Position = p1;
}

void PlayScriptB::FixedUpdate1() {
    // The carrier stands still before the run and from the moment an outcome is set. This is
    // called from OnFrame, hence the scaling by frame time.
    if (!StartRunFlag || GameOverType != kOverUndecided) return;
    if (auto* carrier = MastForward.Get())
        carrier->Translate({0, 0, kCarrierSpeed * platform::DeltaTime()}, platform::Space::Self);
}

// ---- Display, dialogs, buttons ---------------------------------------------------------------

void PlayScriptB::InitFinalDialog() {
    FinalDialogObject = RefOf(Need(kFinalDialog));
    ObjTextFinal = NeedText(std::string(kFinalDialog) + "/Canvas/TextFinal");
    SetText(ObjTextFinal, "");
    SetActive(FinalDialogObject, false);
}

void PlayScriptB::InitOverDialog() {
    OverDialogObject = RefOf(Need(kOverDialog));
    SetActive(OverDialogObject, false);
}

void PlayScriptB::InitGuiPanel() {
    std::string canvas = std::string(kCanvas) + "/";
    Text_Level = NeedText(canvas + "TextLevel");
    Text_Time = NeedText(canvas + "TextTime");
    ObjTextMessage = NeedText(canvas + "TextMessage");
    Text_Tiles = NeedText(canvas + "TextTiles");
    for (auto* text : {&Text_Level, &Text_Time, &ObjTextMessage}) SetText(*text, "");
    // A placeholder that ShowUI replaces on its first pass.
    SetText(Text_Tiles, "121");
    auto* top = Need(kCanvas);
    auto* bottom = Need(kBottomCanvas);
    if (RateWH < PlayScript::kTallScreenAspect) {
        auto drop = static_cast<float>(playparts::TallScreenDrop());
        playparts::LowerTree(top, drop, {"PanelLimit"});
        playparts::LowerTree(bottom, drop, {});
    }
    if (auto* limit = Need(canvas + "PanelLimit")) platform::Log("InitGuiPanel " + playparts::VectorText(limit->Position()));
}

void PlayScriptB::ShowUI_OneTime() {
    SetText(Text_Level, std::to_string(SelLevel + 1));
    // Which of the three stages this is; the player sees how far the level has come.
    int stage = std::min(std::max(RunStep, 0), kStages - 1) + 1;
    // RunStep counts from 0 and is clamped first: with three stages, 0 shows as stage 1, and 3,
    // its value after the last finish, still shows as stage 3.
    SetText(ObjTextMessage, "Stage " + std::to_string(stage) + " of " + std::to_string(kStages));
}

void PlayScriptB::ShowUI() {
    SetText(Text_Time, playparts::ClockText(CurrentRunTime));
    // The count shows from the first pass on, before the run too; the level number keeps its widget.
    SetText(Text_Tiles, playparts::Tally());
}

void PlayScriptB::ShowFinalDialog() {
    SetActive(FinalDialogObject, true);
    SetText(ObjTextFinal, std::to_string(CurrentScore));
}

// Called twice on the final win, one second apart, so two effects overlap; each is removed after 6
// seconds.
void PlayScriptB::ShowVictory() {
    auto* cam = platform::MainCamera();
    auto* effect = platform::Instantiate(kVictoryEffect);
    if (!effect) return;
    // Parented before it is placed, so the offset of 10 is measured from the camera and the effect
    // stays in view. Without a main camera the same numbers are scene coordinates.
    effect->SetParent(cam ? &cam->Object() : nullptr, false);
    effect->SetLocalPosition({0, 0, 10});
    effect->SetLocalEulerAngles({-43, 0, 0});
    platform::Destroy(effect, 6);
}

void PlayScriptB::OnButtonAgain() {
    // Set ahead of the busy test, so even a press that is refused renews the hold-off of the ray
    // pick.
    CheckRayTime = 0.25f;
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    // OnFirstFrame reads the level from here after the reload.
    MenuScript::SelLevel = SelLevel;
    platform::Log("Play Again");
    platform::LoadScene(platform::ActiveSceneName());
}

void PlayScriptB::OnButtonExit() {
    if (KeyBusyTime > 0) return;
    platform::Log("Home " + std::to_string(GameOverType) + " " + std::to_string(MakeCube::CardDefAmount) + " " +
                  std::to_string(MakeCube::CardAmount));
    // Leaving an undecided attempt with cards still on the board goes to the menu; a decided one,
    // or an empty board, goes to the level grid with the continue flag cleared.
    if (GameOverType == kOverUndecided && MakeCube::CardAmount >= 1) {
        platform::LoadScene("Menu");
        return;
    }
    MenuScript::SelContinue = false;
    platform::LoadScene("LevelChallenge");
    KeyBusyTime = 0.75f;
}

void PlayScriptB::OnButtonTarget() {
    playparts::TargetButton({CubeManager.Get(), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

void PlayScriptB::OnButtonHint() {
    playparts::HintButton({CubeManager.Get(), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime}, HintCount);
}

void PlayScriptB::OnButtonReshuffle() {
    playparts::ReshuffleButton({CubeManager.Get(), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime}, ReshuffleCount);
}

void PlayScriptB::OnButtonSave() {
    playparts::SaveButton({CubeManager.Get(), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

void PlayScriptB::OnButtonLoad() {
    playparts::LoadButton({CubeManager.Get(), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

void PlayScriptB::OnButtonStart() {
    playparts::StartButton({CubeManager.Get(), StartRunFlag, GameOverType, KeyBusyTime, CheckRayTime});
}

// ---- Bonus and cues --------------------------------------------------------------------------

void PlayScriptB::InitBonus() {
    if (auto* org = Need(std::string(kCanvas) + "/BonusImageOrg")) BonusOrgPos = org->LocalPosition();
    // Empties both slots before the first OnFrame. Their initial value of 0 is a valid bonus
    // index, and UpdateAddBonus would pay it out twice.
    BonusIdx = {-1, -1};
}

void PlayScriptB::UpdateAddBonus() {
    for (int& slot : BonusIdx)
        if (slot >= 0) {
            AddBonus(slot);
            slot = -1;
        }
}

void PlayScriptB::AddBonus(int idx) {
    CurrentScore += playparts::ShowBonus(idx, platform::Find(kCanvas), BonusOrgPos);
    // Indexes 0 to 2 ask for one cue, 3 and above for the other. There is a single cue slot, so
    // when two bonuses are paid in one frame both add points but only the later cue is heard.
    PlayAudioIndex = idx < 3 ? AudioIdPaired : AudioIdGood;
}

void PlayScriptB::CheckPlaySound() {
    int index = PlayAudioIndex;
    // Cleared before playing, so a request sounds once and one raised during the call would be
    // kept for the next frame.
    PlayAudioIndex = 0;
    playparts::PlayCue(*this, index);
}
