/*
 * Makes a fixed set of items, then keeps them placed and numbered as the content rectangle moves.
 * The first frame measures the item size, creates the copies and reports them to the set-up
 * components; every later step of the list relies on that size and on m_currentItemNo, the number
 * of the front item. The page slide is independent of this: a button press stores a speed and a
 * target, and the following frames use them up.
 */
#include "menus/InfiniteScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "play/PlayParts.h"


GLEANER_REGISTER(InfiniteScroll) {
    GLEANER_PUBLIC(m_ItemBase, m_ItemTemplate, m_instantateItemCount, direction, ScrollContentObj, ScrollContentPageX);
    GLEANER_PRIVATE(m_diffPreFramePosiiton, m_currentItemNo, m_itemScale, ShiftValue, ShiftValue1, ScrollContentOrg,
                    ScrollContentPos);
    GLEANER_OPERATIONS(OnButtonLeft, OnButtonRight);
}

void InfiniteScroll::OnFirstFrame() {
    setups_.clear();
    for (auto& c : Object().Components())
        if (auto* setup = dynamic_cast<IInfiniteScrollSetup*>(c.get())) setups_.push_back(setup);
    auto* own = Object().GetComponent<platform::RectLayout>();
    if (auto* view = EnclosingView(Object())) {
        view->horizontal = direction == Horizontal;
        view->vertical = direction == Vertical;
        // The view scrolls this object's own rectangle, the one AnchoredPosition reads back.
        view->SetContent(own);
    }
    // Measured before the place holder is hidden; later calls return the stored size.
    ItemScale();
    if (auto* base = m_ItemBase.Get()) base->SetActive(false);
    int count = std::clamp(m_instantateItemCount, 0, 30);
    for (int i = 0; i < count; ++i) {
        auto* item = platform::Instantiate(m_ItemTemplate);
        // A template that cannot be made ends the loop, and the list works with the items it has.
        if (!item) break;
        item->SetParent(&Object(), false);
        item->SetName(std::to_string(i));
        Place(item, i);
        m_itemList.push_back(item->Ref());
        item->SetActive(true);
        // The first numbers go to the set-up components only; onUpdateItem listeners hear of later
        // moves.
        for (auto* setup : setups_) setup->OnUpdateItem(i, item);
    }
    for (auto* setup : setups_) setup->OnPostSetupItems();
    if (!ScrollContentObj.Get())
        if (auto* strip = platform::Find("ScrollContent")) ScrollContentObj = strip->Ref();
    if (auto* strip = ScrollContentObj.Get()) {
        platform::Vec3 p = strip->LocalPosition();
        ScrollContentOrg = {140, p.y, p.z};
        platform::Log("ScrollContentOrg " + playparts::VectorText(ScrollContentOrg));
    }
}

void InfiniteScroll::OnFrame() {
    PageSnap();
    Recycle();
}

float InfiniteScroll::ItemScale() {
    // -1 means not measured yet. Without a place holder or its rectangle the result stays -1,
    // Recycle does nothing, and the next call tries again.
    if (m_itemScale != -1) return m_itemScale;
    auto* base = m_ItemBase.Get();
    auto* layout = base ? base->GetComponent<platform::RectLayout>() : nullptr;
    if (!layout) return m_itemScale;
    platform::Vec3 size = layout->RectSize();
    m_itemScale = direction == Horizontal ? size.x : size.y;
    return m_itemScale;
}

float InfiniteScroll::AnchoredPosition() const {
    auto* layout = Object().GetComponent<platform::RectLayout>();
    if (!layout) return 0;
    platform::Vec3 p = layout->AnchoredPosition();
    // With y negated, the value falls in both directions as higher-numbered items come into view.
    return direction == Horizontal ? p.x : -p.y;
}

void InfiniteScroll::Place(platform::GameObject* item, int number) {
    auto* layout = item->GetComponent<platform::RectLayout>();
    if (!layout) return;
    // Number 3 at size 100 stands at x 300, or at y -300 in a vertical list.
    float p = ItemScale() * static_cast<float>(number);
    layout->SetAnchoredPosition(direction == Horizontal ? platform::Vec3{p, 0, 0} : platform::Vec3{0, -p, 0});
}

