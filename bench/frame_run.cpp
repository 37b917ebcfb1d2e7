// The cost of a real frame: the bot plays a level through the real menus and play scene, as the
// headless autoplay does, and every frame of play is timed in CPU time of this thread: the
// engine and game (RunFrame), building the draw list, and drawing it offscreen (SDL's offscreen
// driver on Mesa's software GL; the list is built again inside, so the draws alone are the
// difference). One line per level; printed, never asserted.
//
// usage: frame_run [--level D-L]... [--width W --height H] [--no-draw] [--shot FRAME PREFIX] [--indices]
//   default levels 2-120 and 0-1; --shot keeps frame FRAME of each level as PREFIX-D-L.png;
//   --indices also prints the mesh indices drawn a frame by mesh, detail and material.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <stb_image_write.h>

#include "app/headless/AutoplayRun.h"
#include "engine/app/Engine.h"
#include "engine/files/DataFolder.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/render/RenderService.h"

namespace {

// CPU time rather than wall time, so the spans in which this thread sleeps or is preempted don't
// count, and neither does work done on other threads. One reading means nothing by itself: callers
// subtract two readings taken on the same thread.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Samples go in as seconds and are kept as microseconds, the unit Line prints.
struct Series {
    std::vector<double> us;
    void Add(double seconds) { us.push_back(seconds * 1e6); }
    // Sorts the samples in place, so their frame order is lost after the first call. The text
    // starts with a space so that several series can be joined, and an empty series gives an empty
    // string, which drops its fields from the output line.
    std::string Line(const char* name) {
        if (us.empty()) return "";
        std::sort(us.begin(), us.end());
        double sum = 0;
        for (double u : us) sum += u;
        // The sample at position q * size, rounded down and held to the last index. With 150
        // samples, 0.99 gives 148.5, so index 148, the second largest; with 50 it gives index 49,
        // the largest.
        auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * static_cast<double>(us.size())))]; };
        char buf[200];
        std::snprintf(buf, sizeof buf, " %s_mean_us=%.1f %s_p50_us=%.1f %s_p99_us=%.1f %s_max_us=%.1f", name,
                      sum / static_cast<double>(us.size()), name, at(0.5), name, at(0.99), name, us.back());
        return buf;
    }
};

struct Level {
    int difficulty = 2, number = 120;
};

// Indexed by Level::difficulty, which the parsing in main keeps within 0..2.
const char* const kDifficulty[] = {"easy", "medium", "hard"};

int Usage(const std::string& why) {
    std::fprintf(stderr, "frame_run: %s\nusage: frame_run [--level D-L]... [--width W --height H] [--no-draw] [--shot FRAME PREFIX] [--indices]\n",
                 why.c_str());
    return 2;
}

