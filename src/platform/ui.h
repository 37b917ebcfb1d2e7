#pragma once
// Interface widgets: canvases in screen pixels, rectangle layouts, texts, images, buttons,
// toggles, scroll views, and the world-space sprites and 3D texts.
//
// Coordinates: a canvas covers the screen, pixels with the origin at the bottom-left and y up;
// its rectangle starts at the canvas object's world position (keep it at the origin to cover
// the screen exactly). An interface object's world position is the pivot point of its
// rectangle in pixels: moving the object moves the rectangle, and the anchored position reads
// back the move. A rectangle layout's values from data are put into the object's local x and y
// when the object first becomes active (or when its scene has been built, whichever is first).
//
// Order: within a canvas, parents draw before their children and later siblings draw over
// earlier ones; canvases draw by `sortOrder` (then scene order). A pointer press goes to the
// top-most active graphic under it that takes pointer input (images and buttons do unless
// `raycastTarget` is false; texts do not), and from there to the nearest button, toggle or
// scroll view on that object or above it; so a picture over buttons shields them.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace platform {

// ---- Canvas and layout ------------------------------------------------------------------------

/// The root of an interface: a screen-sized rectangle in pixels whose bottom-left corner is the
/// canvas object's world position.
class Canvas : public Component {
    GLEANER_CLASS(Canvas);
    /// Canvases with a higher order draw over lower ones and take pointer presses first.
    int sortOrder = 0;
    /// Design size in pixels (z unused): when set, the canvas is laid out at this size, widened
    /// or heightened to the screen's shape, and scaled to fit the screen; zero: screen pixels.
    Vec3 referenceSize;

    /// Screen pixels per canvas pixel: 1 without a design size.
    float ScaleFactor() const;

private:
    void OnActiveChanged(bool active) override;
};

/// Anchored rectangle of an interface object, Unity-style. Sizes and positions in pixels of the
/// parent's local space.
class RectLayout : public Component {
    GLEANER_CLASS(RectLayout);
    /// The anchored position as the object now stands (moves made through the transform read back here).
    Vec3 AnchoredPosition() const;
    /// Moves the object so that its pivot is `p` from the anchor point.
    void SetAnchoredPosition(const Vec3& p);
    /// The `size` field (the size beyond the anchors' span).
    Vec3 Size() const { return size; }
    /// Sets the `size` field; the object keeps its pivot point.
    void SetSize(const Vec3& s);
    /// Width and height of the rectangle in pixels (anchor span plus `size`).
    Vec3 RectSize() const;
    /// Sets the anchors; the object keeps its anchored position.
    void SetAnchors(const Vec3& min, const Vec3& max);
    /// The point of this rectangle (fractions of its size) that sits at the object's position.
    Vec3 Pivot() const { return pivot; }
    /// Sets the pivot; the object keeps its position (the rectangle moves around it).
    void SetPivot(const Vec3& p);

private:
    friend struct engine::PlatformAccess;
    void OnActiveChanged(bool active) override;
    void OnTransformChanged() override;
    // Puts the data values into the local position, once: when the object is first active or
    // its scene has been built, whichever comes first.
    void ApplyOnce();
    // The anchor reference point in the parent's local space, pixels.
    Vec3 AnchorPoint() const;

    // Data fields; code goes through the setters, which move the object to match.
    /// Lower-left anchor as fractions (0..1) of the parent's rectangle; z unused.
    Vec3 anchorMin{0.5f, 0.5f, 0};
    /// Upper-right anchor as fractions of the parent's rectangle; z unused.
    Vec3 anchorMax{0.5f, 0.5f, 0};
    /// The point of this rectangle (fractions of its size) that sits at the object's position; z unused.
    Vec3 pivot{0.5f, 0.5f, 0};
    /// Offset of the pivot from the anchor point, pixels; z unused.
    Vec3 anchoredPosition;
    /// Size beyond the anchors' span, pixels; with equal anchors simply the width and height; z unused.
    Vec3 size{100, 100, 0};
    bool applied_ = false;
};

// ---- Meshes and the vertex hook ---------------------------------------------------------------

/// One vertex of an interface mesh: position in the object's local space (pixels from the pivot),
/// texture coordinates (v up) and colour.
struct UiVertex {
    Vec3 position;
    float u = 0, v = 0;
    Color color;
};

/// The mesh of a graphic while the vertex hook runs. A text has one quad per character of its
/// text, line breaks included (empty quads for breaks, spaces and the like); an image one quad.
struct UiMesh {
    /// Four vertices per quad: bottom-left, top-left, top-right, bottom-right. What is drawn.
    std::vector<UiVertex> quads;
    /// Six vertices per quad, two triangles (corners 0, 1, 2, 2, 3, 0 of the quad), in quad order.
    std::vector<UiVertex> stream;
};

