// The browser front end: the game on a WebGL2 canvas, one frame per animation frame, touch,
// mouse and keys from <emscripten/html5.h>, preferences in localStorage and the data folder on
// IndexedDB (IDBFS).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/headless/ReplayRun.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/core/Registry.h"
#include "engine/input/PinchStandIn.h"
#include "engine/files/DataFolder.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/UiSystem.h"
#include "levels/LevelPack.h"
#include "platform/scene.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDir = "/data";
constexpr const char* kPrefsKey = "gleaner.prefs";
constexpr const char* kLevelPack = "/levels.pack";
constexpr const char* kLevelFolder = "/assets/LevelTab";

// clang-format off
EM_JS(char*, StoredPrefs, (const char* key), {
    const v = localStorage.getItem(UTF8ToString(key)) || "";
    const n = lengthBytesUTF8(v) + 1, p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(int, StorePrefs, (const char* key, const char* text), {
    try { localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});
EM_JS(void, SyncDataFolder, (), {
    // One save at a time (a run's end writes two replay files): writes made during a save are
    // saved by one more save after it.
    if (Module.gleanerSyncing) { Module.gleanerSyncAgain = true; return; }
    Module.gleanerSyncing = true;
    const save = () => FS.syncfs(false, function(err) {
        if (err) console.error('data folder not saved: ' + err);
        if (Module.gleanerSyncAgain) { Module.gleanerSyncAgain = false; save(); }
        else Module.gleanerSyncing = false;
    });
    save();
});
EM_JS(void, DownloadFile, (const char* name, const char* bytes, int size), {
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'application/octet-stream'});
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
});

EM_JS(void, ShowQuitScreen, (), {
    if (window.gleanerQuit) window.gleanerQuit();
});
// Moves and releases are heard on the whole window (a drag may leave the canvas), so their
// coordinates are taken from the window's and made the canvas's here.
EM_JS(void, CanvasOrigin, (double* left, double* top), {
    const r = Module.canvas.getBoundingClientRect();
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});
EM_JS(char*, BrowserLanguage, (), {
    const v = (navigator.language || "en");
    const n = lengthBytesUTF8(v) + 1, p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// clang-format on

double Seconds() { return emscripten_get_now() / 1000.0; }

std::string TakeString(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

// The level files come as one pack (cmake/Web.cmake); they are written back where the resource
// store reads them. Without them the game still starts, and each level reports itself missing.
void UnpackLevelFiles() {
    std::optional<std::string> pack = engine::ReadWholeFile(kLevelPack);
    if (!pack) {
        std::fprintf(stderr, "gleaner: %s is missing or unreadable: no level files\n", kLevelPack);
        return;
    }
    std::string error;
    EM_ASM(performance.mark('gleaner levels unpacking'););
    std::optional<std::vector<levels::PackedFile>> files = levels::UnpackLevels(*pack, error);
    EM_ASM(performance.mark('gleaner levels unpacked'););
    if (!files) {
        std::fprintf(stderr, "gleaner: %s is broken, no level files: %s\n", kLevelPack, error.c_str());
        return;
    }
    for (const levels::PackedFile& file : *files) {
        const std::filesystem::path path = std::filesystem::path(kLevelFolder) / file.path;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // stdio, not a stream: streams would bring their locale machinery into the wasm.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        bool written = out && std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
        if (out && std::fclose(out) != 0) written = false;
        if (!written) std::fprintf(stderr, "gleaner: %s: cannot write %s\n", kLevelPack, path.c_str());
    }
    std::remove(kLevelPack);  // its memory is better spent on the game
}

std::optional<platform::Key> KeyOf(const std::string& key) {
    using platform::Key;
    static const std::map<std::string, Key> keys = {
        {"ArrowUp", Key::Up},         {"ArrowDown", Key::Down},         {"ArrowRight", Key::Right},
        {"ArrowLeft", Key::Left},     {"PageUp", Key::PageUp},          {"PageDown", Key::PageDown},
        {"q", Key::Q},                {"Q", Key::Q},                    {"Escape", Key::Escape},
        {"GoBack", Key::Escape},      {"BrowserBack", Key::Escape}};
    auto it = keys.find(key);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

int ButtonOf(unsigned short b) { return b == 0 ? 0 : b == 2 ? 1 : b == 1 ? 2 : -1; }

class WebGame {
public:
    /// Boots the engine once the data folder is in, then makes the drawing context and the
    /// renderer. The start-up wait counts game time from the boot, so making the context falls
    /// inside it, in the start-up scene's first frame, like the pictures that frame decodes.
    bool Start() {
        FitCanvas();
        app::FrontEndSetup setup;
        setup.dataDir = kDataDir;
        setup.assetsDir = "/assets";
        setup.width = width_;
        setup.height = height_;
        setup.language = app::LanguageName(TakeString(BrowserLanguage()));
        setup.seed = static_cast<uint32_t>(emscripten_get_now());
        setup.log = app::LogTo::Console;
        engine_ = std::make_unique<engine::Engine>(app::EngineConfigFor(setup));
        engine_->prefs().UseBackend(std::string("localStorage ") + kPrefsKey, TakeString(StoredPrefs(kPrefsKey)),
                                    [](const std::string& text) { return StorePrefs(kPrefsKey, text.c_str()) != 0; });
        engine_->dataFolder().SetWriteListener([] { SyncDataFolder(); });
        if (!engine_->Boot()) std::fprintf(stderr, "gleaner: the start-up scene could not be loaded\n");
        clock_.emplace(Seconds());
        EM_ASM(performance.mark('gleaner booted'););

        EmscriptenWebGLContextAttributes a;
        emscripten_webgl_init_context_attributes(&a);
        a.majorVersion = 2;
        a.minorVersion = 0;
        a.depth = EM_TRUE;
        // No multisampling: a phone's browser draws at up to twice the CSS pixels, where the
        // edges stay smooth enough, and four samples a pixel cost the fill of a low-end GPU.
        a.antialias = EM_FALSE;
        // The renderer uses WebGL2's core only; turning every extension on costs start-up time.
        a.enableExtensionsByDefault = EM_FALSE;
        context_ = emscripten_webgl_create_context(kCanvas, &a);
        if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
            std::fprintf(stderr, "gleaner: no WebGL2 context\n");
            return false;
        }
        std::string error;
        renderer_ = engine::GlRenderer::Create(error);
        if (!renderer_) {
            std::fprintf(stderr, "gleaner: %s\n", error.c_str());
            return false;
        }
        ListenToEvents();
        return true;
    }

    void Frame() {
        std::optional<float> dt = clock_->Frame(Seconds());
        if (!dt) return;
        FitCanvas();
        pinch_.Tick(*dt, engine_->input());
        engine_->RunFrame(*dt);
        if (engine_->ActiveScene() != scene_) {
            scene_ = engine_->ActiveScene();
            EM_ASM(performance.mark('gleaner scene ' + UTF8ToString($0)), scene_.c_str());
            std::printf("scene %s\n", scene_.c_str());
        }
        ReportLevelEnd();
        if (engine_->quitRequested) {
            Quit();
            return;
        }
        renderer_->Render(*engine_, width_, height_);
        if (!drawn_) {
            drawn_ = true;
            EM_ASM(performance.mark('gleaner first frame'); if (window.gleanerFirstFrame) window.gleanerFirstFrame(););
        } else if (!levelsUnpacked_) {
            // Only the play scene reads level files, and the start-up scene waits 1.5 s of game
            // time before the menu: their unpacking, opening the sound output (nothing sounds
            // before the menu), and decoding the menu's pictures and making their textures, run
            // in that wait, after the first frame has been shown, instead of before anything
            // shows or in the menu's first frame.
            levelsUnpacked_ = true;
            UnpackLevelFiles();
            if (auto* audio = engine_->GetService<engine::AudioService>()) audio->SetOutput(engine::OpenOpenAlAudio());
            if (auto* render = engine_->GetService<engine::RenderService>())
                renderer_->Upload(*engine_, render->PreloadPictures("Menu"));
        }
    }

    /// The screen rectangle of the object at `path` in CSS pixels from the top left, as
    /// "x y width height"; empty when there is no such object.
    std::string RectOf(const std::string& path) const {
        auto* object = engine_ ? engine_->world().FindAny(path) : nullptr;
        if (!object || !object->ActiveInHierarchy()) return "";
        auto r = engine::WorldRect(*object);
        const double s = Scale();
        char text[96];
        std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", r.x0 / s, (height_ - r.y1) / s, r.Width() / s,
                      r.Height() / s);
        return text;
    }
    /// The ads on screen, "banner on|off fullscreen FORMAT|off" and the close button's
    /// rectangle "X Y W H" in page pixels; empty before the game runs.
    std::string AdsOnScreen() const {
        auto* ads = engine_ ? engine_->GetService<engine::AdNetwork>() : nullptr;
        if (!ads) return "";
        auto shown = ads->FullScreenShown();
        auto r = engine::AdNetwork::CloseButtonRect(engine_->screenWidth, engine_->screenHeight);
        const double s = Scale();
        char text[160];
        std::snprintf(text, sizeof text, "banner %s fullscreen %s close %.1f %.1f %.1f %.1f",
                      ads->BannerShown() ? "on" : "off", shown ? engine::AdFormatName(*shown) : "off", r.x0 / s,
                      (height_ - r.y1) / s, r.Width() / s, r.Height() / s);
        return text;
    }
    /// The world position of the object at `path` as "x y z"; empty when there is none.
    std::string PositionOf(const std::string& path) const {
        auto* object = engine_ ? engine_->world().FindAny(path) : nullptr;
        if (!object) return "";
        auto p = object->Position();
        char text[96];
        std::snprintf(text, sizeof text, "%.3f %.3f %.3f", p.x, p.y, p.z);
        return text;
    }
    /// The size on screen, "w h" in page pixels, of the meshes of the object at `path` as the
    /// engine projects them; empty when none shows.
    std::string MeshSizeOf(const std::string& path) const {
        auto* object = engine_ ? engine_->world().FindAny(path) : nullptr;
        return object ? MeshSize(*object) : "";
    }
    /// Of the active children of `parent` whose names begin with `prefix`, the one nearest ahead
    /// of the object at `from` (not yet passed along +z): "w h NAME", its size on screen in page
    /// pixels; empty when there is none.
    std::string NearestAheadSize(const std::string& parent, const std::string& prefix, const std::string& from) const {
        auto* root = engine_ ? engine_->world().FindAny(parent) : nullptr;
        auto* origin = engine_ ? engine_->world().FindAny(from) : nullptr;
        if (!root || !origin) return "";
        const platform::Vec3 at = origin->Position();
        platform::GameObject* nearest = nullptr;
        float best = 0;
        for (auto* child : root->Children()) {
            if (!child->ActiveInHierarchy() || !child->Name().starts_with(prefix)) continue;
            const platform::Vec3 d = child->Position() - at;
            if (d.z < 0) continue;
            if (!nearest || d.Length() < best) nearest = child, best = d.Length();
        }
        if (!nearest) return "";
        std::string size = MeshSize(*nearest);
        return size.empty() ? "" : size + " " + nearest->Name();
    }
    /// "effects N alive M": the particle effects on objects whose names begin with `prefix`.
    std::string ParticlesOf(const std::string& prefix) const {
        if (!engine_) return "";
        auto count = engine::CountParticles(engine_->world(), prefix);
        return "effects " + std::to_string(count.effects) + " alive " + std::to_string(count.alive);
    }
    /// How many clips whose paths begin with `prefix` the sound service has started.
    int SoundsStarted(const std::string& prefix) const {
        auto* audio = engine_ ? engine_->GetService<engine::AudioService>() : nullptr;
        return audio ? audio->PlayCountStartingWith(prefix) : 0;
    }
    /// Keeps the last run's replay in the data folder and hands it to the browser as a download.
    void ExportReplay() {
        if (!engine_) return;
        auto file = engine::ExportLastRecording(*engine_);
        auto bytes = file ? engine::ReadWholeFile(*file) : std::nullopt;
        if (bytes) DownloadFile(file->filename().c_str(), bytes->data(), static_cast<int>(bytes->size()));
    }

private:
    // One console line when a level ends, for players' bug reports and the browser test.
    void ReportLevelEnd() {
        const platform::StaticInfo* over = engine::Registry::Instance().FindStatic("PlayScript", "GameOverType");
        platform::Value v = over ? over->get() : platform::Value{};
        const int* type = std::get_if<int>(&v);
        const int now = type ? *type : 0;
        if (now == gameOver_) return;
        gameOver_ = now;
        if (now == 2) std::printf("level won\n");
        else if (now == 10) std::printf("level lost\n");
    }

    // At most two drawing pixels a CSS pixel: a 3x phone would fill 2.25 times the pixels for a
    // picture that looks the same at arm's length.
    static constexpr double kMaxPixelRatio = 2.0;
    std::string MeshSize(const platform::GameObject& object) const {
        auto r = engine::MeshScreenBounds(object);
        if (!r) return "";
        const double s = Scale();
        char text[64];
        std::snprintf(text, sizeof text, "%.1f %.1f", r->Width() / s, r->Height() / s);
        return text;
    }
    double Scale() const { return std::min(kMaxPixelRatio, emscripten_get_device_pixel_ratio()); }

    // The drawing buffer follows the canvas's CSS size times the (capped) device pixel ratio.
    void FitCanvas() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const int w = std::max(1, static_cast<int>(std::lround(cssW * Scale())));
        const int h = std::max(1, static_cast<int>(std::lround(cssH * Scale())));
        if (w == width_ && h == height_) return;
        width_ = w;
        height_ = h;
        emscripten_set_canvas_element_size(kCanvas, w, h);
        if (engine_) {
            engine_->screenWidth = w;
            engine_->screenHeight = h;
        }
    }

    // CSS pixels from the canvas's top left to engine pixels from the bottom left.
    platform::Vec3 ToScreen(double x, double y) const {
        const double s = Scale();
        return {static_cast<float>(x * s), static_cast<float>(height_ - y * s), 0};
    }

    void ListenToEvents() {
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebGame::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebGame::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebGame::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebGame::OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebGame::OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::OnMouse);
        emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, &WebGame::OnWheel);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::OnKey);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebGame::OnVisibility);
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto& game = *static_cast<WebGame*>(self);
        for (int i = 0; i < e->numTouches; ++i) {
            const auto& t = e->touches[i];
            if (!t.isChanged) continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) game.fingers_.erase(t.identifier);
            else game.fingers_[t.identifier] = game.ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        }
        std::vector<platform::Vec3> points;
        for (auto& [id, p] : game.fingers_) points.push_back(p);
        game.engine_->input().SetTouches(points);
        return EM_TRUE;  // no scrolling, zooming or synthetic mouse events
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto& game = *static_cast<WebGame*>(self);
        auto& input = game.engine_->input();
        double left = 0, top = 0;
        CanvasOrigin(&left, &top);
        const platform::Vec3 p = game.ToScreen(static_cast<double>(e->clientX) - left, static_cast<double>(e->clientY) - top);
        const int b = ButtonOf(e->button);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) input.PointerMove(p.x, p.y);
        else if (b >= 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN) input.PointerDown(b, p.x, p.y);
        else if (b >= 0 && type == EMSCRIPTEN_EVENT_MOUSEUP) input.PointerUp(b, p.x, p.y);
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    }

    // Ctrl + wheel (and a trackpad's pinch, which browsers send as one) pinches with two
    // stand-in fingers around the pointer; a plain wheel is left to the page.
    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
        if (!e->mouse.ctrlKey || e->deltaY == 0) return EM_FALSE;
        auto& game = *static_cast<WebGame*>(self);
        double left = 0, top = 0;
        CanvasOrigin(&left, &top);
        const platform::Vec3 p =
            game.ToScreen(static_cast<double>(e->mouse.clientX) - left, static_cast<double>(e->mouse.clientY) - top);
        // Wheel down (positive) closes the fingers, as the desktop's wheel toward the player does.
        game.pinch_.Wheel(e->deltaY < 0 ? 1.0f : -1.0f, p);
        return EM_TRUE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        auto& game = *static_cast<WebGame*>(self);
        auto key = KeyOf(e->key);
        if (!key) return EM_FALSE;  // the browser's own keys keep working
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat) game.engine_->input().KeyDown(*key);
        else if (type == EMSCRIPTEN_EVENT_KEYUP) game.engine_->input().KeyUp(*key);
        return EM_TRUE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto& game = *static_cast<WebGame*>(self);
        const bool hidden = e->hidden != 0;
        if (hidden == game.engine_->background) return EM_TRUE;
        game.engine_->SetBackground(hidden);  // going to the background saves the preferences
        game.clock_->SetHidden(hidden, Seconds());
        std::printf("%s\n", hidden ? "background" : "foreground");
        return EM_TRUE;
    }

    void Quit() {
        emscripten_cancel_main_loop();
        std::printf("quit\n");
        engine_->prefs().SaveIfChanged();
        engine_.reset();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ShowQuitScreen();
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::unique_ptr<engine::Engine> engine_;
    std::map<long, platform::Vec3> fingers_;  // ordered by id: the first finger stays first
    engine::PinchStandIn pinch_;
    int width_ = 0, height_ = 0;
    std::optional<app::FrameClock> clock_;  // from the first frame on
    std::string scene_;
    bool drawn_ = false;
    bool levelsUnpacked_ = false;
    int gameOver_ = 0;
};

