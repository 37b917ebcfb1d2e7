/*
 * Items are filled through OnUpdateItem until OnPostSetupItems sets isSetuped; later calls return
 * at once, so an item keeps the number it has.
 */
#include "menus/ItemControllerLoop.h"

#include "menus/Item.h"

GLEANER_REGISTER(ItemControllerLoop) { GLEANER_PRIVATE(isSetuped); }

void ItemControllerLoop::OnPostSetupItems() {
    if (auto* view = InfiniteScroll::EnclosingView(Object())) view->SetMovement(platform::MovementType::Unrestricted);
    isSetuped = true;
}

void ItemControllerLoop::OnUpdateItem(int itemCount, platform::GameObject* obj) {
    if (isSetuped) return;
    Item::Refresh(obj, itemCount);
}
