/*
 * Shows one number in a list cell and reports a press on it to the "Player" object as a
 * "SelectItem" message. UpdateItem can run again on the same cell, and each run replaces the text,
 * colour, icon and press handler together.
 */
#include "menus/Item.h"

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

GLEANER_REGISTER(Item) {
    GLEANER_PUBLIC(uiText, uiBackground, uiIcon, uiButton);
    GLEANER_PRIVATE(buttonCtrl, CubeManager, colors);
    GLEANER_OPERATIONS(UpdateItem, myButtonDelegate);
}

void Item::OnFirstFrame() {
    if (auto* player = platform::Find("Player")) CubeManager = player->Ref();
}

void Item::UpdateItem(int count) {
    if (auto* t = uiText.Get()) t->SetText(NumberText(count));
    // Numbers below zero occur, and the absolute value keeps both remainders valid: 9 gives
    // icon010, 10 gives icon001.
    int magnitude = std::abs(count);
    if (auto* bg = uiBackground.Get()) bg->SetColor(colors[static_cast<std::size_t>(magnitude % 2)]);
    char icon[16];
    std::snprintf(icon, sizeof icon, "icon%03d", magnitude % 10 + 1);
    auto* button = uiButton.Get();
    if (auto* picture = button ? button->TargetImage() : nullptr) picture->SetPicture(icon);
    buttonCtrl = Object().GetComponent<platform::Button>();
    if (!button) return;
    // One handler per button, for the number shown now: a recycled item must not report the
    // numbers it showed before.
    button->RemoveAllListeners();
    // Looked up again at the press, so a handler that outlives its item does nothing.
    platform::ComponentRef<Item> self(this);
    button->AddListener([self, count] {
        if (auto* item = self.Get()) item->myButtonDelegate(count);
    });
}

void Item::myButtonDelegate(int value) {
    platform::Log("myButtonDelegatezzzz = " + std::to_string(value));
    platform::SendMessage(CubeManager.Get(), "SelectItem", value);
}

std::string Item::NumberText(int count) {
    char text[16];
    // Shown counting from one: 0 reads 01, -1 reads 00 and -3 reads -02.
    int n = count + 1;
    std::snprintf(text, sizeof text, n < 0 ? "-%02d" : "%02d", std::abs(n));
    return text;
}

void Item::Refresh(platform::GameObject* obj, int count) {
    if (auto* item = obj ? obj->GetComponent<Item>() : nullptr) item->UpdateItem(count);
}
