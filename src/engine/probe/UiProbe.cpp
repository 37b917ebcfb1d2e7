/*
 * Exercises the interface from several sides and logs each. The first frame adds listeners to the
 * button and the toggle, whose later events come back through the lambdas; the GUI pass and the
 * mesh hook only report what they are given. Presses and Heard are separate counts, for the Press
 * message and for the listener.
 */
#include "engine/probe/UiProbe.h"

#include "platform/gui.h"
#include "platform/log.h"
#include "platform/numbers.h"

namespace engine {

GLEANER_REGISTER(UiProbe) {
    GLEANER_PUBLIC(Label, Output, Listen, Switch);
    GLEANER_PRIVATE(Presses, Heard);
    GLEANER_OPERATIONS(Press, ShowPicture);
}

void UiProbe::OnFirstFrame() {
    // Either reference may be unset; then that listener is simply not added.
    if (auto* b = Listen.Get())
        b->AddListener([this] {
            ++Heard;
            platform::Log(Label + " heard " + std::to_string(Heard));
        });
    if (auto* t = Switch.Get())
        t->AddListener([this](bool on) { platform::Log(Label + " switch " + (on ? "on" : "off")); });
}

void UiProbe::OnGui() {
    // Indexed by the key's enum value, so the names must stay in the order of that enum.
    static const char* names[] = {"Up", "Down", "Right", "Left", "PageUp", "PageDown", "Q", "Escape"};
    for (auto& e : platform::GuiEvents())
        platform::Log(Label + " gui " + names[static_cast<int>(e.key)] +
                      (e.type == platform::GuiEventType::KeyDown ? " down" : " up"));
}

void UiProbe::ModifyMesh(platform::UiMesh& mesh) {
    platform::Log(Label + " mesh " + std::to_string(mesh.quads.size()) + " quad vertices, " +
                  std::to_string(mesh.stream.size()) + " stream vertices");
}

void UiProbe::Press(int n) {
    Presses = platform::SaturatingAdd(Presses, n);
    platform::Log(Label + " press " + std::to_string(n));
    // The text shows the running total while the log shows the step: from zero, presses of 2 and 3
    // log 3 last and show 5.
    if (auto* t = Output.Get()) t->SetText(Label + " " + std::to_string(Presses));
}

void UiProbe::ShowPicture(int n) {
    if (auto* i = Object().GetComponent<platform::Image>()) i->SetPicture("EngineTest/pic" + std::to_string(n));
}

}  // namespace engine
