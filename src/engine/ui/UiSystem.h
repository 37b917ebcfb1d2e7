#pragma once
// The interface service: applies layouts when a scene is built, routes pointer presses and
// drags to buttons, toggles and scroll views, hands the GUI pass its key events, rebuilds the
// meshes of changed graphics (running the vertex hook) and lists what to draw, in order.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "platform/gui.h"
#include "platform/ui.h"

namespace engine {

class Engine;

/// An axis-aligned rectangle in screen pixels.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(const platform::Vec3& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    platform::Vec3 Center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0}; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

/// The screen rectangle of an interface object: its layout's rectangle through its transform, a
/// canvas's screen, or an empty rectangle at the object's position.
ScreenRect WorldRect(const platform::GameObject& object);

/// The size and pivot of an object's own rectangle in its local pixels (a canvas: the screen).
void LocalRect(const platform::GameObject& object, platform::Vec3& size, platform::Vec3& pivot);

/// Re-places the children of `object` by their anchors (after its rectangle changed size).
void RelayoutChildren(platform::GameObject& object);

/// One graphic to draw, in screen pixels.
struct UiDrawItem {
    const platform::Graphic* graphic = nullptr;
    bool text = false;            ///< true: textured by the font atlas (coverage in the red channel)
    std::string picture;          ///< for images: the picture's resource path, empty for a plain colour
    std::vector<platform::UiVertex> vertices;  ///< four per quad (bottom-left, top-left, top-right, bottom-right), screen pixels
};

class UiSystem : public Service {
public:
    static constexpr float kDragThreshold = 10.0f;  ///< pixels a press must move to become a drag

    explicit UiSystem(Engine& engine) : engine_(engine) {}
    /// The service of the current engine, or nullptr.
    static UiSystem* Current();

    void BeginFrame() override;
    void BeginGui() override;
    void EndFrame() override;
    void SceneUnloading() override;
    void SceneLoaded(const nlohmann::json& settings) override;

    /// Top-level canvases (active), in draw order: by sortOrder, then creation order.
    std::vector<platform::Canvas*> Canvases() const;
    /// A canvas became active or inactive; the service keeps the active ones so that a frame
    /// never walks the whole scene to find them.
    void CanvasActive(platform::Canvas* canvas, bool active);
    /// Visits every active interface object in draw order (canvas first, parents before children).
    void ForEachInDrawOrder(const std::function<void(platform::GameObject&)>& visit) const;
    /// The object of the top-most element under `point` that takes pointer input, or nullptr.
    platform::GameObject* HitTest(const platform::Vec3& point) const;
    /// The button or toggle that a press on `hit` goes to (on it or above it), or nullptr.
    platform::Component* ClickReceiver(platform::GameObject* hit) const;
    /// The graphics to draw this frame, back to front, meshes rebuilt where needed.
    std::vector<UiDrawItem> DrawList() const;
    /// This frame's key events for the GUI pass.
    const std::vector<platform::GuiEvent>& GuiEvents() const { return guiEvents_; }

    /// Checks the bindings of a button; logs each bad one naming `file` and the object.
    static bool CheckBindings(const platform::Button& button, const std::string& file);

private:
    void RoutePointer();
    void ScrollReceiver(platform::GameObject* hit);

    Engine& engine_;
    platform::ComponentRef<platform::Component> pressed_;
    platform::ComponentRef<platform::ScrollView> scroll_;
    platform::Vec3 pressPoint_;
    bool dragging_ = false;
    std::vector<platform::GuiEvent> guiEvents_;
    int screenW_ = 0, screenH_ = 0;
    std::vector<platform::Canvas*> activeCanvases_;
    /// Scales every canvas that has a design size to fit the screen.
    void FitCanvases();
};

/// One parsed button binding "OBJECT/PATH:Class.Operation:INT".
struct Binding {
    std::string path, className, operation;
    int argument = 0;
};
/// Parses a binding; false with `why` set when it is malformed or names an unknown class or operation.
bool ParseBinding(const std::string& text, Binding& out, std::string& why);
/// Calls each binding; `self` (which may be gone) and `who` name the caller in the log of a bad one.
void RunBindings(const std::vector<std::string>& bindings, platform::ObjectRef self, std::string_view who);

}  // namespace engine
