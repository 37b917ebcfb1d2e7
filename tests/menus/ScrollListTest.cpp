/*
 * Drives three recycling lists and a page strip frame by frame and checks which items stand where
 * and what they show. Each list owns nine item objects; scrolling moves objects from one end to
 * the other and renumbers them instead of creating more. Lists boots the scene and runs one frame,
 * so the lists are laid out before a test looks at them. ScrollTo moves the content and runs
 * another frame, after which Texts and Places read the items in display order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "menus/InfiniteScroll.h"
#include "menus/Item.h"
#include "platform/ui.h"
#include "support/TestEngine.h"

namespace {

// Three vertical lists of 9 items 100 high, one per controller, and a strip for the page snap.
struct Lists {
    testkit::TestEngine test{"gleaner-lists"};
    std::unique_ptr<engine::Engine>& game = test.engine;

    // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and
    // cannot be used in a constructor.
    Lists() {
        EXPECT_TRUE(test.Boot("ScrollListTest"));
        Frame();
    }
    void Frame() { test.Frames(1); }
    platform::GameObject* Content(const std::string& list) { return game->world().FindAny("Canvas/" + list + "/List"); }
    InfiniteScroll& Scroll(const std::string& list) { return *Content(list)->GetComponent<InfiniteScroll>(); }
    // A larger y scrolls forward. The recycling happens in the frame that follows, so one call
    // must catch up however many items the jump passes.
    void ScrollTo(const std::string& list, float y) {
        Content(list)->GetComponent<platform::RectLayout>()->SetAnchoredPosition({0, y, 0});
        Frame();
    }
    /// The texts of the items in display order.
    std::vector<std::string> Texts(const std::string& list) {
        std::vector<std::string> texts;
        for (auto& ref : Scroll(list).Items())
            texts.push_back(ref.Get()->FindChild("Number")->GetComponent<platform::Text>()->GetText());
        return texts;
    }
    std::vector<float> Places(const std::string& list) {
        std::vector<float> ys;
        for (auto& ref : Scroll(list).Items()) ys.push_back(ref.Get()->GetComponent<platform::RectLayout>()->AnchoredPosition().y);
        return ys;
    }
};

const std::vector<std::string> kAtRest{"-01", "00", "01", "02", "03", "04", "05", "06", "07"};

// Item n stands at y = -100 * n and shows n + 1 in two digits. The first object is item -2, hence
// the text -01 at y 200, and item 0 shows 01 at y 0.
TEST(ScrollList, AtRestTheItemsStartTwoPlacesAboveTheFirstVisibleOne) {
    Lists l;
    EXPECT_EQ(l.Scroll("Infinite").CurrentItemNo(), -2);
    EXPECT_EQ(l.Texts("Infinite"), kAtRest);
    EXPECT_EQ(l.Places("Infinite"), (std::vector<float>{200, 100, 0, -100, -200, -300, -400, -500, -600}));
}

TEST(ScrollList, RecyclesForwardAndBackForTheEndlessAndTheBoundedController) {
    for (const char* list : {"Infinite", "Limited"}) {
        Lists l;
        l.ScrollTo(list, 250);
        // The first item is the number of whole heights scrolled less two: 250 gives 2 - 2 = 0,
        // and 1250 below gives 12 - 2 = 10, whose text is 11.
        EXPECT_EQ(l.Scroll(list).CurrentItemNo(), 0) << list;
        EXPECT_EQ(l.Texts(list), (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "09"})) << list;
        // At rest between boundaries one item goes to the end and straight back every frame.
        l.Frame();
        l.Frame();
        EXPECT_EQ(l.Scroll(list).CurrentItemNo(), 0) << list;
        l.ScrollTo(list, 1250);
        EXPECT_EQ(l.Scroll(list).CurrentItemNo(), 10) << list;
        EXPECT_EQ(l.Texts(list).front(), "11") << list;
        // Jumping back over twelve items in one frame must restore the starting numbers exactly,
        // with no drift left from the way forward.
        l.ScrollTo(list, 0);
        EXPECT_EQ(l.Scroll(list).CurrentItemNo(), -2) << list;
        EXPECT_EQ(l.Texts(list), kAtRest) << list;
    }
}

TEST(ScrollList, TheBoundedControllerSizesItsContentAndSpringsBack) {
    Lists l;
    auto* content = l.Content("Limited")->GetComponent<platform::RectLayout>();
    EXPECT_FLOAT_EQ(content->RectSize().y, 3300);
    auto* view = l.game->world().FindAny("Canvas/Limited")->GetComponent<platform::ScrollView>();
    // Springing back needs ends to return to, which the fixed content height gives. The endless
    // list has none, so its movement is unrestricted.
    EXPECT_EQ(view->Movement(), platform::MovementType::Elastic);
    auto* endless = l.game->world().FindAny("Canvas/Infinite")->GetComponent<platform::ScrollView>();
    EXPECT_EQ(endless->Movement(), platform::MovementType::Unrestricted);
}

TEST(ScrollList, TheLoopControllerRepeatsItsFirstItems) {
    Lists l;
    const std::vector<std::string> first{"01", "02", "03", "04", "05", "06", "07", "08", "09"};
    // The two items moved above the first place keep what they showed when they were made.
    EXPECT_EQ(l.Texts("Loop"), (std::vector<std::string>{"08", "09", "01", "02", "03", "04", "05", "06", "07"}));
    l.ScrollTo("Loop", 250);
    EXPECT_EQ(l.Texts("Loop"), first);
    l.ScrollTo("Loop", 1250);
    EXPECT_EQ(l.Scroll("Loop").CurrentItemNo(), 10);
    // Items 10 to 18 are past the nine texts, so they wrap. Sorting drops the display order, and
    // the check is only that each text appears exactly once.
    auto texts = l.Texts("Loop");
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, first);
    // Back at rest the same objects stand where they began, still showing what they first showed.
    l.ScrollTo("Loop", 0);
    EXPECT_EQ(l.Texts("Loop"), (std::vector<std::string>{"08", "09", "01", "02", "03", "04", "05", "06", "07"}));
}

TEST(ScrollList, AnItemShowsItsNumberColourAndIconAndReportsOnlyItsNumber) {
    Lists l;
    auto* first = l.Scroll("Infinite").Items().front().Get();
    auto* item = first->GetComponent<Item>();
    // Numbers count from 0 and the text from 1, so 12 shows as 13.
    item->UpdateItem(12);
    EXPECT_EQ(first->FindChild("Number")->GetComponent<platform::Text>()->GetText(), "13");
    EXPECT_EQ(first->GetComponent<platform::Image>()->GetColor(), (platform::Color{1, 1, 1, 1}));
    auto* button = first->FindChild("Icon")->GetComponent<platform::Button>();
    EXPECT_EQ(button->TargetImage()->Picture(), "icon003");
    item->UpdateItem(123);
    EXPECT_EQ(first->GetComponent<platform::Image>()->GetColor(), (platform::Color{0.9f, 0.9f, 1, 1}));
    EXPECT_EQ(Item::NumberText(123), "124");
    // The item has been updated twice by now, yet one press must log one line. The line carries
    // the raw number 123, not the displayed 124.
    button->Press();
    int reports = 0;
    for (auto& line : l.game->log().Lines()) reports += line.text.starts_with("myButtonDelegatezzzz = ") ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(l.game->log().Lines().back().text, "myButtonDelegatezzzz = 123");
}

TEST(ScrollList, PageSnapTargetsTheNextPageAndLandsOnItsEighthFrame) {
    // Pages are 280 wide. From 150 a step right still ends on 280, while from 160 it ends one page
    // further, on 560, so the boundary lies between those two positions.
    struct Case {
        float x;
        bool right;
        float target;
    } cases[] = {{0, false, -280}, {0, true, 280}, {150, true, 280}, {160, true, 560}};
    for (const Case& c : cases) {
        Lists l;
        auto* strip = l.game->world().FindAny("Canvas/Strip/ScrollContent");
        strip->SetLocalPosition({c.x, 0, 0});
        auto& scroll = l.Scroll("Infinite");
        if (c.right) scroll.OnButtonRight();
        else scroll.OnButtonLeft();
        for (int i = 0; i < 7; ++i) l.Frame();
        // The distance covered in seven frames does not depend on how far the target is. From 150
        // the strip is at about 409 here, past its target, and the eighth frame sets it to exactly
        // 280. The absolute value lets the same check serve the step to the left.
        EXPECT_NEAR(std::abs(strip->LocalPosition().x - c.x), 259.07f, 0.05f) << c.x;
        l.Frame();
        EXPECT_FLOAT_EQ(strip->LocalPosition().x, c.target) << c.x << (c.right ? " right" : " left");
    }
}

}  // namespace
