#pragma once
// The board builder on the play scene's "Scripts" object: turns a level file into pieces under
// the board root "MjMastObj", publishes the board counters, freezes or releases the pieces'
// physics from the editor switch, and saves and reloads a layout ("mjdef.txt").

#include <optional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class MakeCube : public platform::Behaviour {
    GLEANER_CLASS(MakeCube);

    /// End flag of the current level: kFinalRunning, kFinalWon or kFinalLost.
    static int FinalFlag;
    /// Values of FinalFlag: the finish sets won, a hazard lost.
    static constexpr int kFinalRunning = 0, kFinalWon = 8, kFinalLost = 9;
    /// Counted pieces on the board (template name not beginning with 'B').
    static int CardDefAmount;
    /// Counted pieces still to collect.
    static int CardAmount;
    /// Never set by any operation; stays 0.
    static int CardSeledAmount;

    /// Layer given to a "Player"-tagged object entering the builder's own trigger.
    int LayerOnEnter = 0;
    /// Layer given to a "Player"-tagged object leaving the builder's own trigger.
    int LayerOnExit = 0;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    /// Builds level `rel` (0 to 119) of the selected difficulty under the board root.
    void Start0(int rel);
    /// Writes the pieces on the board to "mjdef.txt" in the data folder; the argument is ignored.
    void OnButton_Save(int ignored);
    /// Clears the board and rebuilds it from "mjdef.txt"; the argument is ignored.
    void OnButton_Load(int ignored);

    /// Name of the layout file in the data folder.
    static constexpr const char* kLayoutFile = "mjdef.txt";
    /// Most pieces a board is built with: what a phone runs smoothly, about four times the
    /// largest shipped level. A text with more is refused whole.
    static constexpr int kMaxBoardPieces = 2000;

private:
    platform::GameObject* BoardRoot();
    /// The first renderer of a hazard piece wears the hazard colour of the level being built.
    void GiveHazardMaterial(platform::GameObject& piece) const;
    /// Makes the body of every direct child of the board root kinematic, or hands it back to the simulation.
    void SetBoardKinematic(bool kinematic);
    /// Builds every piece of a cleaned level text; the count of counted pieces, or none when the
    /// build stopped at a record it could not place (pieces made before it stay).
    std::optional<int> BuildLevel(const std::string& cleanedText, const std::string& source);

    /// Freezes the board while the editor switch is on, hands it back when it goes off.
    void CheckKinematicToggle();

    platform::ObjectRef MjMastObj;
    platform::ComponentRef<platform::Toggle> KinematicToggle;
    bool KinematicFlago = true;
    int SelLevel = 0;
    int SelDiff = 0;
    std::string FileLevelTabDef;
};
