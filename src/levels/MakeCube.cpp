/*
 * Turns level text into pieces under one board root and writes the board back out as text. Start0
 * and OnButton_Load fetch their text differently, clean it, and both hand it to BuildLevel, which
 * gives a count only when it gets through the whole text. The static counters take that count, so
 * a stopped build never publishes a partial one. Apart from building, each frame compares the
 * editor switch with the state last applied and touches the bodies only when the two differ.
 */
#include "levels/MakeCube.h"

#include <algorithm>
#include <vector>

#include "levels/LevelRecords.h"
#include "levels/TableName.h"
#include "menus/MenuScript.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"

int MakeCube::FinalFlag = kFinalRunning;
int MakeCube::CardDefAmount = 0;
int MakeCube::CardAmount = 0;
int MakeCube::CardSeledAmount = 0;

GLEANER_REGISTER(MakeCube) {
    GLEANER_PUBLIC(LayerOnEnter, LayerOnExit);
    GLEANER_PRIVATE(MjMastObj, KinematicToggle, KinematicFlago, SelLevel, SelDiff, FileLevelTabDef);
    GLEANER_STATICS(FinalFlag, CardDefAmount, CardAmount, CardSeledAmount);
    GLEANER_OPERATIONS(Start0, OnButton_Save, OnButton_Load);
}

void MakeCube::OnFirstFrame() {
    if (auto* root = platform::Find("MjMastObj")) MjMastObj = root->Ref();
    if (auto* toggle = platform::Find("UiPanel/MenuPanel/Canvas/Editor/KinematicToggle"))
        KinematicToggle = toggle->GetComponent<platform::Toggle>();
    // Clears the counters again, so a Start0 call has to come after this first frame for its
    // counts to last.
    FinalFlag = kFinalRunning;
    CardDefAmount = 0;
    CardAmount = 0;
}

void MakeCube::OnFrame() { CheckKinematicToggle(); }

void MakeCube::CheckKinematicToggle() {
    platform::Toggle* toggle = KinematicToggle.Get();
    if (!toggle) return;
    // Acts only on a change: KinematicFlago holds the state last applied, so the children are not
    // walked every frame.
    if (toggle->IsOn() && !KinematicFlago) {
        platform::Log("CheckKinematicToggle True");
        SetBoardKinematic(true);
        KinematicFlago = true;
    } else if (!toggle->IsOn() && KinematicFlago) {
        // KinematicFlago starts true, so a switch that is off makes one release pass on the first frame.
        platform::Log("CheckKinematicToggle False");
        SetBoardKinematic(false);
        KinematicFlago = false;
    }
}

void MakeCube::Start0(int rel) {
    FinalFlag = kFinalRunning;
    // Copies the menu's choice, which has to be set before this call; the copy then selects the
    // level path.
    SelDiff = MenuScript::SelDiff;
    SelLevel = rel;
    // Zeroed before anything can fail, so a missing, refused or half-built level leaves both
    // counts at 0.
    CardDefAmount = 0;
    CardAmount = 0;

    const std::string path = TableName::LevelPath(SelDiff, SelLevel);
    std::optional<std::string> text = platform::LoadText(path);
    if (!text) {
        platform::LogError("MakeCube: level " + path + " is missing; the board stays empty");
        return;
    }
    FileLevelTabDef = levels::CleanLevelResource(*text);
    if (std::optional<int> count = BuildLevel(FileLevelTabDef, path)) {
        CardDefAmount = *count;
        CardAmount = *count;
    }
}

void MakeCube::OnButton_Save(int) {
    platform::Log("DemoSaveMastObjsData ");
    std::vector<std::string> lines;
    // Numbers the lines written, not the children: a skipped child leaves no gap in the numbering.
    int number = 1;
    if (platform::GameObject* root = BoardRoot()) {
        for (platform::GameObject* child : root->Children()) {
            // A piece already cleared by a load this frame is no longer part of the layout.
            if (child->IsRemoved()) continue;
            const std::string& name = child->Name();
            platform::Log("DemoSaveMastObjsData " + std::to_string(number) + " " + name);
            if (name.size() < 3) {
                platform::Log("DemoSaveMastObjsData skipped " + name + ": a template name needs three characters");
                continue;
            }
            if (levels::HasRecordCode(name)) platform::Log("strs.Length 3");
            std::string line = levels::WriteRecordLine(
                {name, child->Position(), child->EulerAngles(), child->LocalScale()}, number);
            platform::Log("str " + line);
            lines.push_back(line);
            ++number;
            platform::Log("Save.... " + line);
        }
    }
    // Written even when there is no root or no piece, so the file always has at least this line.
    lines.push_back(levels::kLayoutClosingLine);
    platform::WriteLines(kLayoutFile, lines);
}

// The board is cleared before the file is looked for, so a missing or unreadable file leaves it
// empty. SelLevel is not touched, so hazards take the colour of the level last started.
void MakeCube::OnButton_Load(int) {
    platform::Log("load...");
    platform::GameObject* root = BoardRoot();
    if (root) {
        // Out of the simulation at once: the rebuilt pieces stand where the old ones still are.
        for (platform::GameObject* child : root->Children()) {
            child->SetActive(false);
            platform::Destroy(child);
        }
    }
    if (!platform::FileExists(kLayoutFile)) return;
    std::optional<std::vector<std::string>> lines = platform::ReadLines(kLayoutFile);
    if (!lines) return;
    FileLevelTabDef = levels::CleanLayoutFile(*lines);
    if (std::optional<int> count = BuildLevel(FileLevelTabDef, kLayoutFile)) {
        CardDefAmount = *count;
        CardAmount = *count;
    }
}

