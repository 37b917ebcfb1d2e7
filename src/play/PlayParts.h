#pragma once
// Pieces of level play that both play controllers run the same way: the clock and tally texts,
// the tall-screen lowering of a display, the bonus pop-up, the streak that fills the bonus
// slots, and the cue player over a controller's clip fields.

#include <array>
#include <string>

#include "menus/MenuScript.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/scene.h"

namespace playparts {

/// "MM:SS" of a run time in seconds (minutes wrap at an hour).
std::string ClockText(float seconds);
/// Collectibles taken over collectibles in the level, as "taken/total".
std::string Tally();
/// Moves every active object of `root`'s tree down by `pixels`, again for every moved parent
/// above it, except objects whose name is in `skip` (their children still move).
void LowerTree(platform::GameObject* root, float pixels, std::initializer_list<const char*> skip);
/// Pixels a display moves down on a tall screen: 90 pixels on a screen 2436 high.
int TallScreenDrop();
/// Shows the pop-up of bonus `idx` (above 6 counts as 6) under `canvas` at the marker's height
/// and returns its points.
int ShowBonus(int idx, platform::GameObject* canvas, const platform::Vec3& marker);
/// Posts a bonus for every tenth collectible taken since the last call into the free slots;
/// `counted` is the taken count already looked at, and a new board starts it again.
void PostStreakBonuses(int& counted, std::array<int, 2>& slots);
/// The next value of a win count, which stops at its maximum instead of overflowing.
int NextRecordCount(int count);
/// A position in the engine log's text form, "(x, y, z)" with two decimals.
std::string VectorText(const platform::Vec3& v);

/// What the board's buttons of a play controller read and set.
struct ButtonState {
    platform::GameObject* scripts;  ///< the board's "Scripts", which nothing on it answers but the layout tool
    bool& startRunFlag;
    int& gameOverType;
    float& keyBusyTime;
    float& checkRayTime;
};
/// Asks the board for its target while the run is on.
void TargetButton(const ButtonState& s);
/// Asks the board for a hint while there is a selection and hints are left.
void HintButton(const ButtonState& s, int hintCount);
/// Asks the board to reshuffle while there is a selection and reshuffles are left.
void ReshuffleButton(const ButtonState& s, int reshuffleCount);
/// Saves the board's layout to the layout file.
void SaveButton(const ButtonState& s);
/// Rebuilds the board from the layout file and clears the outcome.
void LoadButton(const ButtonState& s);
/// Clears the outcome and resumes the run.
void StartButton(const ButtonState& s);
/// The arrow keys nudge `player` by 10 units; Q asks the board for a style change.
void ArrowKeys(platform::GameObject* player, platform::GameObject* scripts, float& keyBusyTime);
/// The object under a press that starts a ray pick (not while two fingers are down), or nullptr.
platform::GameObject* RayPick(platform::Camera* camera, bool startRunFlag, float keyBusyTime, float& checkRayTime);

/// Plays cue `index` once on the controller's audio source with the clip field and volume of
/// that cue, unless the sound switch is off; cue 10 and unknown numbers play nothing.
template <class C>
void PlayCue(C& controller, int index) {
    struct Cue {
        int id;
        const std::string C::*clip;
        float volume;
    };
    static constexpr Cue cues[] = {
        {C::AudioIdPaired, &C::AudioPaired, 0.5f},         {C::AudioIdDick, &C::AudioDick, 1.0f},
        {C::AudioIdReshuffle, &C::AudioReshuffle, 1.1f},   {C::AudioIdCompleted, &C::AudioCompleted, 0.4f},
        {C::AudioIdGameOver, &C::AudioGameOver, 0.95f},    {C::AudioIdGood, &C::AudioGood, 1.0f},
        {C::AudioIdFail, &C::AudioFail, 1.0f},             {C::AudioIdStart, &C::AudioStart, 0.5f},
        {C::AudioIdHint, &C::AudioHint, 1.0f},             {C::AudioIdSiii, &C::AudioSiii, 0.08f},
    };
    const Cue* cue = nullptr;
    for (const Cue& c : cues)
        if (c.id == index) cue = &c;
    if (!cue || !MenuScript::SelSoundFlag) return;
    if (auto* source = controller.Object().template GetComponent<platform::AudioSource>())
        source->PlayOneShot(controller.*(cue->clip), cue->volume);
}

}  // namespace playparts