void InfiniteScroll::Raise(int number, platform::GameObject* item) {
    for (auto& listener : onUpdateItem) listener(number, item);
}

void InfiniteScroll::Recycle() {
    float s = ItemScale();
    // An unmeasured or empty list has nothing to move (and a zero size would never settle).
    if (s <= 0 || m_itemList.empty()) return;
    float P = AnchoredPosition();
    int n = static_cast<int>(m_itemList.size());
    while (P - m_diffPreFramePosiiton < -2 * s) {
        m_diffPreFramePosiiton -= s;
        platform::ObjectRef first = m_itemList.front();
        m_itemList.pop_front();
        m_itemList.push_back(first);
        // The entry has changed ends even if its object is gone, so list order and numbering stay
        // in step.
        if (auto* item = first.Get()) {
            // m_currentItemNo is still the old front number here: with 9 items numbered 4 to 12,
            // the moved one becomes 13.
            Place(item, m_currentItemNo + n);
            Raise(m_currentItemNo + n, item);
        }
        ++m_currentItemNo;
    }
    while (P - m_diffPreFramePosiiton > -2 * s) {
        m_diffPreFramePosiiton += s;
        platform::ObjectRef last = m_itemList.back();
        m_itemList.pop_back();
        m_itemList.push_front(last);
        // Lowered before placing, so the item gets the number just before the old front one.
        --m_currentItemNo;
        if (auto* item = last.Get()) {
            Place(item, m_currentItemNo);
            Raise(m_currentItemNo, item);
        }
    }
}

void InfiniteScroll::PageSnap() {
    // ShiftValue1 is the distance covered since the press; a full page ends the slide.
    if (ShiftValue1 >= ScrollContentPageX) return;
    if (ShiftValue >= -0.2f && ShiftValue <= 0.2f) return;
    // The step shrinks by a twentieth per frame, not by elapsed time. From 45.2 a 280-unit page is
    // covered on the eighth frame; the steps add up to about 855 units at most.
    ShiftValue *= 0.95f;
    ShiftValue1 += std::fabs(ShiftValue);
    auto* strip = ScrollContentObj.Get();
    if (!strip) return;
    if (ShiftValue1 > ScrollContentPageX) {
        // The last step goes straight to the target, so the strip ends on a page boundary and not
        // where the steps happen to add up.
        strip->SetLocalPosition(ScrollContentPos);
        return;
    }
    platform::Vec3 p = strip->LocalPosition();
    p.x += ShiftValue;
    strip->SetLocalPosition(p);
}

void InfiniteScroll::OnButtonLeft() { StartSnap(-45.2f, -1); }

void InfiniteScroll::OnButtonRight() { StartSnap(45.2f, 1); }

void InfiniteScroll::StartSnap(float step, int pages) {
    ShiftValue = step;
    // Zero distance is what sets PageSnap going again.
    ShiftValue1 = 0;
    auto* strip = ScrollContentObj.Get();
    if (!strip) return;
    platform::Vec3 p = strip->LocalPosition();
    float w = ScrollContentPageX;
    // Adds 0.45 of a page away from zero before the division cuts the fraction, so a strip 0.55 of
    // a page along counts as on the next one. With width 280 and x -300, a is -426, k is -1, and
    // one page left is -560.
    float a = p.x > 0 ? p.x + 0.45f * w : p.x - 0.45f * w;
    int width = static_cast<int>(w);
    // A page narrower than one unit has no pages to count.
    int k = width != 0 ? static_cast<int>(a) / width : 0;
    ScrollContentPos = {w * static_cast<float>(k + pages), p.y, p.z};
}

platform::ScrollView* InfiniteScroll::EnclosingView(platform::GameObject& o) {
    // Starts at the object itself, so the nearest view wins.
    for (auto* at = &o; at; at = at->Parent())
        if (auto* view = at->GetComponent<platform::ScrollView>()) return view;
    return nullptr;
}
