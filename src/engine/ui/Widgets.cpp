// The interface widgets: registration of their data fields and their own behaviour (layout
// arithmetic, mesh building, press listeners, scrolling).

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/PlatformAccess.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiSystem.h"
#include "platform/app.h"
#include "platform/log.h"

namespace platform {

// Gives each interface component its data fields and the code that turns them into positions,
// meshes and reactions. A layout derives its place from its parent's rectangle, and a change of
// size, anchors or pivot runs down the tree through Relayout, which marks graphics for rebuilding.
// Graphic::Mesh rebuilds lazily, calling the subclass's BuildQuads and then the object's mesh
// modifiers. Buttons and toggles run copies of their listener lists. A scroll view expects
// BeginDrag, Drag and EndDrag in that order, and Settle moves its content back between drags. The
// relayout flag gRelayout is shared by all layouts.
GLEANER_REGISTER(Canvas) {
    GLEANER_PUBLIC(sortOrder, referenceSize);
}

// The service may be absent, in which case the change is not reported to anyone.
void Canvas::OnActiveChanged(bool active) {
    if (auto* ui = engine::UiSystem::Current()) ui->CanvasActive(this, active);
}

// The smaller of the two ratios is used for both axes, so the whole design area fits without
// distortion: a 1920x1080 design on a 1280x1080 screen gives min(0.667, 1) = 0.667. A canvas
// without a design size, or a screen of zero size, gets 1, so callers never scale by zero.
float Canvas::ScaleFactor() const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
    float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
    float s = std::min(w / referenceSize.x, h / referenceSize.y);
    return s > 0 ? s : 1;
}

GLEANER_REGISTER(RectLayout) {
    GLEANER_PUBLIC(anchorMin, anchorMax, pivot, anchoredPosition, size);
}

GLEANER_REGISTER(Text) {
    GLEANER_PUBLIC(text, color, fontSize, alignment, raycastTarget);
}

GLEANER_REGISTER(Image) {
    GLEANER_PUBLIC(picture, color, raycastTarget, preserveAspect);
}

GLEANER_REGISTER(Button) {
    GLEANER_PUBLIC(onClick, interactable, clickSound);
    GLEANER_OPERATIONS(Press);
}

GLEANER_REGISTER(Toggle) {
    GLEANER_PUBLIC(isOn, interactable, graphic, clickSound);
}

GLEANER_REGISTER(ScrollView) {
    GLEANER_PUBLIC(content, horizontal, vertical, movementType, elasticity);
}

GLEANER_REGISTER(SpriteRenderer) {
    GLEANER_PUBLIC(picture, color, size, sortingOrder);
}

GLEANER_REGISTER(Text3D) {
    GLEANER_PUBLIC(text, color, fontSize, characterSize);
}

namespace {

Vec3 Lerp2(const Vec3& a, const Vec3& b, const Vec3& t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y, 0}; }

// The parent's rectangle in the parent's local pixels: its lower-left corner and its size.
void ParentRect(const GameObject& o, Vec3& min, Vec3& size) {
    const GameObject* parent = o.Parent();
    min = {};
    size = {};
    if (!parent) {
        // Without a parent the rectangle is the screen with its lower-left corner at the origin,
        // so no pivot shift applies.
        size = {static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()), 0};
        return;
    }
    Vec3 pivot;
    engine::LocalRect(*parent, size, pivot);
    // Local coordinates have their origin at the pivot, so the corner lies at minus pivot times
    // size: 800 wide with pivot 0.5 starts at -400.
    min = {-pivot.x * size.x, -pivot.y * size.y, 0};
}

// Logs a picture path that has no file; the widget keeps the path and draws without the picture.
void CheckPicture(const Component& c, const std::string& path) {
    auto* store = engine::CurrentResources();
    // An empty path means no picture is wanted, and without a store nothing can be checked; both
    // pass silently.
    if (path.empty() || !store || store->PictureExists(path)) return;
    LogError(c.TypeName() + " on '" + c.Object().Path() + "': no picture '" + path + "'; shown without it");
}

}  // namespace

// ---- RectLayout ---------------------------------------------------------------------------

