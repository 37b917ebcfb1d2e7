#pragma once
// Fills a list of `max` items: every moved item shows its new number; the content is as long as
// the items and springs back at its ends.

#include "menus/InfiniteScroll.h"

class ItemControllerLimited : public platform::Behaviour, public IInfiniteScrollSetup {
    GLEANER_CLASS(ItemControllerLimited);

    /// Number of items, 1 to 999.
    int max = 33;

    void OnPostSetupItems() override;
    void OnUpdateItem(int itemCount, platform::GameObject* obj) override;
};
