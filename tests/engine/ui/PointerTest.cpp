// Pointer presses through the interface: which element a press lands on, when a button fires,
// toggles and their listeners, and buttons bound in data.

#include "engine/audio/AudioService.h"
#include "engine/ui/UiFixture.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace uitest {
namespace {
using platform::Vec3;

class PointerTest : public UiFixture {};

TEST_F(PointerTest, ThePressGoesToTheTopMostElementThatTakesIt) {
    MakeButton("Under", canvas, {0, 0, 0});
    MakeButton("Over", canvas, {50, 0, 0});  // a later sibling: drawn on top
    // The caption covers 300 to 700 and comes after both buttons, so it would take these taps if
    // text took presses.
    auto* text = Box("Caption", canvas, {0, 0, 0}, {400, 100, 0});
    text->Object().AddComponent<platform::Text>()->SetText("over both");
    // Spans 390 to 450, over the left part of "Under" only.
    auto* glass = Box("Glass", canvas, {-80, 0, 0}, {60, 100, 0});
    glass->Object().AddComponent<platform::Image>()->raycastTarget = false;

    Tap({560, 1000, 0});  // on both buttons, under the caption
    Tap({410, 1000, 0});  // on the lower one only
    Tap({420, 1000, 0});  // under the picture that takes no presses
    EXPECT_EQ(presses, (std::vector<std::string>{"Over", "Under", "Under"}));
}

TEST_F(PointerTest, APictureOverAButtonShieldsIt) {
    MakeButton("Hint", canvas, {0, 0, 0});
    auto* cover = Box("Dialog", canvas, {0, 0, 0}, {600, 600, 0});
    cover->Object().AddComponent<platform::Image>();
    Tap({500, 1000, 0});
    EXPECT_TRUE(presses.empty());
    EXPECT_TRUE(platform::PointerOverInterface());
    // The answer follows where the pointer is, not whether it is pressed, so moving it off the 600
    // x 600 cover is enough once a frame has run.
    engine->input().PointerMove(100, 100);
    Frames(1);
    EXPECT_FALSE(platform::PointerOverInterface());
    cover->Object().SetActive(false);
    Tap({500, 1000, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"Hint"}));
}

TEST_F(PointerTest, AnInactiveButtonLetsThePressThroughANonInteractableOneSwallowsIt) {
    MakeButton("Back", canvas, {0, 0, 0}, {400, 400, 0});
    // Same centre as "Back" but smaller, and a later sibling, so it is on top whenever it is
    // active. Both taps hit the same point; only the first may reach "Back".
    auto* front = MakeButton("Front", canvas, {0, 0, 0});
    front->Object().SetActive(false);
    Tap({500, 1000, 0});
    front->Object().SetActive(true);
    front->interactable = false;  // still there, so it takes the press, but does nothing
    Tap({500, 1000, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"Back"}));
}

// One press and release, with the points where each happens; fires tells whether the button should
// report it.
struct PressCase {
    const char* what;
    Vec3 down, up;
    bool fires;
};

TEST_F(PointerTest, AButtonFiresOnlyWhenPressedAndReleasedOnIt) {
    MakeButton("Ok", canvas, {0, 0, 0});  // (400, 950)-(600, 1050)
    const PressCase cases[] = {
        {"down and up on it", {500, 1000, 0}, {500, 1000, 0}, true},
        {"moved within it", {420, 960, 0}, {590, 1040, 0}, true},
        {"released outside", {500, 1000, 0}, {500, 1200, 0}, false},
        {"pressed outside, released on it", {700, 1000, 0}, {500, 1000, 0}, false},
        {"on its edge", {600, 1050, 0}, {600, 1050, 0}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The button and its record are shared by the cases, so an earlier press would otherwise
        // be counted again.
        presses.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(presses.size(), c.fires ? 1u : 0u);
    }
}

TEST_F(PointerTest, APressAndReleaseInOneFrameFiresOnce) {
    MakeButton("Ok", canvas, {0, 0, 0});
    // Both events are queued before a frame runs, so the press must not be lost to the release
    // that follows it. The second frame shows that it is not fired again.
    engine->input().PointerDown(0, 500, 1000);
    engine->input().PointerUp(0, 500, 1000);
    Frames(2);
    EXPECT_EQ(presses.size(), 1u);
}

TEST_F(PointerTest, APressOnAChildGoesToTheButtonAboveIt) {
    auto* cell = MakeButton("Cell", canvas, {0, 0, 0}, {200, 200, 0});
    auto* star = Box("Star", &cell->Object(), {0, 0, 0}, {50, 50, 0});
    star->Object().AddComponent<platform::Image>();
    // The hit test names the topmost object itself, here the star; finding the button among its
    // parents is a separate step of the press.
    EXPECT_EQ(Ui().HitTest({500, 1000, 0}), &star->Object());
    Tap({500, 1000, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"Cell"}));
}