Vec3 RectLayout::AnchorPoint() const {
    Vec3 min, parentSize;
    ParentRect(Object(), min, parentSize);
    // The pivot picks a point between the anchors, separately for each axis. With anchors 0.25 and
    // 0.75 and pivot 0.5 this gives 0.5, which in a parent 800 wide starting at -400 is local x =
    // 0.
    Vec3 a = Lerp2(anchorMin, anchorMax, pivot);
    return {min.x + a.x * parentSize.x, min.y + a.y * parentSize.y, 0};
}

// The stored size is added to the span between the anchors, so with equal anchors it is the size
// itself, and with stretched anchors a negative value is a margin: anchors 0 to 1 in a parent 800
// wide with size -40 give 760.
Vec3 RectLayout::RectSize() const {
    Vec3 min, parentSize;
    ParentRect(Object(), min, parentSize);
    return {(anchorMax.x - anchorMin.x) * parentSize.x + size.x, (anchorMax.y - anchorMin.y) * parentSize.y + size.y, 0};
}

Vec3 RectLayout::AnchoredPosition() const { return anchoredPosition; }

void RectLayout::SetAnchoredPosition(const Vec3& p) {
    anchoredPosition = {p.x, p.y, 0};
    // Set before the object moves, so from here on ApplyOnce does nothing and the layout counts as
    // placed.
    applied_ = true;
    Vec3 a = AnchorPoint();
    Vec3 local = Object().LocalPosition();
    // Depth is not governed by the layout, so the object's own z is carried over.
    Object().SetLocalPosition({a.x + p.x, a.y + p.y, local.z});
}

namespace {
// While set, moves made by relayout do not rewrite the anchored positions they are placing.
bool gRelayout = false;
}  // namespace

struct RelayoutScope {
    // The earlier value is restored rather than cleared, so an inner scope that ends cannot switch
    // tracking back on while an outer relayout is still running.
    bool was = gRelayout;
    RelayoutScope() { gRelayout = true; }
    ~RelayoutScope() { gRelayout = was; }
};

// Children keep their anchored positions when this rectangle changes, as anchors promise.
void Relayout(GameObject& o) {
    if (auto* g = o.GetComponent<Graphic>()) engine::PlatformAccess::MarkForRebuild(*g);
    // The walk goes deeper only through children that have a layout; anything below a child
    // without one is not re-placed. A parent is placed before its children because their anchor
    // points depend on its rectangle.
    for (auto* child : o.Children())
        if (auto* l = child->GetComponent<RectLayout>()) {
            l->SetAnchoredPosition(l->AnchoredPosition());
            Relayout(*child);
        }
}

void RectLayout::SetSize(const Vec3& s) {
    RelayoutScope scope;
    size = {s.x, s.y, 0};
    SetAnchoredPosition(anchoredPosition);
    Relayout(Object());
}

void RectLayout::SetAnchors(const Vec3& min, const Vec3& max) {
    RelayoutScope scope;
    anchorMin = {min.x, min.y, 0};
    anchorMax = {max.x, max.y, 0};
    SetAnchoredPosition(anchoredPosition);
    Relayout(Object());
}

// Only stretched anchors make the anchored position change. In a parent 800 wide starting at -400,
// with anchors 0 to 1 and the object at local x = 0, moving the pivot from 0.5 to 0 shifts the
// anchor point from 0 to -400, so the anchored x becomes 400. Children are placed again because
// their parent's corner is measured from its pivot.
void RectLayout::SetPivot(const Vec3& p) {
    RelayoutScope scope;
    pivot = {p.x, p.y, 0};
    // The object stays where it is, so its anchored position now reads the new pivot's offset.
    applied_ = true;
    Vec3 local = Object().LocalPosition(), a = AnchorPoint();
    anchoredPosition = {local.x - a.x, local.y - a.y, 0};
    Relayout(Object());
}

// Keeps the anchored position in step with direct moves of the object. Before the first placement
// the stored anchored position is the one to trust, and a move must not overwrite it.
void RectLayout::OnTransformChanged() {
    if (!applied_ || gRelayout) return;
    Vec3 local = Object().LocalPosition(), a = AnchorPoint();
    anchoredPosition = {local.x - a.x, local.y - a.y, 0};
}

void RectLayout::ApplyOnce() {
    if (applied_) return;
    SetAnchoredPosition(anchoredPosition);
}

// Placement waits for the first activation; later ones leave the object where it has been moved
// since.
void RectLayout::OnActiveChanged(bool active) {
    if (active) ApplyOnce();
}