/// Base of behaviours that change a graphic's vertices: every active, enabled one on the
/// graphic's object is handed the mesh each time the mesh is rebuilt (after a change of text,
/// size, colour or layout), before it is drawn.
class MeshModifier : public Behaviour {
public:
    /// Change `mesh.stream` and write what must be drawn into `mesh.quads`.
    virtual void ModifyMesh(UiMesh& mesh) = 0;
};

// ---- Graphics -------------------------------------------------------------------------------------

/// Base of the drawn widgets.
class Graphic : public Component {
public:
    /// Whether a pointer press can land on this graphic.
    bool raycastTarget = true;

    /// Tint, components 0 to 1 (alpha fades).
    const Color& GetColor() const { return color; }
    /// Sets the colour (the mesh is rebuilt).
    void SetColor(const Color& c);

protected:
    /// Builds the quads of the mesh in local pixels.
    virtual void BuildQuads(std::vector<UiVertex>& quads) = 0;
    /// Marks the mesh for rebuilding at the end of the frame.
    void SetDirty() { dirty_ = true; }

private:
    friend struct engine::PlatformAccess;
    friend class Text;  // their registration blocks name the colour field
    friend class Image;
    // The mesh to draw, rebuilt first (running the vertex hook) when something changed.
    const UiMesh& Mesh();
    void OnActiveChanged(bool active) override;

    // Data field; code goes through SetColor, which rebuilds the mesh.
    /// Tint, components 0 to 1 (alpha fades).
    Color color;

    UiMesh mesh_;
    bool dirty_ = true;
    Vec3 builtSize_;
};

/// Alignment of a text inside its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A line or block of text laid out from the font atlas; "\n" breaks lines. Does not take
/// pointer presses unless `raycastTarget` is set.
class Text : public Graphic {
    GLEANER_CLASS(Text);
    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text; }
    /// Sets the text (the mesh is rebuilt when it differs).
    void SetText(std::string t);
    /// Em size in pixels.
    int FontSize() const { return fontSize; }
    void SetFontSize(int size);
    /// Where the text sits in its rectangle.
    TextAnchor Alignment() const;
    void SetAlignment(TextAnchor a);
    /// Width and height of the laid-out text in pixels.
    Vec3 PreferredSize() const;

protected:
    void BuildQuads(std::vector<UiVertex>& quads) override;

private:
    friend struct engine::PlatformAccess;
    // Data fields; code goes through the setters, which rebuild the mesh.
    /// The text, UTF-8.
    std::string text;
    /// Em size in pixels.
    int fontSize = 32;
    /// One of the TextAnchor names ("UpperLeft" … "MiddleCenter" … "LowerRight").
    std::string alignment = "MiddleCenter";
};

/// A picture (resource path, "Main/p1/play_back" -> assets/Main/p1/play_back.jpg) stretched over
/// the rectangle and tinted by the colour; with no picture, a plain rectangle of the colour.
class Image : public Graphic {
    GLEANER_CLASS(Image);
    /// The picture's resource path; empty for none.
    const std::string& Picture() const { return picture; }
    /// Shows the picture at `path` (a missing one is logged and the image shows without it).
    void SetPicture(std::string path);
    /// Whether the picture keeps its shape: drawn as large as fits, centred, and the rest of the
    /// rectangle filled with the picture's edge pixels (so a picture with a plain margin, such
    /// as a card on a dimmed backdrop, covers any screen shape unstretched).
    bool preserveAspect = false;

protected:
    void BuildQuads(std::vector<UiVertex>& quads) override;

private:
    // Data field; code goes through SetPicture, which checks the picture and rebuilds the mesh.
    /// Resource path of the picture; empty for none.
    std::string picture;
    // Width over height of the picture named by aspectOf_ (0: unknown), read once per picture.
    std::string aspectOf_;
    float aspect_ = 0;
};

// ---- Controls -----------------------------------------------------------------------------------

/// The click every button and toggle plays unless its data names another.
inline constexpr const char* kClickSound = "Sounds/Click";
/// Loudness of a click, 0 to 1: a tick under the game's cues.
inline constexpr float kClickVolume = 0.5f;

/// A pressable rectangle: fires when a press that began on it is released on it. Its press area
/// is its object's image (or its rectangle when the object has no image) and its children's.
class Button : public Component {
    GLEANER_CLASS(Button);
    /// Bindings from data, each "OBJECT/PATH:Class.Operation:INT" (":INT" may be left out: 0);
    /// each press calls that operation of the first behaviour of that class on that object.
    std::vector<std::string> onClick;
    /// Whether presses are taken.
    bool interactable = true;
    /// Clip played on every press a player makes (under the game's sound switch); empty: silent.
    std::string clickSound = kClickSound;

    /// Adds a listener called on every press after the data bindings, in the order added.
    void AddListener(std::function<void()> listener);
    /// Removes the listeners added from code (the data bindings stay).
    void RemoveAllListeners();
    /// Number of listeners added from code.
    std::size_t ListenerCount() const { return listeners_.size(); }
    /// The image on the button's object, or nullptr.
    Image* TargetImage() const;
    /// Runs the data bindings and the listeners, as a press does.
    void Press();

private:
    std::vector<std::function<void()>> listeners_;
};