TEST_F(PointerTest, CanvasesWithAHigherSortOrderAreOnTop) {
    platform::GameObject* top = platform::CreateObject("Overlay");
    top->AddComponent<platform::Canvas>()->sortOrder = 5;
    MakeButton("OnOverlay", top, {0, 0, 0});
    MakeButton("OnBase", canvas, {0, 0, 0});  // later in the scene, but on the lower canvas
    Tap({500, 1000, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"OnOverlay"}));
    std::vector<platform::GameObject*> order;
    // The walk covers the canvases as well as their children, lower sort order first: the base
    // canvas, OnBase, Overlay, OnOverlay.
    Ui().ForEachInDrawOrder([&](platform::GameObject& o) { order.push_back(&o); });
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.front(), canvas);
    EXPECT_EQ(order.back()->Name(), "OnOverlay");
}

TEST_F(PointerTest, AToggleFlipsOnPressAndTellsItsListenersOfChangesOnly) {
    auto* o = &Box("Sound", canvas, {0, 0, 0}, {100, 100, 0})->Object();
    o->AddComponent<platform::Image>();
    auto* check = &Box("Check", o, {}, {50, 50, 0})->Object();
    auto* t = o->AddComponent<platform::Toggle>();
    // The graphic's active state follows the toggle, so the check is hidden after the first frame
    // and shown once the toggle is on.
    t->graphic = check->Ref();
    std::vector<bool> heard;
    t->AddListener([&](bool on) { heard.push_back(on); });
    Frames(1);
    EXPECT_FALSE(check->ActiveSelf());
    Tap({500, 1000, 0});
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    t->SetIsOn(true);  // no change, no call
    t->SetIsOn(false);
    Tap({500, 1000, 0});
    // The tap gives true, setting true again gives nothing, setting false gives false, and the
    // last tap gives true.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

// A sound switch in place of the game's for one test.
bool gTestSoundOn = true;
// Holds the replaced switch for as long as it lives and puts it back when it goes, even if the
// test returns early. The replacement reads gTestSoundOn at every call, so a case can turn the
// sound off without installing another switch.
struct TestSoundSwitch {
    platform::SoundSwitch game = platform::SetSoundSwitch([] { return gTestSoundOn; });
    ~TestSoundSwitch() {
        platform::SetSoundSwitch(game);
        gTestSoundOn = true;
    }
};

TEST_F(PointerTest, EveryPressAPlayerMakesClicksUnlessTheSoundSwitchIsOff) {
    TestSoundSwitch sound;
    auto* ok = MakeButton("Ok", canvas, {0, -300, 0});
    auto* mute = MakeButton("Mute", canvas, {0, 300, 0});
    mute->clickSound.clear();
    auto* toggle = &Box("Sound", canvas, {300, 0, 0}, {100, 100, 0})->Object();
    toggle->AddComponent<platform::Image>();
    auto* t = toggle->AddComponent<platform::Toggle>();
    EXPECT_EQ(ok->clickSound, platform::kClickSound);
    EXPECT_EQ(t->clickSound, platform::kClickSound);
    const char* ding = "EngineTest/Sounds/Ding";
    // A sound of its own lets the clicks of these two controls be counted by name; "Mute" keeps
    // its empty one.
    ok->clickSound = t->clickSound = ding;
    auto* audio = engine->GetService<engine::AudioService>();
    struct Case {
        const char* what;
        Vec3 at;
        bool soundOn;
        int clicks;
    };
    const Case cases[] = {
        {"a button", {500, 700, 0}, true, 1},
        {"a button with no click", {500, 1300, 0}, true, 0},
        {"a toggle", {800, 1000, 0}, true, 1},
        {"a button, sound off", {500, 700, 0}, false, 0},
        {"a toggle, sound off", {800, 1000, 0}, false, 0},
        {"beside every control", {100, 100, 0}, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        gTestSoundOn = c.soundOn;
        // The count keeps growing across the cases, so each compares against its own starting
        // value.
        int before = audio->PlayCount(ding);
        Tap(c.at);
        EXPECT_EQ(audio->PlayCount(ding) - before, c.clicks);
    }
    ok->Press();  // a press from code is not the player's: no click
    // The total over all sounds: one click from the button and one from the toggle while the sound
    // was on. "Ok" is recorded three times all the same, because a press still works with the
    // sound off or from code.
    EXPECT_EQ(audio->PlayCount(), 2);
    EXPECT_EQ(presses, (std::vector<std::string>{"Ok", "Mute", "Ok", "Ok"}));
}

TEST_F(PointerTest, ListenersAddedFromCodeRunAfterTheDataBindingsAndCanBeRemoved) {
    auto* b = MakeButton("Ok", canvas, {0, 0, 0});
    auto* target = platform::CreateObject("Target");
    target->AddComponent<platform::Button>();  // its registered operation "Press" is the bound call
    target->GetComponent<platform::Button>()->AddListener([this] { presses.push_back("bound"); });
    // The binding presses the target, whose own listener then records "bound". MakeButton's
    // listener on this button records "Ok", so the order of the two entries shows that bindings
    // run first.
    b->onClick = {"Target:Button.Press:0"};
    Tap({500, 1000, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"bound", "Ok"}));
    // Clears only what was added from code; the binding in onClick stays and fires on the next
    // tap.
    b->RemoveAllListeners();
    presses.clear();
    Tap({500, 1000, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"bound"}));
}