// ---- Graphic ------------------------------------------------------------------------------

void Graphic::SetColor(const Color& c) {
    if (c == color) return;
    // The colour is written into every vertex, so a new one needs a rebuild.
    color = c;
    dirty_ = true;
}

void Graphic::OnActiveChanged(bool active) {
    if (active) dirty_ = true;
}

// Returns the cached mesh unless the graphic is dirty or its rectangle changed size. The size test
// catches changes nobody reported, such as a resized parent; a changed pivot alone is not seen
// here and relies on the mark set by Relayout.
const UiMesh& Graphic::Mesh() {
    Vec3 size, pivot;
    engine::LocalRect(Object(), size, pivot);
    if (!dirty_ && size == builtSize_) return mesh_;
    // Cleared before building, so a modifier that changes the colour during this rebuild causes
    // another one on the next call instead of being lost.
    dirty_ = false;
    builtSize_ = size;
    // Modifiers start from fresh geometry each time, so their effects do not pile up over
    // rebuilds.
    mesh_.quads.clear();
    BuildQuads(mesh_.quads);
    mesh_.stream.clear();
    mesh_.stream.reserve(mesh_.quads.size() / 4 * 6);
    // Each quad of four corners becomes two triangles, 0-1-2 and 2-3-0, hence six stream vertices
    // for four. An incomplete quad at the end is left out.
    for (std::size_t q = 0; q + 3 < mesh_.quads.size(); q += 4)
        for (std::size_t k : {0, 1, 2, 2, 3, 0}) mesh_.stream.push_back(mesh_.quads[q + k]);
    // Index loop: a modifier may add components; only those present now are asked.
    const auto& components = Object().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* m = dynamic_cast<MeshModifier*>(components[i].get());
        if (m && m->Enabled() && Object().ActiveInHierarchy()) m->ModifyMesh(mesh_);
    }
    return mesh_;
}

// ---- Text ---------------------------------------------------------------------------------

void Text::SetText(std::string t) {
    if (t == text) return;
    text = std::move(t);
    SetDirty();
}

void Text::SetFontSize(int s) {
    if (s == fontSize) return;
    fontSize = s;
    SetDirty();
}

TextAnchor Text::Alignment() const {
    TextAnchor a = TextAnchor::MiddleCenter;
    engine::ParseTextAnchor(alignment, a);
    return a;
}

// The anchor is stored by name, since the data field is a string that Alignment parses again on
// each call.
void Text::SetAlignment(TextAnchor a) {
    alignment = engine::TextAnchorName(a);
    SetDirty();
}

// Lays the text out with an empty box, so the result does not depend on the object's current
// rectangle.
Vec3 Text::PreferredSize() const { return engine::LayoutText(text, fontSize, Alignment(), {}, {}, color).size; }

void Text::BuildQuads(std::vector<UiVertex>& quads) {
    Vec3 size, pivot;
    engine::LocalRect(Object(), size, pivot);
    quads = engine::LayoutText(text, fontSize, Alignment(), size, pivot, color).quads;
}

// ---- Image --------------------------------------------------------------------------------

void Image::SetPicture(std::string path) {
    CheckPicture(*this, path);
    picture = std::move(path);
    SetDirty();
}

void Image::BuildQuads(std::vector<UiVertex>& quads) {
    Vec3 size, pivot;
    engine::LocalRect(Object(), size, pivot);
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
    // One quad from (ax, ay) to (bx, by) showing the picture from (u0, v0) to (u1, v1).
    auto quad = [&](float ax, float ay, float bx, float by, float u0, float v0, float u1, float v1) {
        quads.push_back({{ax, ay, 0}, u0, v0, color});
        quads.push_back({{ax, by, 0}, u0, v1, color});
        quads.push_back({{bx, by, 0}, u1, v1, color});
        quads.push_back({{bx, ay, 0}, u1, v0, color});
    };
    // The picture's size is looked up once per path. A failed lookup is remembered too, as aspect
    // 0, which makes the picture fill the rectangle until the path changes.
    if (preserveAspect && aspectOf_ != picture) {
        aspectOf_ = picture;
        auto* store = engine::CurrentResources();
        auto wh = store && !picture.empty() ? store->PictureSize(picture) : std::nullopt;
        aspect_ = wh ? static_cast<float>(wh->first) / static_cast<float>(wh->second) : 0;
    }
    if (!preserveAspect || aspect_ <= 0 || size.x <= 0 || size.y <= 0) {
        quad(x0, y0, x1, y1, 0, 0, 1, 1);
        return;
    }
    // The margins repeat the picture's outermost row or column, the picture sits in the middle.
    if (size.x / size.y > aspect_) {
        float w = size.y * aspect_, px0 = x0 + (size.x - w) / 2, px1 = px0 + w;
        quad(x0, y0, px0, y1, 0, 0, 0, 1);
        quad(px0, y0, px1, y1, 0, 0, 1, 1);
        quad(px1, y0, x1, y1, 1, 0, 1, 1);
    } else {
        float h = size.x / aspect_, py0 = y0 + (size.y - h) / 2, py1 = py0 + h;
        quad(x0, y0, x1, py0, 0, 0, 1, 0);
        quad(x0, py0, x1, py1, 0, 0, 1, 1);
        quad(x0, py1, x1, y1, 0, 1, 1, 1);
    }
}

