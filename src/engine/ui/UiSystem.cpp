/*
 * Runs the interface of the loaded scene: it orders the canvases, turns pointer input into clicks
 * and drags, collects key events for GUI code and hands out the vertices to draw. BeginFrame fits
 * the canvases before it routes the pointer, so presses are tested against the current layout, and
 * EndFrame builds the meshes after the frame's changes. The press under way is kept between frames
 * until release or scene unload. Clicks act through text bindings, which are checked when a scene
 * loads but resolved to objects only when they run.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/app/Engine.h"
#include "engine/audio/AudioService.h"
#include "engine/core/PlatformAccess.h"
#include "engine/core/World.h"
#include "engine/ui/FontAtlas.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace engine {
namespace {
using platform::Component;
using platform::GameObject;
using platform::Vec3;

// After drawing has been prepared (the renderer reads the meshes in its own hook).
[[maybe_unused]] const bool gRegistered =
    RegisterService(600, [](Engine& e) { return std::unique_ptr<Service>(std::make_unique<UiSystem>(e)); });

// Starts at the parent, so a canvas does not count as lying under itself.
bool UnderCanvas(const GameObject& o) {
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        if (p->GetComponent<platform::Canvas>()) return true;
    return false;
}

// Every object of the scene, inactive ones included, parents before children.
void EachObject(GameObject* o, const std::function<void(GameObject&)>& visit) {
    visit(*o);
    // Indexed, with the size read anew each round, so the walk stays valid when a visitor adds
    // children.
    for (std::size_t i = 0; i < o->Children().size(); ++i) EachObject(o->Children()[i], visit);
}

// An inactive or removed object hides everything below it. Visiting a parent before its children
// is also the order of drawing, back to front.
void EachActive(GameObject& o, const std::function<void(GameObject&)>& visit) {
    if (!o.ActiveInHierarchy() || o.IsRemoved()) return;
    visit(o);
    for (std::size_t i = 0; i < o.Children().size(); ++i) EachActive(*o.Children()[i], visit);
}

// Whether a press can land on this object itself.
bool TakesPointer(const GameObject& o, const Vec3& p) {
    auto* g = o.GetComponent<platform::Graphic>();
    // A graphic decides alone: when it is disabled or no raycast target, a button on the same
    // object is not hit directly. Only an object without a graphic is hit for its button or
    // toggle, and that needs a layout to give it an area.
    bool target = false;
    if (g) target = g->Enabled() && g->raycastTarget;
    else if (o.GetComponent<platform::RectLayout>()) {
        auto* b = o.GetComponent<platform::Button>();
        auto* t = o.GetComponent<platform::Toggle>();
        target = (b && b->Enabled()) || (t && t->Enabled());
    }
    return target && WorldRect(o).Contains(p);
}

// Walks in exactly the reverse of EachActive's order, so the first hit is the object drawn last.
// The object itself is tried only after all its children have missed.
GameObject* HitIn(GameObject& o, const Vec3& p) {
    if (!o.ActiveInHierarchy() || o.IsRemoved()) return nullptr;
    // What a scroll view holds is seen, and so pressed, only inside its viewport.
    if (o.GetComponent<platform::ScrollView>() && !WorldRect(o).Contains(p)) return nullptr;
    // Later children draw over earlier ones, and children over their parent.
    for (std::size_t i = o.Children().size(); i-- > 0;)
        if (auto* hit = HitIn(*o.Children()[i], p)) return hit;
    return TakesPointer(o, p) ? &o : nullptr;
}
}  // namespace

// A layout wins over a canvas on the same object. An object with neither has no size, so its world
// rectangle shrinks to a point.
void LocalRect(const GameObject& o, Vec3& size, Vec3& pivot) {
    if (auto* l = o.GetComponent<platform::RectLayout>()) {
        size = l->RectSize();
        pivot = l->Pivot();
    } else if (auto* canvas = o.GetComponent<platform::Canvas>()) {
        float s = canvas->ScaleFactor();
        // The size is in canvas units: 1920 pixels at a scale of 1.5 are 1280 units, which the
        // canvas's own local scale brings back to 1920.
        size = {static_cast<float>(platform::ScreenWidth()) / s, static_cast<float>(platform::ScreenHeight()) / s, 0};
        pivot = {};
    } else {
        size = {};
        pivot = {0.5f, 0.5f, 0};
    }
    size.z = 0;
    pivot.z = 0;
}

// The upright bounds of the four transformed corners, so for a rotated object the rectangle is
// larger than what it encloses.
ScreenRect WorldRect(const GameObject& o) {
    Vec3 size, pivot;
    LocalRect(o, size, pivot);
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    // Starts inside out so that the first corner sets all four edges.
    ScreenRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vec3 corner : {Vec3{x0, y0, 0}, Vec3{x0 + size.x, y0, 0}, Vec3{x0, y0 + size.y, 0}, Vec3{x0 + size.x, y0 + size.y, 0}}) {
        Vec3 w = o.TransformPoint(corner);
        r.x0 = std::min(r.x0, w.x), r.y0 = std::min(r.y0, w.y);
        r.x1 = std::max(r.x1, w.x), r.y1 = std::max(r.y1, w.y);
    }
    return r;
}

UiSystem* UiSystem::Current() {
    auto* e = Engine::Current();
    return e ? e->GetService<UiSystem>() : nullptr;
}

void UiSystem::CanvasActive(platform::Canvas* canvas, bool active) {
    // Erased first in both cases, so a canvas is listed at most once. The list holds plain
    // pointers: a canvas must be reported inactive before it is destroyed.
    std::erase(activeCanvases_, canvas);
    if (active) activeCanvases_.push_back(canvas);
}

std::vector<platform::Canvas*> UiSystem::Canvases() const {
    std::vector<platform::Canvas*> out;
    for (auto* c : activeCanvases_)
        if (c->Enabled() && !c->Object().IsRemoved() && !UnderCanvas(c->Object())) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const platform::Canvas* a, const platform::Canvas* b) {
        // Equal sort orders fall back to the serial number, so the result does not depend on the
        // order in which canvases were activated.
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->Serial() < b->Serial();
    });
    return out;
}

void UiSystem::ForEachInDrawOrder(const std::function<void(GameObject&)>& visit) const {
    // Canvases returns a fresh list, so a visitor may switch canvases on or off without upsetting
    // this loop.
    for (auto* c : Canvases()) EachActive(c->Object(), visit);
}

GameObject* UiSystem::HitTest(const Vec3& point) const {
    auto canvases = Canvases();
    // The list runs back to front, so the search starts at its end. The topmost hit stands even
    // when nothing there takes clicks, and so shields what lies behind it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (auto* hit = HitIn((*it)->Object(), point)) return hit;
    return nullptr;
}

// Climbs from the object hit, so a press on a button's label reaches the button. A button that is
// enabled but not interactable is still returned: it swallows the click instead of passing it to
// an ancestor.
Component* UiSystem::ClickReceiver(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (auto* b = o->GetComponent<platform::Button>(); b && b->Enabled()) return b;
        if (auto* t = o->GetComponent<platform::Toggle>(); t && t->Enabled()) return t;
        if (o->GetComponent<platform::Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::ScrollReceiver(GameObject* hit) {
    // Cleared first, so a press outside any scroll view does not keep the view of an earlier one.
    scroll_ = {};
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (auto* s = o->GetComponent<platform::ScrollView>(); s && s->Enabled()) {
            scroll_ = s;
            return;
        }
        if (o->GetComponent<platform::Canvas>()) return;
    }
}

void UiSystem::RoutePointer() {
    auto& in = engine_.input();
    Vec3 p = in.Pointer();
    // The click receiver and the scroll view are both noted, since only later movement tells
    // whether the press is a click or a drag.
    if (in.ButtonDown(0)) {
        GameObject* hit = HitTest(p);
        pressed_ = ClickReceiver(hit);
        ScrollReceiver(hit);
        pressPoint_ = p;
        dragging_ = false;
    }
    // The release frame is included because the pointer may cross the threshold in that very
    // frame.
    if (in.ButtonHeld(0) || in.ButtonUp(0)) {
        // A press that travels becomes a drag of the scroll view under it and no longer clicks.
        if (!dragging_ && scroll_ && (p - pressPoint_).Length() > kDragThreshold) {
            dragging_ = true;
            pressed_ = {};
            // The drag begins at the press point and the call below passes the current one, so the
            // way covered before the threshold is not lost.
            PlatformAccess::BeginDrag(*scroll_.Get(), pressPoint_);
        }
        if (dragging_ && scroll_) PlatformAccess::Drag(*scroll_.Get(), p);
    }
    if (!in.ButtonUp(0)) return;
    if (dragging_ && scroll_) PlatformAccess::EndDrag(*scroll_.Get());
    // Copied out and cleared before a handler runs, so nothing of this press is left over,
    // whatever the handler does.
    Component* pressed = pressed_.Get();
    pressed_ = {};
    scroll_ = {};
    dragging_ = false;
    if (!pressed || !pressed->Object().ActiveInHierarchy() || !pressed->Enabled()) return;
    // The release must find the same receiver as the press. Sliding from a button's label to its
    // background still clicks; sliding off it cancels.
    if (ClickReceiver(HitTest(p)) != pressed) return;
    std::string click;
    if (auto* b = dynamic_cast<platform::Button*>(pressed); b && b->interactable) {
        // The name is copied before the press because a handler may change or remove the button,
        // which is not touched afterwards.
        click = b->clickSound;
        b->Press();
    } else if (auto* t = dynamic_cast<platform::Toggle*>(pressed); t && t->interactable) {
        click = t->clickSound;
        t->SetIsOn(!t->IsOn());
    }
    // After the press: the sound toggle's own click follows the state it has just switched to.
    if (!click.empty() && platform::SoundSwitchOn())
        if (auto* audio = AudioService::Current()) audio->Play(click, platform::kClickVolume);
}

void UiSystem::BeginFrame() {
    // A resized window re-places everything anchored to the screen.
    if (screenW_ != engine_.screenWidth || screenH_ != engine_.screenHeight) {
        // With no size recorded yet there is nothing to re-place; the first call only notes the
        // size.
        bool first = screenW_ == 0 && screenH_ == 0;
        screenW_ = engine_.screenWidth;
        screenH_ = engine_.screenHeight;
        if (!first)
            for (auto* root : engine_.world().Roots())
                EachObject(root, [](GameObject& o) {
                    if (o.GetComponent<platform::Canvas>()) RelayoutChildren(o);
                });
    }
    // Must come before the pointer is routed: hit tests use world rectangles, which depend on the
    // canvas scale.
    FitCanvases();
    RoutePointer();
    float dt = engine_.deltaTime;
    // Runs after routing, so scroll views and toggles are brought up to date with this frame's
    // drags and clicks.
    ForEachInDrawOrder([&](GameObject& o) {
        if (auto* s = o.GetComponent<platform::ScrollView>(); s && s->Enabled()) PlatformAccess::Settle(*s, dt);
        if (auto* t = o.GetComponent<platform::Toggle>()) engine::PlatformAccess::SyncToggle(*t);
    });
}

// All key-down events come first, in the order the input recorded them, then the key-ups by key
// number; how downs and ups mixed within the frame is not kept.
void UiSystem::BeginGui() {
    guiEvents_.clear();
    auto& in = engine_.input();
    for (platform::Key k : in.KeyEventsThisFrame()) guiEvents_.push_back({platform::GuiEventType::KeyDown, k});
    for (int k = 0; k < InputState::kKeys; ++k) {
        auto key = static_cast<platform::Key>(k);
        if (in.KeyWentUp(key)) guiEvents_.push_back({platform::GuiEventType::KeyUp, key});
    }
}

void UiSystem::EndFrame() {
    // GUI code finds key events only between BeginGui and here.
    guiEvents_.clear();
    // Meshes are rebuilt here on every front end, so the vertex hook runs headless as well.
    ForEachInDrawOrder([](GameObject& o) {
        if (auto* g = o.GetComponent<platform::Graphic>(); g && g->Enabled()) engine::PlatformAccess::Mesh(*g);
    });
}

// A press begun in the old scene must not click or drag anything in the next one; the later
// release finds no receiver and does nothing.
void UiSystem::SceneUnloading() {
    pressed_ = {};
    scroll_ = {};
    dragging_ = false;
}

void UiSystem::FitCanvases() {
    for (auto* canvas : Canvases()) {
        // Without a reference size the canvas keeps the scale it was given.
        if (canvas->referenceSize.x <= 0 || canvas->referenceSize.y <= 0) continue;
        float s = canvas->ScaleFactor();
        if (canvas->Object().LocalScale() != platform::Vec3{s, s, 1}) canvas->Object().SetLocalScale({s, s, 1});
    }
}

// Goes through inactive objects too, so that mistakes in the scene's data are reported at load and
// not when a panel first opens. Each one is logged and loading goes on.
void UiSystem::SceneLoaded(const nlohmann::json&) {
    FitCanvases();
    std::string file = engine_.resources().FileName("scenes/" + engine_.ActiveScene(), ".json");
    for (auto* root : engine_.world().Roots())
        EachObject(root, [&](GameObject& o) {
            if (auto* l = o.GetComponent<platform::RectLayout>()) engine::PlatformAccess::ApplyLayout(*l);
            if (auto* b = o.GetComponent<platform::Button>()) CheckBindings(*b, file);
            if (auto* t = o.GetComponent<platform::Toggle>()) engine::PlatformAccess::SyncToggle(*t);
            auto pictureCheck = [&](const Component& c, const std::string& picture) {
                // An empty name means no picture is wanted and is no mistake.
                if (!picture.empty() && !engine_.resources().PictureExists(picture))
                    platform::LogError(file + ": object '" + o.Path() + "': " + c.TypeName() + ": no picture '" +
                                       picture + "'; shown without it");
            };
            if (auto* i = o.GetComponent<platform::Image>()) pictureCheck(*i, i->Picture());
            if (auto* s = o.GetComponent<platform::SpriteRenderer>()) pictureCheck(*s, s->picture);
            if (auto* t = o.GetComponent<platform::Text>()) {
                platform::TextAnchor a;
                if (!ParseTextAnchor(PlatformAccess::AlignmentName(*t), a))
                    platform::LogError(file + ": object '" + o.Path() + "': Text: unknown alignment '" + PlatformAccess::AlignmentName(*t) +
                                       "'; MiddleCenter used");
            }
        });
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<UiDrawItem> out;
    ForEachInDrawOrder([&](GameObject& o) {
        auto* g = o.GetComponent<platform::Graphic>();
        if (!g || !g->Enabled()) return;
        UiDrawItem item;
        item.graphic = g;
        // A graphic that is not an Image is passed on as text.
        if (auto* img = dynamic_cast<platform::Image*>(g)) item.picture = img->Picture();
        else item.text = true;
        item.vertices = PlatformAccess::Mesh(*g).quads;
        // Only the item's own vertices are moved to world space; the graphic's mesh stays relative
        // to its object.
        for (auto& v : item.vertices) v.position = o.TransformPoint(v.position);
        out.push_back(std::move(item));
    });
    return out;
}

// "Menu/Panel:Door.Open:3" gives the path Menu/Panel, class Door, operation Open and argument 3. A
// failure can leave out partly filled, so it may be used only when true is returned.
bool ParseBinding(const std::string& text, Binding& out, std::string& why) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
        why = "expected OBJECT/PATH:Class.Operation:INT";
        return false;
    }
    out.path = text.substr(0, colon);
    std::string rest = text.substr(colon + 1);
    std::size_t colon2 = rest.find(':');
    // Without a second colon the position is npos, which takes the whole rest, and the argument
    // stays 0.
    std::string member = rest.substr(0, colon2);
    out.argument = 0;
    if (colon2 != std::string::npos) {
        std::string arg = rest.substr(colon2 + 1);
        char* end = nullptr;
        long v = std::strtol(arg.c_str(), &end, 10);
        // strtol stops at the first character that is no digit, so "3x" leaves end short of the
        // terminator. An empty argument would pass that test as 0 and is refused separately.
        if (arg.empty() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) {
            why = "argument '" + arg + "' is not an integer";
            return false;
        }
        out.argument = static_cast<int>(v);
    }
    std::size_t dot = member.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == member.size()) {
        why = "expected Class.Operation after the object path";
        return false;
    }
    out.className = member.substr(0, dot);
    out.operation = member.substr(dot + 1);
    const platform::ClassInfo* cls = platform::FindClass(out.className);
    if (!cls) {
        why = "unknown class '" + out.className + "'";
        return false;
    }
    if (!cls->Operation(out.operation)) {
        why = "class " + out.className + " has no operation '" + out.operation + "'";
        return false;
    }
    return true;
}

// Bindings run in list order, and one that fails is logged and skipped without stopping those
// after it.
void RunBindings(const std::vector<std::string>& bindings, platform::ObjectRef self, std::string_view who) {
    auto* world = World::Current();
    if (!world) return;
    for (auto& text : bindings) {
        auto fail = [&](const std::string& why) {
            platform::LogError(std::string(who) + " on '" + (self ? self->Path() : std::string("?")) + "': binding '" +
                               text + "': " + why);
        };
        Binding b;
        std::string why;
        if (!ParseBinding(text, b, why)) {
            fail(why);
            continue;
        }
        GameObject* target = world->FindAny(b.path);
        // A path the world does not find is tried again within self's own tree, from its topmost
        // ancestor, which may itself be the object named.
        if (!target && self) {
            GameObject* root = self.Get();
            while (root->Parent()) root = root->Parent();
            target = root->Name() == b.path ? root : root->FindChild(b.path);
        }
        if (!target) {
            fail("no object at '" + b.path + "'");
            continue;
        }
        Component* receiver = nullptr;
        // The first component with exactly this type name receives the call; a class derived from
        // it does not match.
        for (auto& c : target->Components())
            if (c->TypeName() == b.className) {
                receiver = c.get();
                break;
            }
        if (!receiver) {
            fail("'" + b.path + "' has no " + b.className);
            continue;
        }
        // Neither lookup can fail here, because ParseBinding has already found the class and its
        // operation.
        platform::FindClass(b.className)->Operation(b.operation)->call(*receiver, b.argument);
    }
}

// Checks without running anything. An empty why marks a good binding; without a world only the
// form, the class and the operation are checked.
bool UiSystem::CheckBindings(const platform::Button& button, const std::string& file) {
    bool ok = true;
    auto* world = World::Current();
    for (auto& text : button.onClick) {
        Binding b;
        std::string why;
        if (ParseBinding(text, b, why) && world && !world->FindAny(b.path)) why = "no object at '" + b.path + "'";
        if (why.empty()) continue;
        platform::LogError(file + ": object '" + button.Object().Path() + "': Button: onClick '" + text + "': " + why);
        ok = false;
    }
    return ok;
}

}  // namespace engine

namespace platform {
namespace {
const std::vector<GuiEvent>& Events() {
    // Gives callers something to refer to while no interface system exists.
    static const std::vector<GuiEvent> none;
    auto* ui = engine::UiSystem::Current();
    return ui ? ui->GuiEvents() : none;
}
bool Has(GuiEventType type, Key key) {
    for (auto& e : Events())
        if (e.type == type && e.key == key) return true;
    return false;
}
}  // namespace

const std::vector<GuiEvent>& GuiEvents() { return Events(); }

// The owner goes along as self, so its listeners can name objects within its own tree.
void InvokeListeners(const std::vector<std::string>& listeners, const GameObject& owner) {
    auto copy = listeners;  // a listener may change the list's owner
    engine::RunBindings(copy, owner.Ref(), "Event hook");
}
bool GuiKeyDown(Key key) { return Has(GuiEventType::KeyDown, key); }
bool GuiKeyUp(Key key) { return Has(GuiEventType::KeyUp, key); }

}  // namespace platform