// Parsing checks the form, the class and the operation but not the object: "Scripts" is never
// created here, yet its bindings are accepted. The argument may be left out.
TEST_F(PointerTest, BindingsAreReadAsObjectClassOperationAndArgument) {
    struct Case {
        const char* text;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {"Scripts:Button.Press:3", true, ""},
        {"Scripts/Deep/Path:Button.Press", true, ""},
        {"Scripts:Button.Press:-7", true, ""},
        {"Scripts", false, "expected OBJECT/PATH:Class.Operation:INT"},
        {":Button.Press:1", false, "expected OBJECT/PATH:Class.Operation:INT"},
        {"Scripts:Press:1", false, "expected Class.Operation after the object path"},
        {"Scripts:Button.Press:two", false, "argument 'two' is not an integer"},
        {"Scripts:NoSuchClass.Press:1", false, "unknown class 'NoSuchClass'"},
        {"Scripts:Button.Jump:1", false, "class Button has no operation 'Jump'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so that a message from an earlier failure cannot pass for this
        // one's.
        engine::Binding b;
        std::string why;
        EXPECT_EQ(engine::ParseBinding(c.text, b, why), c.ok);
        EXPECT_EQ(why, c.why);
    }
    engine::Binding b;
    std::string why;
    // The fields are compared only after a successful parse. The path keeps its slashes, and the
    // argument its sign.
    ASSERT_TRUE(engine::ParseBinding("UiPanel/Canvas:Button.Press:-7", b, why));
    EXPECT_EQ(b.path, "UiPanel/Canvas");
    EXPECT_EQ(b.className, "Button");
    EXPECT_EQ(b.operation, "Press");
    EXPECT_EQ(b.argument, -7);
}

TEST_F(PointerTest, ABadBindingInASceneIsReportedWithFileAndObjectAndTheRestStillWork) {
    engine->RequestScene("UiBadBinding");
    Frames(1);
    auto errors = Errors();
    // Guards the indexing below. The order matters too: the unknown field comes first, then the
    // binding, then the picture.
    ASSERT_EQ(errors.size(), 3u);
    // A misspelt widget property is reported and left out; the scene still loads.
    EXPECT_NE(errors[0].find("UiBadBinding.json: object 'Canvas/Ok': unknown field 'colour' of Image; left out"),
              std::string::npos)
        << errors[0];
    // From here on the indexes are one lower: 0 is the binding and 1 the picture.
    errors.erase(errors.begin());
    EXPECT_NE(errors[0].find("UiBadBinding.json: object 'Canvas/Ok': Button: onClick 'Nowhere:Button.Press:1': "
                             "no object at 'Nowhere'"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("UiBadBinding.json: object 'Canvas/Ok': Image: no picture 'No/Such/Picture'; shown "
                             "without it"),
              std::string::npos)
        << errors[1];
    auto* target = engine->world().FindAny("Canvas/Target")->GetComponent<platform::Button>();
    int heard = 0;
    // One tap must reach the target exactly once, in spite of the three reported errors.
    target->AddListener([&] { ++heard; });
    Tap({500, 1000, 0});
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace uitest