// ---- Button -------------------------------------------------------------------------------

void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { listeners_.clear(); }

Image* Button::TargetImage() const { return Object().GetComponent<Image>(); }

// Bindings from the data run first, then listeners added by code. Neither interactable nor
// clickSound is consulted here.
void Button::Press() {
    // Copies: a listener may add listeners or remove this button's object.
    auto bindings = onClick;
    auto listeners = listeners_;
    engine::RunBindings(bindings, Object().Ref(), "Button");
    for (auto& l : listeners) l();
}

// ---- Toggle -------------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) {
    // Stopping on an unchanged value also lets two toggles that set each other from their
    // listeners come to rest.
    if (on == isOn) return;
    isOn = on;
    // The graphic is switched before the listeners run, so they see it in its new state.
    SyncGraphic();
    auto listeners = listeners_;
    for (auto& l : listeners) l(on);
}

void Toggle::AddListener(std::function<void(bool)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Toggle::RemoveAllListeners() { listeners_.clear(); }

void Toggle::SyncGraphic() {
    if (auto* g = graphic.Get(); g && g->ActiveSelf() != isOn) g->SetActive(isOn);
}

// The graphic is set by the interface service at its next frame step: switching objects on
// while the hierarchy is being wired would run creation hooks out of order.
void Toggle::OnActiveChanged(bool) {}

// ---- ScrollView ---------------------------------------------------------------------------

RectLayout* ScrollView::Content() const {
    auto* o = content.Get();
    return o ? o->GetComponent<RectLayout>() : nullptr;
}

void ScrollView::SetContent(RectLayout* layout) { content = layout ? layout->Object().Ref() : ObjectRef{}; }

namespace {
// How far out of its ends the content may be pulled: less and less the further it goes.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Returns the move that brings content c0..c1 back within bounds of view v0..v1, or 0. Content at
// least as large as the view must cover it: 20..620 over 0..400 gives -20. Smaller content must
// stay inside it: -30..170 gives 30.
float AxisOffset(float v0, float v1, float c0, float c1) {
    bool bigger = c1 - c0 >= v1 - v0;
    if (bigger) {
        if (c0 > v0) return v0 - c0;
        if (c1 < v1) return v1 - c1;
    } else {
        if (c0 < v0) return v0 - c0;
        if (c1 > v1) return v1 - c1;
    }
    return 0;
}

void MoveBy(RectLayout& l, const Vec3& d) {
    if (d.x == 0 && d.y == 0) return;
    l.Object().SetPosition(l.Object().Position() + Vec3{d.x, d.y, 0});
}
}  // namespace

// The result is the correction to add to the content's position, not the overshoot. An axis that
// does not scroll yields 0, and so does everything when movement is unrestricted or there is no
// content.
Vec3 ScrollView::OutOfBounds() const {
    RectLayout* c = Content();
    if (!c || Movement() == MovementType::Unrestricted) return {};
    engine::ScreenRect view = engine::WorldRect(Object()), r = engine::WorldRect(c->Object());
    return {horizontal ? AxisOffset(view.x0, view.x1, r.x0, r.x1) : 0.0f,
            vertical ? AxisOffset(view.y0, view.y1, r.y0, r.y1) : 0.0f, 0};
}

void ScrollView::BeginDrag(const Vec3& pointer) {
    RectLayout* c = Content();
    if (!c) return;
    dragging_ = true;
    dragStartPointer_ = pointer;
    dragStartContent_ = c->Object().Position();
    velocity_ = {};
}

void ScrollView::Drag(const Vec3& pointer) {
    RectLayout* c = Content();
    if (!dragging_ || !c) return;
    Vec3 d = pointer - dragStartPointer_;
    // The target is measured from where the drag began, not from the last step, so earlier
    // corrections do not add up. The content first goes to this unresisted place and the overshoot
    // is then measured from there.
    Vec3 target = dragStartContent_ + Vec3{horizontal ? d.x : 0.0f, vertical ? d.y : 0.0f, 0};
    Vec3 now = c->Object().Position();
    MoveBy(*c, {target.x - now.x, target.y - now.y, 0});
    Vec3 o = OutOfBounds();
    if (Movement() == MovementType::Clamped) {
        MoveBy(*c, o);
    } else if (Movement() == MovementType::Elastic) {
        engine::ScreenRect view = engine::WorldRect(Object());
        // Moves back the full overshoot except the part Rubber allows. With o.x = -100 in a view
        // 400 wide the move is about -52, leaving the content some 48 pixels out.
        MoveBy(*c, {o.x - Rubber(o.x, view.Width()), o.y - Rubber(o.y, view.Height()), 0});
    }
}

void ScrollView::EndDrag() { dragging_ = false; }

// Moves the content back one step when no drag is active. Drag records no speed, so a release adds
// no momentum and the return starts from rest.
void ScrollView::Settle(float dt) {
    RectLayout* c = Content();
    if (dragging_ || !c) return;
    Vec3 o = OutOfBounds();
    if (o.x == 0 && o.y == 0) {
        velocity_ = {};
        return;
    }
    // Clamped content, or a step without elapsed time, returns to its bounds at once.
    if (Movement() != MovementType::Elastic || dt <= 0) {
        MoveBy(*c, o);
        return;
    }
    // A critically damped spring toward the nearest in-bounds place (smooth damp).
    float smooth = std::max(elasticity, 1e-4f);
    float omega = 2.0f / smooth, x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 step;
    for (int axis = 0; axis < 2; ++axis) {
        float change = -(axis == 0 ? o.x : o.y);  // current minus target
        float& vel = axis == 0 ? velocity_.x : velocity_.y;
        // Example from rest: elasticity 0.1 and dt 0.02 give omega 20, x 0.4 and decay about 0.67.
        // A distance of 100 gives temp 40, velocity about -536 and a new distance of 140 * 0.67,
        // about 94.
        float temp = (vel + omega * change) * dt;
        vel = (vel - omega * temp) * decay;
        float next = (change + temp) * decay;  // new distance from the target
        // Within half a pixel the content lands exactly on the target, which ends the approach
        // instead of letting it creep on.
        float remaining = std::fabs(next) < 0.5f ? 0.0f : next;
        if (remaining == 0.0f) vel = 0;
        (axis == 0 ? step.x : step.y) = change - remaining;
    }
    MoveBy(*c, {-step.x, -step.y, 0});
}

// ---- World-space widgets ------------------------------------------------------------------

void SpriteRenderer::SetPicture(std::string path) {
    CheckPicture(*this, path);
    picture = std::move(path);
}

std::vector<UiVertex> Text3D::Quads() const {
    auto quads = engine::LayoutText(text, fontSize, TextAnchor::MiddleCenter, {}, {0.5f, 0.5f, 0}, color).quads;
    // Scales positions about the object's origin after layout, so characterSize changes the size
    // in the world but not the font size used for the glyphs.
    for (auto& v : quads) v.position = v.position * characterSize;
    return quads;
}

}  // namespace platform

namespace engine {
// The object itself stays put; its own graphic is marked for rebuilding and its descendants with
// layouts are placed again.
void RelayoutChildren(platform::GameObject& object) {
    platform::RelayoutScope scope;
    platform::Relayout(object);
}
}  // namespace engine

namespace platform {

// False when there is no current service or engine. Only elements that take pointer input count,
// as HitTest decides.
bool PointerOverInterface() {
    auto* ui = engine::UiSystem::Current();
    auto* engine = engine::Engine::Current();
    return ui && engine && ui->HitTest(engine->input().Pointer()) != nullptr;
}

}  // namespace platform
