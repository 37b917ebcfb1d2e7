#pragma once
// A recycling list on the content rectangle of a scroll view: a fixed number of item objects,
// moved from one end to the other and renumbered as the content is dragged, so any number of
// items can be shown. The controller beside it decides how items are filled and how the view
// behaves at its ends. Also slides a separate strip ("ScrollContent") one page per button press.

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

/// Set-up of a list, implemented by the controllers on the list's own object.
class IInfiniteScrollSetup {
public:
    virtual ~IInfiniteScrollSetup() = default;
    /// After the items have been made.
    virtual void OnPostSetupItems() = 0;
    /// Item `obj` now shows number `itemCount`.
    virtual void OnUpdateItem(int itemCount, platform::GameObject* obj) = 0;
};

class InfiniteScroll : public platform::Behaviour {
    GLEANER_CLASS(InfiniteScroll);

    enum Direction { Vertical = 0, Horizontal = 1 };
    /// Listener of item moves: the item's new number and its object.
    using OnItemPositionChange = std::function<void(int, platform::GameObject*)>;

    // ---- Settings from the scene ----
    /// The item's place holder in the scene, whose size is the item size; hidden at start.
    platform::ObjectRef m_ItemBase;
    /// Resource path of the item template the copies are made from.
    std::string m_ItemTemplate;
    /// Item objects made, 0 to 30.
    int m_instantateItemCount = 9;
    /// Vertical = 0, Horizontal = 1.
    int direction = Vertical;
    /// The strip the page buttons slide; none: the object "ScrollContent".
    platform::ObjectRef ScrollContentObj;
    /// Page width of the slide, interface units.
    float ScrollContentPageX = 280;

    /// Raised when an item is moved and renumbered.
    std::vector<OnItemPositionChange> onUpdateItem;

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Item size along the direction, measured once from the place holder.
    float ItemScale();
    /// How far the content is scrolled along the direction (down or left positive).
    float AnchoredPosition() const;
    /// The item objects in display order.
    const std::list<platform::ObjectRef>& Items() const { return m_itemList; }
    /// Number of the first item in display order.
    int CurrentItemNo() const { return m_currentItemNo; }

    /// The scroll view on `o` or above it, whose content the list is.
    static platform::ScrollView* EnclosingView(platform::GameObject& o);

    /// Slides the strip one page to the left.
    void OnButtonLeft();
    /// Slides the strip one page to the right.
    void OnButtonRight();

private:
    void Place(platform::GameObject* item, int number);
    void Raise(int number, platform::GameObject* item);
    void PageSnap();
    void Recycle();
    void StartSnap(float step, int pages);

    std::vector<IInfiniteScrollSetup*> setups_;
    std::list<platform::ObjectRef> m_itemList;
    float m_diffPreFramePosiiton = 0;
    int m_currentItemNo = 0;
    float m_itemScale = -1;
    float ShiftValue = 0;
    float ShiftValue1 = 0;
    platform::Vec3 ScrollContentOrg;
    platform::Vec3 ScrollContentPos;
};