void MakeCube::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& o = other.Object();
    // Objects with any other tag keep the layer they have.
    if (o.Tag() != "Player") return;
    o.SetLayer(LayerOnEnter);
    platform::Log("OnTriggerEnter " + o.Name());
}

void MakeCube::OnTriggerExit(platform::Collider& other) {
    platform::GameObject& o = other.Object();
    if (o.Tag() != "Player") return;
    o.SetLayer(LayerOnExit);
    platform::Log("OnTriggerExit " + o.Name());
}

// Looks the root up again while the stored reference is empty, so callers need not wait for
// OnFirstFrame. The result can be null, and each caller checks it.
platform::GameObject* MakeCube::BoardRoot() {
    if (!MjMastObj)
        if (auto* root = platform::Find("MjMastObj")) MjMastObj = root->Ref();
    return MjMastObj.Get();
}

std::optional<int> MakeCube::BuildLevel(const std::string& cleanedText, const std::string& source) {
    platform::GameObject* root = BoardRoot();
    if (!root) {
        platform::LogError("MakeCube: no board root MjMastObj in this scene; " + source + " not built");
        return std::nullopt;
    }
    const std::vector<levels::LevelRecord> records = levels::ReadRecords(cleanedText);
    const auto pieces = std::count_if(records.begin(), records.end(),
                                      [](const levels::LevelRecord& r) { return r.kind == levels::RecordKind::Piece; });
    // Checked before the first piece is made, so a refused text adds nothing to the board. Only
    // Piece records count towards the limit: 2000 are built, 2001 are refused.
    if (pieces > kMaxBoardPieces) {
        platform::LogError("MakeCube: " + source + " has " + std::to_string(pieces) + " pieces, more than the " +
                           std::to_string(kMaxBoardPieces) + " a board can hold; not built");
        return std::nullopt;
    }
    int count = 0;
    int number = 0;
    for (const levels::LevelRecord& record : records) {
        // Counts every record, ignored and faulty ones too, so the number in a log message is the
        // record's place in the text, starting at 1.
        ++number;
        const std::string where = source + " record " + std::to_string(number);
        // A continue here moves on to the next record; only a Piece leaves the switch and reaches
        // the building code below.
        switch (record.kind) {
            case levels::RecordKind::Ignored:
                continue;
            case levels::RecordKind::Truncated:
                platform::LogError("MakeCube: " + where + " has " + std::to_string(record.fieldCount) +
                                   " fields of 12; skipped");
                continue;
            case levels::RecordKind::Unnamed:
                platform::LogError("MakeCube: " + where + " names no template; skipped");
                continue;
            case levels::RecordKind::Piece:
                break;
        }
        const levels::LevelPiece& p = record.piece;
        const std::string templatePath = "Fbx/" + p.templateName;
        // A template that does not exist ends the build, whereas a truncated or unnamed record
        // only costs itself.
        if (!platform::TemplateExists(templatePath)) {
            platform::LogError("MakeCube: " + where + ": no template " + templatePath + "; build stopped");
            return std::nullopt;
        }
        // The rotation is given here and not set again; the origin is a temporary position.
        platform::GameObject* piece = platform::Instantiate(templatePath, {0, 0, 0}, platform::Quat::FromEuler(p.rotation));
        if (!piece) {
            platform::LogError("MakeCube: " + where + ": template " + templatePath + " cannot be built; build stopped");
            return std::nullopt;
        }
        piece->SetParent(root, true);
        // Position and scale are relative to the parent, so they are set after the piece has been
        // attached to the root.
        piece->SetLocalPosition(p.position);
        piece->SetLocalScale(p.scale);
        if (!p.Counted()) GiveHazardMaterial(*piece);
        auto* body = piece->GetComponent<platform::RigidBody>();
        if (!body) {
            platform::LogError("MakeCube: " + where + ": template " + templatePath + " has no RigidBody; build stopped");
            return std::nullopt;
        }
        // Set explicitly, so a new piece starts in the simulation whatever its template says.
        body->SetKinematic(false);
        // Reached only once the piece has its body. Of 30 pieces with 4 that are not Counted(),
        // the result is 26.
        if (p.Counted()) ++count;
    }
    return count;
}

void MakeCube::GiveHazardMaterial(platform::GameObject& piece) const {
    auto* renderer = piece.GetComponentInChildren<platform::MeshRenderer>(true);
    // A hazard without a renderer is logged but stays on the board, and the build goes on.
    if (!renderer) {
        platform::LogError("MakeCube: hazard " + piece.Name() + " has no MeshRenderer to colour");
        return;
    }
    // Levels cycle through the four colours; a negative index still picks one of them.
    int colour = (SelLevel % 4 + 4) % 4 + 1;
    // Level 0 gives MjColor1, level 3 MjColor4 and level 4 MjColor1 again; -1 becomes 3 after the
    // two remainders and gives MjColor4.
    renderer->SetMaterial(0, "CellsMaterils/Genel/MjColor" + std::to_string(colour));
}

void MakeCube::SetBoardKinematic(bool kinematic) {
    platform::GameObject* root = BoardRoot();
    if (!root) return;
    // Reaches direct children only; a child without a body is passed over.
    for (platform::GameObject* child : root->Children())
        if (auto* body = child->GetComponent<platform::RigidBody>()) body->SetKinematic(kinematic);
}
