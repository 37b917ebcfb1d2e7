#pragma once
// One entry of the scrolling list: its two-digit number, a background alternating between two
// colours, and one of ten icons on its button; a press reports the number to "Player".

#include <array>

#include "platform/scene.h"
#include "platform/ui.h"

class Item : public platform::Behaviour {
    GLEANER_CLASS(Item);

    // ---- Settings from the scene ----
    /// The number.
    platform::ComponentRef<platform::Text> uiText;
    /// The background colour.
    platform::ComponentRef<platform::Image> uiBackground;
    /// Not used: the icon is the button's picture.
    platform::ComponentRef<platform::Image> uiIcon;
    /// The item's button; its picture is the icon.
    platform::ComponentRef<platform::Button> uiButton;

    void OnFirstFrame() override;

    /// Shows item number `count`.
    void UpdateItem(int count);
    /// The button's press: logs and sends "SelectItem" with `value` to "Player".
    void myButtonDelegate(int value);

    /// The number shown for item `count`: count + 1 with at least two digits ("01", "-01", "124").
    static std::string NumberText(int count);
    /// Has the item behaviour on `obj`, if any, show number `count`; an object without one is skipped.
    static void Refresh(platform::GameObject* obj, int count);

private:
    platform::ComponentRef<platform::Button> buttonCtrl;
    platform::ObjectRef CubeManager;
    std::array<platform::Color, 2> colors{{{1, 1, 1, 1}, {0.9f, 0.9f, 1, 1}}};
};
