#pragma once
// Fills the first items once and never again: as the list recycles them they repeat, so the
// view loops over the same few items without ends.

#include "menus/InfiniteScroll.h"

class ItemControllerLoop : public platform::Behaviour, public IInfiniteScrollSetup {
    GLEANER_CLASS(ItemControllerLoop);

    void OnPostSetupItems() override;
    void OnUpdateItem(int itemCount, platform::GameObject* obj) override;

private:
    bool isSetuped = false;
};
