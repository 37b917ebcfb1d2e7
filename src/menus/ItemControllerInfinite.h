#pragma once
// Fills an endless list: every moved item shows its new number; the view has no ends.

#include "menus/InfiniteScroll.h"

class ItemControllerInfinite : public platform::Behaviour, public IInfiniteScrollSetup {
    GLEANER_CLASS(ItemControllerInfinite);

    void OnPostSetupItems() override;
    void OnUpdateItem(int itemCount, platform::GameObject* obj) override;
};