WebGame* gGame = nullptr;
std::string gAnswer;

void RunFrame() { gGame->Frame(); }

}  // namespace

extern "C" {

/// Called once the data folder has been read back from IndexedDB: starts the game.
EMSCRIPTEN_KEEPALIVE void gleaner_start() {
    static WebGame game;
    gGame = &game;
    if (!game.Start()) return;
    emscripten_set_main_loop(&RunFrame, 0, false);
}

/// For the browser test: the screen rectangle of an object by path ("x y w h", CSS pixels).
EMSCRIPTEN_KEEPALIVE const char* gleaner_rect(const char* path) {
    gAnswer = gGame ? gGame->RectOf(path) : "";
    return gAnswer.c_str();
}

/// For the browser test: the ads on screen and where the close button is.
EMSCRIPTEN_KEEPALIVE const char* gleaner_ads() {
    gAnswer = gGame ? gGame->AdsOnScreen() : "";
    return gAnswer.c_str();
}

/// Downloads the last run's replay as a file, for a bug report (the page's "Save last replay").
EMSCRIPTEN_KEEPALIVE void gleaner_export_replay() {
    if (gGame) gGame->ExportReplay();
}

/// Plays the replay file at `path` (in the page's memory file system) without drawing, and
/// answers as `gleaner --replay` prints: the outcome line and whether the track agreed. Only on
/// a page opened with "?replay", where no game runs: both would share the game's state.
EMSCRIPTEN_KEEPALIVE const char* gleaner_play_replay(const char* path) {
    if (gGame) {
        gAnswer = "replay refused: a game runs on this page; open it with ?replay";
        return gAnswer.c_str();
    }
    static bool unpacked = false;
    if (!unpacked) UnpackLevelFiles();
    unpacked = true;
    // A fresh data folder each time, as `gleaner --replay` has: nothing one replay stored (a best
    // run, records) changes the next.
    static int played = 0;
    std::error_code ec;
    const std::filesystem::path data = "/tmp/replay-data-" + std::to_string(++played);
    std::filesystem::create_directories(data, ec);
    app::ReplayOptions options;
    options.file = path;
    options.dataDir = data;
    options.assetsDir = "/assets";
    const app::ReplayReport report = app::PlayReplay(options);
    gAnswer = std::to_string(report.code) + "\n" + report.text;
    return gAnswer.c_str();
}

/// For the browser test: the size on screen of an object's meshes by path ("w h", CSS pixels).
EMSCRIPTEN_KEEPALIVE const char* gleaner_mesh_size(const char* path) {
    gAnswer = gGame ? gGame->MeshSizeOf(path) : "";
    return gAnswer.c_str();
}

/// For the browser test: the size on screen of the nearest child of `parent` whose name begins
/// with `prefix`, ahead of `from` ("w h NAME", CSS pixels).
EMSCRIPTEN_KEEPALIVE const char* gleaner_nearest_size(const char* parent, const char* prefix, const char* from) {
    gAnswer = gGame ? gGame->NearestAheadSize(parent, prefix, from) : "";
    return gAnswer.c_str();
}

/// For the browser test: the live particles of effects on objects whose names begin with `prefix`.
EMSCRIPTEN_KEEPALIVE const char* gleaner_particles(const char* prefix) {
    gAnswer = gGame ? gGame->ParticlesOf(prefix) : "";
    return gAnswer.c_str();
}

/// For the browser test: clips started whose paths begin with `prefix`.
EMSCRIPTEN_KEEPALIVE int gleaner_sounds(const char* prefix) { return gGame ? gGame->SoundsStarted(prefix) : 0; }

/// For the browser test: the world position of an object by path ("x y z").
EMSCRIPTEN_KEEPALIVE const char* gleaner_position(const char* path) {
    gAnswer = gGame ? gGame->PositionOf(path) : "";
    return gAnswer.c_str();
}
}

int main() {
    EM_ASM(performance.mark('gleaner main'););
    // The data folder lives in IndexedDB; it is read back before the game starts.
    EM_ASM({
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, function(err) {
            if (err) console.error('data folder not read: ' + err);
            // "?replay": no game, only replays played back on request (gleanerPlayReplay).
            if (new URLSearchParams(location.search).has('replay')) {
                console.log('replay page ready');
                return;
            }
            _gleaner_start();
        });
    });
    return 0;
}
