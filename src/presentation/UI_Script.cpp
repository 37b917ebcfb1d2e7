/*
 * Lays out the canvas objects once to fit the screen, then keeps refreshing them from static
 * fields. OnFirstFrame finds each object by its path and places it; OnGui copies the four strings
 * and ProgressBarVal onto them. Other code changes the display by writing those statics and needs
 * no reference to this object.
 */
#include "presentation/UI_Script.h"

#include <cstdio>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui.h"

std::string UI_Script::UiTextLevelStr, UI_Script::UiTextTilesStr, UI_Script::UiTextTimeStr,
    UI_Script::UiTextBestStr;
float UI_Script::ProgressBarVal = 0;

GLEANER_REGISTER(UI_Script) {
    GLEANER_PRIVATE(UiTitleImageObject, UiProgressBarBackObject, UiProgressBarObject, UiTextLevelObject,
                    UiTextTilesObject, UiTextTimeObject, UiTextBestObject, ScaleRateX, TextLocXY);
    GLEANER_STATICS(UiTextLevelStr, UiTextTilesStr, UiTextTimeStr, UiTextBestStr, ProgressBarVal);
    GLEANER_OPERATIONS(BottonProc1);
}

namespace {

platform::ObjectRef RefAt(const char* path) {
    platform::GameObject* o = platform::Find(path);
    return o ? o->Ref() : platform::ObjectRef{};
}

// A float as the log shows it: up to seven significant digits, no trailing zeros.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// Does nothing when the object or its component is missing, so callers can pass Get() unchecked;
// SetText below works the same way.
void SetRectSize(platform::GameObject* o, float w, float h) {
    if (auto* rect = o ? o->GetComponent<platform::RectLayout>() : nullptr) rect->SetSize({w, h, 0});
}

void SetText(platform::GameObject* o, const std::string& s) {
    if (auto* t = o ? o->GetComponent<platform::Text>() : nullptr) t->SetText(s);
}

}  // namespace

void UI_Script::OnFirstFrame() {
    const float W = static_cast<float>(platform::ScreenWidth()), H = static_cast<float>(platform::ScreenHeight());
    // Width alone sets the scale: 1080 pixels give 1 and 720 give about 0.67. Height serves only
    // as the top edge that offsets are subtracted from.
    const float s = W / 1080.0f;
    ScaleRateX = s;
    // Statics outlive the object, so text from an earlier instance is dropped here. Anything
    // written before this first frame is lost too, while ProgressBarVal keeps its value.
    UiTextLevelStr.clear();
    UiTextTilesStr.clear();
    UiTextTimeStr.clear();
    UiTextBestStr.clear();
    UiTitleImageObject = RefAt("/Canvas/TitleImage");
    UiProgressBarBackObject = RefAt("/Canvas/ProgressBarBack");
    UiProgressBarObject = RefAt("/Canvas/ProgressBar");
    UiTextLevelObject = RefAt("/Canvas/TextLevel");
    UiTextTilesObject = RefAt("/Canvas/TextTiles");
    UiTextTimeObject = RefAt("/Canvas/TextTime");
    UiTextBestObject = RefAt("/Canvas/TextBest");

    if (auto* title = UiTitleImageObject.Get()) {
        title->SetLocalScale({s, s, 1});
        // On a 1080 by 1920 screen this is x 540 and y 1920 - 72.5 = 1847.5.
        title->SetPosition({static_cast<float>(platform::ScreenWidth() / 2), H - 145 * s * 0.5f, 0});
    }
    const float a = 145 * s - 10 * s;
    platform::Log("Screen = " + std::to_string(platform::ScreenWidth()) + " " + std::to_string(platform::ScreenHeight()) +
                  " " + Number(s) + " " + Number(a));
    if (auto* back = UiProgressBarBackObject.Get()) {
        back->SetLocalScale({1, s, 2});
        back->SetPosition({35 * s, H - a, 0});
        SetRectSize(back, 900 * s, 22 * s);
    }
    if (auto* bar = UiProgressBarObject.Get()) {
        bar->SetLocalScale({1, s, 2});
        // The same height as the back's H - a, since both come to H - 135 * s; the two must change
        // together for the bar to stay on its back.
        bar->SetPosition({35 * s, 10 * s - 145 * s + H, 0});
        SetRectSize(bar, 900 * s, 20 * s);
    }
    // The order must match TextLocXY, which holds an x and y pair for each text: entry 2 here
    // reads values 4 and 5, with y measured down from the top.
    platform::ObjectRef texts[4] = {UiTextLevelObject, UiTextTilesObject, UiTextTimeObject, UiTextBestObject};
    for (int i = 0; i < 4; ++i) {
        platform::GameObject* o = texts[i].Get();
        if (!o) continue;
        o->SetPosition({TextLocXY[static_cast<std::size_t>(2 * i)] * s, H - TextLocXY[static_cast<std::size_t>(2 * i + 1)] * s, 0});
        // The size is cut to a whole number: at width 720, 29.3 becomes 29.
        if (auto* t = o->GetComponent<platform::Text>()) t->SetFontSize(static_cast<int>(44 * s));
    }
}

void UI_Script::OnGui() {
    // The level text stands for the whole canvas: without it, the other texts and the bar are not
    // refreshed either.
    if (!UiTextLevelObject) return;
    SetText(UiTextLevelObject.Get(), UiTextLevelStr);
    SetText(UiTextTilesObject.Get(), UiTextTilesStr);
    SetText(UiTextTimeObject.Get(), UiTextTimeStr);
    SetText(UiTextBestObject.Get(), UiTextBestStr);
    // The x scale is the filled share: 0.5 shows the 900 * s wide bar at 450 * s. This replaces
    // the scale set in OnFirstFrame, and the value is not limited here, so writers should keep it
    // from 0 to 1.
    if (auto* bar = UiProgressBarObject.Get()) bar->SetLocalScale({ProgressBarVal, 1, 1});
}

void UI_Script::BottonProc1() { platform::Log("B1 OK"); }