/// A switch that flips on each press. `graphic` (optional) is shown while it is on.
class Toggle : public Component {
    GLEANER_CLASS(Toggle);
    /// Whether presses are taken.
    bool interactable = true;
    /// Clip played on every press a player makes, as a button's is; empty: silent.
    std::string clickSound = kClickSound;
    /// Object shown while on and hidden while off; none for no such object.
    ObjectRef graphic;

    bool IsOn() const { return isOn; }
    /// Switches on or off; the change listeners hear of a change.
    void SetIsOn(bool on);
    /// Adds a listener called with the new state after each change.
    void AddListener(std::function<void(bool)> listener);
    /// Removes the listeners added from code.
    void RemoveAllListeners();

private:
    friend struct engine::PlatformAccess;
    void OnActiveChanged(bool active) override;
    // Shows or hides `graphic` to match the state; the interface service calls this each frame.
    void SyncGraphic();

    // Data field; code goes through SetIsOn, which tells the listeners.
    /// Whether the switch is on.
    bool isOn = false;

    std::vector<std::function<void(bool)>> listeners_;
};

/// What a scroll view does at the ends of its content.
enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

/// A viewport (its own rectangle) over a content rectangle that a drag moves. Elastic content
/// may be pulled past its ends and springs back after the release; clamped content never
/// leaves them (content smaller than the view stays inside it, larger content covers it).
class ScrollView : public Component {
    GLEANER_CLASS(ScrollView);
    /// Whether a drag moves the content along x.
    bool horizontal = true;
    /// Whether a drag moves the content along y.
    bool vertical = true;
    /// 0 unrestricted, 1 elastic, 2 clamped.
    int movementType = 1;
    /// Seconds the elastic spring-back takes, roughly.
    float elasticity = 0.1f;

    /// The content's layout, or nullptr.
    RectLayout* Content() const;
    /// Sets the moved content; nullptr for none.
    void SetContent(RectLayout* layout);
    /// What the view does at the ends of its content.
    MovementType Movement() const { return static_cast<MovementType>(movementType); }
    void SetMovement(MovementType m) { movementType = static_cast<int>(m); }
    /// Whether a drag is moving the content now.
    bool Dragging() const { return dragging_; }

private:
    friend struct engine::PlatformAccess;
    // The interface service drives the drag from the pointer (pixels).
    void BeginDrag(const Vec3& pointer);
    void Drag(const Vec3& pointer);
    void EndDrag();
    // The elastic spring-back and clamping for one frame of `dt` seconds.
    void Settle(float dt);
    // The move (pixels, world) that would bring the content back within its ends; zero when it is.
    Vec3 OutOfBounds() const;

    // Data field; code goes through SetContent.
    /// The moved object; it needs a RectLayout.
    ObjectRef content;
    bool dragging_ = false;
    Vec3 dragStartPointer_, dragStartContent_, velocity_;
};

// ---- World-space widgets ----------------------------------------------------------------------

/// A picture drawn as a flat quad in the world, centred on the object, facing its -z (toward a
/// camera behind it).
class SpriteRenderer : public Component {
    GLEANER_CLASS(SpriteRenderer);
    /// Resource path of the picture; empty for a plain unit quad of the colour.
    std::string picture;
    /// Tint; alpha fades.
    Color color;
    /// Width and height in the object's local units; zero: the picture's own, 100 pixels to the unit.
    Vec3 size;
    /// Sprites with a higher order draw over lower ones.
    int sortingOrder = 0;

    /// The picture's resource path; empty for a plain quad.
    const std::string& Picture() const { return picture; }
    /// Shows the picture at `path` (a missing one is logged; the sprite shows without it).
    void SetPicture(std::string path);
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

private:
    void OnActiveChanged(bool active) override;
};

/// Text in the world, laid out like an interface text and scaled by `characterSize`, centred on
/// the object, facing its -z.
class Text3D : public Component {
    GLEANER_CLASS(Text3D);
    /// The text, UTF-8.
    std::string text;
    /// Tint; alpha fades.
    Color color;
    /// Em size in font pixels.
    int fontSize = 32;
    /// Object-local units per font pixel.
    float characterSize = 0.05f;

    const std::string& GetText() const { return text; }
    /// Sets the text; the quads follow at the next draw.
    void SetText(std::string t) { text = std::move(t); }
    void SetColor(const Color& c) { color = c; }

private:
    friend struct engine::PlatformAccess;
    // The quads to draw in object-local units (four vertices per character, as for a Text).
    std::vector<UiVertex> Quads() const;
    void OnActiveChanged(bool active) override;
};

// ---- Queries ------------------------------------------------------------------------------------

/// Whether the pointer (or first touch) is over an interface element that takes presses.
bool PointerOverInterface();

}  // namespace platform
