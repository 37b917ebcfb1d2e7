/*
 * Hooks into the list on its own object once the items are set up, passing each reported item on
 * to Item::Refresh.
 */
#include "menus/ItemControllerInfinite.h"

#include "menus/Item.h"

GLEANER_REGISTER(ItemControllerInfinite) {}

void ItemControllerInfinite::OnPostSetupItems() {
    auto* list = Object().GetComponent<InfiniteScroll>();
    if (!list) return;
    platform::ComponentRef<ItemControllerInfinite> self(this);
    // Captures a reference, not `this`, so a call after this behaviour is gone does nothing.
    list->onUpdateItem.push_back([self](int n, platform::GameObject* o) {
        if (auto* c = self.Get()) c->OnUpdateItem(n, o);
    });
    if (auto* view = InfiniteScroll::EnclosingView(Object())) view->SetMovement(platform::MovementType::Unrestricted);
}

void ItemControllerInfinite::OnUpdateItem(int itemCount, platform::GameObject* obj) { Item::Refresh(obj, itemCount); }