// Mesh indices a frame by mesh, detail and material, over the frames of a run.
class IndexCount {
public:
    // Call once per drawn frame: frames_ goes up even when the list is empty, so the averages in
    // Print cover every frame and not just those in which a mesh appeared.
    void Add(const engine::DrawList& list) {
        ++frames_;
        for (auto* batches : {&list.opaque, &list.transparent})
            for (const engine::MeshBatch& b : *batches) {
                const engine::MeshData& mesh = Mesh(b.kind, b.detail);
                // A part below zero or past the mesh's parts stands for the whole mesh. The size
                // is cast to int so that a negative part is compared as a signed number.
                const bool whole = b.part < 0 || b.part >= static_cast<int>(mesh.parts.size());
                const std::size_t count = whole ? mesh.indices.size() : mesh.parts[b.part].count;
                Row& row = rows_[{static_cast<int>(b.kind), b.detail, b.materialPath}];
                // Each model matrix draws the same indices again: 36 indices with 10 models add
                // 360.
                row.indices += static_cast<double>(count * b.models.size());
                row.instances += static_cast<double>(b.models.size());
            }
    }
    void Print(const std::string& level) const {
        // Indexed by the numeric value of MeshKind, so the names must keep the enum's order, and a
        // new kind needs a name here or the lookup runs past the end.
        static const char* const kKinds[] = {"box", "sphere", "cylinder", "capsule", "cone", "torus", "gem", "quad"};
        for (const auto& [key, row] : rows_) {
            const auto& [kind, detail, material] = key;
            std::printf("frame_run indices level=%s mesh=%s detail=%d material=%s instances_per_frame=%.1f indices_per_frame=%.0f\n",
                        level.c_str(), kKinds[kind], detail, material.empty() ? "-" : material.c_str(),
                        row.instances / frames_, row.indices / frames_);
        }
    }

private:
    struct Row {
        double instances = 0, indices = 0;
    };
    // Builds each kind and detail once and keeps it, since only the index counts are needed frame
    // after frame. The reference stays good while other meshes are added, because a std::map
    // doesn't move its elements.
    const engine::MeshData& Mesh(engine::MeshKind kind, int detail) {
        auto key = std::make_pair(static_cast<int>(kind), detail);
        auto it = meshes_.find(key);
        if (it == meshes_.end()) it = meshes_.emplace(key, engine::BuildMesh(kind, detail)).first;
        return it->second;
    }
    std::map<std::pair<int, int>, engine::MeshData> meshes_;
    std::map<std::tuple<int, int, std::string>, Row> rows_;
    double frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Level> levels;
    int width = 540, height = 960;
    bool draw = true;
    // Frames are counted from 1, so 0 means no shot.
    int shotFrame = 0;
    std::string shotPrefix;
    bool indices = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, or gives null at the end of the line.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--level") {
            const char* v = next();
            Level l;
            if (!v || std::sscanf(v, "%d-%d", &l.difficulty, &l.number) != 2 || l.difficulty < 0 || l.difficulty > 2 ||
                l.number < 1 || l.number > 120)
                return Usage("bad --level (D-L, D 0..2, L 1..120)");
            levels.push_back(l);
        } else if (a == "--width" || a == "--height") {
            const char* v = next();
            // Text that isn't a number becomes 0, which the lower limit then refuses.
            int n = v ? std::atoi(v) : 0;
            if (n < 16 || n > 8192) return Usage("bad " + a);
            (a == "--width" ? width : height) = n;
        } else if (a == "--shot") {
            const char* f = next();
            const char* prefix = next();
            if (!f || !prefix || (shotFrame = std::atoi(f)) < 1) return Usage("bad --shot (FRAME PREFIX)");
            shotPrefix = prefix;
        } else if (a == "--no-draw") {
            draw = false;
        } else if (a == "--indices") {
            indices = true;
        } else {
            return Usage("unknown argument " + a);
        }
    }
    if (levels.empty()) levels = {{2, 120}, {0, 1}};

    // Declared before the target so that it is destroyed after it, while the GL context still
    // exists.
    std::unique_ptr<engine::GlWindow> window;
    std::unique_ptr<engine::OffscreenTarget> target;
    if (draw) {
        window = std::make_unique<engine::GlWindow>();
        std::string error;
        if (!window->Open(width, height, true, false, error) ||
            !(target = engine::OffscreenTarget::Create(width, height, error))) {
            std::fprintf(stderr, "frame_run: no offscreen GL (%s); timing without drawing\n", error.c_str());
            // A null window is what tells the frame callback not to draw, whether by --no-draw or
            // by this failure.
            window.reset();
        }
    }

    for (const Level& level : levels) {
        // A new folder for each level, so nothing saved while playing one carries over to the
        // next.
        engine::ScratchFolder data("gleaner-frame-run");
        Series frame, list, render;
        IndexCount counted;
        long long vertices = 0, draws = 0, drawnFrames = 0;
        app::AutoplayOptions o;
        o.difficulty = level.difficulty;
        o.first = o.last = level.number;
        o.dataDir = data.Path();
        // Runs inside RunAutoplay below and captures this iteration's locals by reference, so it
        // must not be called after the iteration ends.
        o.onPlayFrame = [&](engine::Engine& e, double seconds) {
            frame.Add(seconds);
            // Without a window only the engine series fills; the index counts and the shot are
            // skipped as well.
            if (!window) return;
            auto* service = e.GetService<engine::RenderService>();
            double start = ThreadSeconds();
            engine::DrawList built = engine::CollectDrawList(*service, engine::MainCameraView(width, height));
            list.Add(ThreadSeconds() - start);
            if (indices) counted.Add(built);
            auto& renderer = window->Renderer();
            target->Bind();
            start = ThreadSeconds();
            renderer.Render(e, width, height);
            render.Add(ThreadSeconds() - start);
            // After the second reading, so the wait for GL to finish isn't part of the render
            // time.
            renderer.Finish();
            // drawnFrames goes up only at the end of the callback, so this frame's number is one
            // more: --shot 1 keeps the first.
            if (drawnFrames + 1 == shotFrame) {
                // Where the frame's instances go, for reading beside the picture.
                for (auto* batches : {&built.opaque, &built.transparent})
                    for (auto& b : *batches)
                        std::fprintf(stderr, "frame_run batch mesh=%d part=%d detail=%d material=%s instances=%zu\n",
                                     static_cast<int>(b.kind), b.part, b.detail, b.materialPath.c_str(),
                                     b.models.size());
                std::string file = shotPrefix + "-" + std::to_string(level.difficulty) + "-" + std::to_string(level.number) + ".png";
                stbi_flip_vertically_on_write(1);  // GL's rows run from the bottom up
                stbi_write_png(file.c_str(), width, height, 4, target->Read().data(), width * 4);
            }
            vertices += renderer.Vertices();
            draws += renderer.DrawCalls();
            ++drawnFrames;
        };
        // The autoplay run prints its own lines; they go to stderr so that stdout has ours alone.
        std::fflush(stdout);
        // Keeps the real stdout while descriptor 1 points at stderr. The flush before it sends
        // text already buffered to the right place.
        int saved = dup(1);
        dup2(2, 1);
        app::RunAutoplay(o);
        // Must come before descriptor 1 is restored, or the autoplay's buffered lines would land
        // in stdout.
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
        std::printf("frame_run level=%s-%d frames=%zu%s%s%s", kDifficulty[level.difficulty], level.number,
                    frame.us.size(), frame.Line("engine").c_str(), list.Line("drawlist").c_str(),
                    render.Line("render").c_str());
        // Guards the divisions, and leaves these fields out when nothing was drawn.
        if (drawnFrames)
            std::printf(" draws_per_frame=%.1f vertices_per_frame=%.0f size=%dx%d", static_cast<double>(draws) / drawnFrames,
                        static_cast<double>(vertices) / drawnFrames, width, height);
        std::printf("\n");
        if (indices) counted.Print(std::string(kDifficulty[level.difficulty]) + "-" + std::to_string(level.number));
        std::fflush(stdout);
    }
    return 0;
}
