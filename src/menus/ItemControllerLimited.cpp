/*
 * Hooks the list on its own object up to Item::Refresh and stretches that object to the length of
 * `max` items, so the elastic view has ends to spring back from.
 */
#include "menus/ItemControllerLimited.h"

#include "menus/Item.h"

GLEANER_REGISTER(ItemControllerLimited) { GLEANER_PUBLIC(max); }

void ItemControllerLimited::OnPostSetupItems() {
    auto* list = Object().GetComponent<InfiniteScroll>();
    if (!list) return;
    platform::ComponentRef<ItemControllerLimited> self(this);
    list->onUpdateItem.push_back([self](int n, platform::GameObject* o) {
        if (auto* c = self.Get()) c->OnUpdateItem(n, o);
    });
    if (auto* view = InfiniteScroll::EnclosingView(Object())) view->SetMovement(platform::MovementType::Elastic);
    if (auto* own = Object().GetComponent<platform::RectLayout>()) {
        platform::Vec3 size = own->Size();
        // The width is kept; an ItemScale() of 50 with max 33 gives a height of 1650.
        own->SetSize({size.x, list->ItemScale() * static_cast<float>(max), 0});
    }
}

void ItemControllerLimited::OnUpdateItem(int itemCount, platform::GameObject* obj) { Item::Refresh(obj, itemCount); }
