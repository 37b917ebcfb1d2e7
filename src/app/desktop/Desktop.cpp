/*
 * Plays the game live in an SDL window, shows a recorded run at its own pace, or runs up to a
 * given moment and writes the picture as a PNG. The window comes first in each of the three,
 * because the engine is configured with a pixel size and drawing needs the window's GL renderer;
 * then a scene is booted or a playback started, and the frame loop follows. Only live play sends
 * SDL events through EventPump into the engine's input and takes frame times from a FrameClock. A
 * replay takes both from its recording, and a screenshot counts frames instead of real time. Exit
 * status 2 means an unusable replay or size, 1 a window, scene or file that failed.
 */
#include "app/desktop/Desktop.h"

#include <SDL.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/FrontEnd.h"
#include "app/headless/AutoplayBot.h"
#include "app/headless/AutoplayRun.h"
#include "app/headless/ReplayRun.h"
#include "engine/app/Engine.h"
#include "engine/core/Registry.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SdlAudio.h"
#include "engine/files/DataFolder.h"
#include "engine/input/PinchStandIn.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "menus/MenuScript.h"

namespace app {
namespace {

// The first source that is set wins, and a variable set to nothing counts as unset. With no folder
// given, no XDG_DATA_HOME and HOME=/home/me, the result is /home/me/.local/share/gleaner.
std::filesystem::path GameDataFolder(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gleaner";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gleaner";
    return std::filesystem::current_path() / "gleaner-data";
}

// The locale the desktop session runs in, as the C library reads it.
std::string SessionLocale() {
    // The order is the C library's own precedence: LC_ALL overrides LC_MESSAGES, which overrides
    // LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

using Window = engine::GlWindow;

// Ticks divided by ticks per second. The counter's zero point is arbitrary, so only differences
// between two calls mean anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Keys outside this list give no value, and Handle then drops the event.
std::optional<platform::Key> KeyOf(SDL_Keycode k) {
    using platform::Key;
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_LEFT: return Key::Left;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_q: return Key::Q;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        default: return std::nullopt;
    }
}

// SDL numbers left, middle and right 1, 2, 3, while the engine gets left 0, right 1, middle 2.
// Other buttons give -1, which Handle ignores.
int ButtonOf(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

// Hands SDL's events to the engine: input, resizing, and going to and from the background.
class EventPump {
public:
    // Keeps references only: the window and the engine must outlive the pump.
    EventPump(Window& window, engine::Engine& engine) : window_(window), engine_(engine) {}

    /// Handles every waiting event; false when the window was closed.
    bool Poll(bool wait) {
        SDL_Event e;
        // With `wait` this blocks for up to 100 ms, so a hidden game does not spin the processor.
        // The rest of the queue is then drained without waiting; a timeout with no event still
        // returns true.
        bool any = wait ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
        while (any) {
            if (!Handle(e)) return false;
            any = SDL_PollEvent(&e) != 0;
        }
        return true;
    }
    // Narrower than being in the background: losing the focus alone sends the engine to the
    // background but leaves this false, so frames go on.
    bool Minimised() const { return minimised_; }
    /// Moves the mouse's stand-in fingers for the coming frame.
    void Tick(float dt) { pinch_.Tick(dt, engine_.input()); }

private:
    bool Handle(const SDL_Event& e) {
        auto& input = engine_.input();
        const float scale = window_.PixelScale();
        // SDL gives window units from the top left; the engine takes drawable pixels from the
        // bottom left. With scale 2 and a screen height of 1920, the event (100, 300) becomes
        // (200, 1320).
        auto px = [&](int x, int y, float& ox, float& oy) {
            ox = static_cast<float>(x) * scale;
            oy = static_cast<float>(engine_.screenHeight) - static_cast<float>(y) * scale;
        };
        float x = 0, y = 0;
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also reports touches as mouse events under this id. The finger events below
                // already deliver them, so passing these on would count one touch twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = ButtonOf(e.button.button);
                if (b < 0) break;
                px(e.button.x, e.button.y, x, y);
                if (e.type == SDL_MOUSEBUTTONDOWN) input.PointerDown(b, x, y);
                else input.PointerUp(b, x, y);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                px(e.motion.x, e.motion.y, x, y);
                input.PointerMove(x, y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions arrive as fractions of the window from the top left: (0.5,
                // 0.25) on 1080x1920 becomes (540, 1440). Down and motion both just overwrite the
                // finger's entry; a lift removes it.
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                else
                    fingers_[e.tfinger.fingerId] = {e.tfinger.x * static_cast<float>(engine_.screenWidth),
                                                   (1 - e.tfinger.y) * static_cast<float>(engine_.screenHeight), 0};
                std::vector<platform::Vec3> points;
                for (auto& [id, p] : fingers_) points.push_back(p);
                // The engine gets the whole set of fingers still down, not the change, so the last
                // lift sends an empty list.
                input.SetTouches(points);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Ctrl + wheel pinches with two stand-in fingers around the pointer.
                if (!(SDL_GetModState() & KMOD_CTRL) || e.wheel.y == 0) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                px(mx, my, x, y);
                pinch_.Wheel(static_cast<float>(e.wheel.y), {x, y, 0});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key makes SDL repeat its key-down event; only the real press and release
                // may reach the game.
                if (e.key.repeat) break;
                // F12 keeps the last run's replay for a bug report; the game never sees the key.
                if (e.key.keysym.sym == SDLK_F12) {
                    if (e.type == SDL_KEYDOWN) engine::ExportLastRecording(engine_);
                    break;
                }
                if (auto k = KeyOf(e.key.keysym.sym)) {
                    if (e.type == SDL_KEYDOWN) input.KeyDown(*k);
                    else input.KeyUp(*k);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; engine_.SetBackground(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine_.SetBackground(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    // Showing the window again only restarts the frame clock. The engine leaves
                    // the background when the focus comes back.
                    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: minimised_ = false; engine_.SetBackground(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Writes straight into the engine's size, which the pointer and finger
                        // conversions above and the next drawn frame read.
                        window_.DrawableSize(engine_.screenWidth, engine_.screenHeight);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
        return true;
    }

    Window& window_;
    engine::Engine& engine_;
    std::map<SDL_FingerID, platform::Vec3> fingers_;  // ordered by id: the first finger stays first
    engine::PinchStandIn pinch_;
    bool minimised_ = false;
};

// Expects w * h * 4 bytes of RGBA with no padding between rows.
bool WritePng(const std::string& file, int w, int h, const std::vector<uint8_t>& rgba) {
    stbi_flip_vertically_on_write(1);  // GL's rows run from the bottom up
    return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace

int RunDesktop(const DesktopOptions& o) {
    Window window;
    std::string error;
    if (!window.Open(o.width, o.height, false, true, error)) {
        std::fprintf(stderr, "gleaner: cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    int w = 0, h = 0;
    // The drawable can be larger than the size asked for: at pixel scale 2 a 540x960 window has
    // 1080x1920 pixels, and the engine lays out in pixels.
    window.DrawableSize(w, h);
    std::string notice;
    std::error_code ec;
    FrontEndSetup setup;
    setup.dataDir = engine::WritableDataFolder(GameDataFolder(o.dataDir), std::filesystem::temp_directory_path(ec), notice);
    if (!notice.empty()) std::fprintf(stderr, "gleaner: %s\n", notice.c_str());  // once, before the window opens
    setup.width = w;
    setup.height = h;
    setup.language = LanguageName(SessionLocale());
    // The tick count starts with SDL and is often alike from run to run, so the process id is
    // mixed in. The product is formed before the XOR, in 64 bits, and the low 32 bits are kept.
    setup.seed = static_cast<uint32_t>(SDL_GetTicks64() ^ static_cast<uint64_t>(::getpid()) * 2654435761u);
    setup.log = LogTo::Stderr;
    engine::Engine engine(EngineConfigFor(setup));
    // The output is attached before booting, so it is in place when the first scene starts.
    if (auto* audio = engine.GetService<engine::AudioService>()) audio->SetOutput(engine::OpenSdlAudio());
    if (!engine.Boot(o.scene.empty() ? engine::Engine::kStartScene : o.scene))
        std::fprintf(stderr, "gleaner: the scene could not be loaded; the window stays empty\n");
    EventPump events(window, engine);
    // Created after booting, so the loading time does not land in the first frame.
    FrameClock clock(Seconds());
    while (!engine.quitRequested) {
        if (!events.Poll(clock.Hidden())) break;
        // The hidden state must be updated between polling and timing. A window minimised at 10 s
        // and shown again at 70 s then continues with a frame near zero, not one of 60 s.
        clock.SetHidden(events.Minimised(), Seconds());
        std::optional<float> dt = clock.Frame(Seconds());
        // Hidden: nothing is run or drawn, and the next Poll waits for events.
        if (!dt) continue;
        events.Tick(*dt);
        engine.RunFrame(*dt);
        if (engine.quitRequested) break;
        window.Renderer().Render(engine, engine.screenWidth, engine.screenHeight);
        window.Present();
    }
    return 0;
}

int RunDesktopReplay(const DesktopOptions& o, const std::string& file) {
    std::string error;
    // Loaded before a window exists, so a refused file never flashes one up.
    auto replay = LoadPlayableReplay(file, error);
    if (!replay) {
        std::fprintf(stderr, "gleaner: %s\n", error.c_str());
        return 2;
    }
    Window window;
    // The run is drawn at the size it was played on, so that every drag means what it meant.
    if (!window.Open(replay->screenWidth, replay->screenHeight, false, true, error)) {
        std::fprintf(stderr, "gleaner: cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    // Declared before the engine and so destroyed after it: the folder object lasts as long as the
    // engine may use its path.
    engine::ScratchFolder scratch("gleaner-replay");  // a replay never touches the player's records
    FrontEndSetup setup;
    setup.dataDir = o.dataDir.empty() ? scratch.Path() : std::filesystem::path(o.dataDir);
    setup.width = replay->screenWidth;
    setup.height = replay->screenHeight;
    setup.log = LogTo::Stderr;
    engine::Engine engine(EngineConfigFor(setup));
    if (auto* audio = engine.GetService<engine::AudioService>()) audio->SetOutput(engine::OpenSdlAudio());
    if (!StartPlayback(engine, *replay)) return 1;
    std::size_t next = 0;
    bool told = false;
    // Frame lengths add up on an absolute schedule, so small delays do not accumulate. Frames of
    // 16 and 20 ms are due 16 and 36 ms after the start; a late frame shortens or skips the
    // following waits until the schedule is met again.
    double due = Seconds();
    for (;;) {
        SDL_Event event;
        // Events are drained to keep the window responsive, but none reach the engine: live input
        // would make the run differ from its recording.
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) return 0;
        if (next < replay->frames.size()) {
            const engine::ReplayFrame& f = replay->frames[next++];
            due += f.seconds;
            PlayFrame(engine, f);
        } else {
            // Past the recording the game goes on at 1/60 s, so the level's end can still appear
            // and the window stays alive.
            due += 1.0 / 60.0;
            engine.RunFrame(1.0f / 60.0f);
            if (!told && LevelEndShown()) {
                // The recording counts levels from 0, the printed line from 1.
                std::printf("%s\n", OutcomeLine(replay->difficulty, replay->level + 1, ReadLevelResult()).c_str());
                // The loop runs on until the window closes; without the flush, a piped outcome
                // line could sit in the buffer until then.
                std::fflush(stdout);
                told = true;
            }
        }
        window.Renderer().Render(engine, engine.screenWidth, engine.screenHeight);
        window.Present();
        // The cast drops the fraction of a millisecond, so 6.7 ms waits 6. The next wait is
        // measured from `due` again, so nothing is lost.
        if (double wait = due - Seconds(); wait > 0) SDL_Delay(static_cast<uint32_t>(wait * 1000));
    }
}

int RunScreenshot(const DesktopOptions& given) {
    // A copy, because a replay's screen size replaces the given one.
    DesktopOptions o = given;
    std::optional<engine::Replay> replay;
    if (!o.replay.empty()) {
        std::string why;
        if (!(replay = LoadPlayableReplay(o.replay, why))) {
            std::fprintf(stderr, "gleaner: %s\n", why.c_str());
            return 2;
        }
        // The run is drawn on the screen it was played on.
        o.width = replay->screenWidth;
        o.height = replay->screenHeight;
    }
    // Checked here as well as in the flag parsing, since the size may have come from the replay.
    if (o.width <= 0 || o.height <= 0 || o.width > 8192 || o.height > 8192) {
        std::fprintf(stderr, "gleaner: --screen %d %d is not a usable size\n", o.width, o.height);
        return 2;
    }
    Window window;
    std::string error;
    if (!window.Open(o.width, o.height, o.offscreen, !o.offscreen, error)) {
        std::fprintf(stderr, "gleaner: cannot draw %s: %s\n", o.offscreen ? "offscreen" : "in a window", error.c_str());
        return 1;
    }
    // The picture is drawn into a target of exactly the requested size, independent of the
    // window's drawable. Creating it needs the open window's GL context.
    auto target = engine::OffscreenTarget::Create(o.width, o.height, error);
    if (!target) {
        std::fprintf(stderr, "gleaner: %s\n", error.c_str());
        return 1;
    }
    engine::ScratchFolder scratch("gleaner-shot");  // a screenshot never touches the player's records
    FrontEndSetup setup;  // English and the default seed: the same picture every time
    setup.dataDir = o.dataDir.empty() ? scratch.Path() : std::filesystem::path(o.dataDir);
    setup.width = o.width;
    setup.height = o.height;
    setup.log = LogTo::Transcript;
    engine::Engine engine(EngineConfigFor(setup));
    // A replay takes precedence over the bot, and also over `scene`, since StartPlayback is then
    // called instead of Boot.
    const bool play = o.playDifficulty >= 0 && !replay;
    const std::string scene = play ? "MainGameD" : o.scene.empty() ? engine::Engine::kStartScene : o.scene;
    if (replay ? !StartPlayback(engine, *replay) : !engine.Boot(scene)) {
        std::fprintf(stderr, "gleaner: no screenshot: the scene could not be loaded\n");
        return 1;
    }
    if (play) {
        // Booting restores the shared selection; the play scene reads it on its first frame.
        MenuScript::SelDiff = o.playDifficulty;
        // Level numbers 1 to 120 become the selection's 0 to 119.
        MenuScript::SelLevel = o.playLevel - 1;
    }
    AutoplayBot bot(o.human ? BotSkill::Human() : BotSkill{});
    // Rounded to the nearest frame: 2.5 s gives 150 and 0.01 s gives 1. Zero or less runs no
    // frame, and the scene is drawn as booted.
    const int frames = static_cast<int>(std::lround(std::max(0.0f, o.at) * 60.0f));
    for (int i = 0; i < frames && !engine.quitRequested; ++i) {
        // A recorded run's own frames first, then 1/60 s ones.
        if (replay && static_cast<std::size_t>(i) < replay->frames.size()) {
            // Recorded frames count one each, whatever their length. With 300 of them and `at` 6
            // s, the 360 frames are those 300 and then 60 of 1/60 s.
            PlayFrame(engine, replay->frames[static_cast<std::size_t>(i)]);
        } else {
            // The bot sets the pointer for the coming frame, so it has to act before RunFrame.
            if (play) bot.BeforeFrame(engine, 1.0f / 60.0f);
            engine.RunFrame(1.0f / 60.0f);
        }
        if (!o.offscreen) {
            // Keep the window alive and showing while the game runs up to the moment.
            SDL_PumpEvents();
            target->Bind();
            window.Renderer().Render(engine, o.width, o.height);
            int w = 0, h = 0;
            window.DrawableSize(w, h);
            target->Show(w, h);
            window.Present();
        }
    }
    // Offscreen, this is the only drawing done. In a window, the loop has since shown its picture
    // there, so the target is bound again before the final one.
    target->Bind();
    window.Renderer().Render(engine, o.width, o.height);
    if (!WritePng(o.screenshot, o.width, o.height, target->Read())) {
        std::fprintf(stderr, "gleaner: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }
    std::printf("screenshot %s: %dx%d at %.2f s, %d draw calls\n", o.screenshot.c_str(), o.width, o.height,
                static_cast<double>(frames) / 60.0, window.Renderer().DrawCalls());
    return 0;
}

}  // namespace app
