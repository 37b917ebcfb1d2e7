/*
 * Draws a frame in layers: opaque meshes, transparent meshes, sprites and particles, 3D texts,
 * then the interface. One shader program draws instanced meshes; the other draws coloured quads,
 * which gather in batch_ until Flush sends them as one draw. Meshes, textures and the font are
 * built at first use and kept until the renderer is destroyed. The passes build on GL state left
 * by the ones before, so their order matters. An offscreen target can take the place of the
 * window's framebuffer and be read back or copied to the window.
 */
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "engine/app/Engine.h"
#include "engine/ads/AdNetwork.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/ui/FontAtlas.h"
#include "platform/numbers.h"
#include "engine/ui/UiSystem.h"
#include "platform/log.h"

namespace engine {
namespace {

// One light from the upper left behind the viewer, with a sky-to-ground ambient: soft, bright
// shading in which the pastel materials keep their colour.
constexpr float kLightDir[3] = {0.35f, -0.8f, 0.45f};  // the way the light travels
constexpr float kLightColor[3] = {0.5f, 0.48f, 0.45f};
// The ambient for a normal pointing straight up, kGround for one straight down; a sideways normal
// gets the middle, for red (0.56 + 0.42) / 2 = 0.49.
constexpr float kSky[3] = {0.56f, 0.57f, 0.64f};
constexpr float kGround[3] = {0.42f, 0.38f, 0.42f};

// The model matrix fills attribute slots 3 to 6, which Mesh sets up by number. For normals, an
// axis scaled by 2 is divided by 4 and multiplied by 2 again, leaving the 1/2 it needs; the
// fragment shader restores unit length. The 1e-8 floor keeps an axis of zero scale from dividing
// by zero.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Rotation times scale: dividing by the squared scale keeps normals right under uneven scale.
    vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                   dot(aModel[2].xyz, aModel[2].xyz));
    vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// highp: world distances reach hundreds of units along the track, too far for mediump's fog.
const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uPicture;
uniform float uHasPicture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamera;
uniform vec4 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 base = uColor * mix(vec4(1.0), texture(uPicture, vUv), uHasPicture);
    float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCamera - vWorld);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.18;
    vec3 lit = base.rgb * (ambient + uLightColor * wrap * wrap) + vec3(rim);
    float d = length(uCamera - vWorld);
    float fog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor.rgb, fog), base.a);
}
)";

// Interface and 3D text: screen pixels (or object space for 3D text), coloured per vertex.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// The mode is a whole number sent as a float, so it is compared at the halves between. Glyph
// coverage of 0.35 lies midway between 0.08 and 0.62 and gives half opacity; from 0.62 up it is
// full. Fragments of almost no alpha are discarded.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uPicture;
uniform float uMode;  // 0 plain, 1 picture, 2 glyph coverage in the red channel, 3 soft round dot
out vec4 outColor;
void main() {
    vec4 c = vColor;
    if (uMode > 2.5) {
        c.a *= smoothstep(0.5, 0.15, length(vUv - vec2(0.5)));
    } else if (uMode > 1.5) {
        // A touch of extra weight and a soft edge keep small type round and readable.
        float cover = texture(uPicture, vUv).r;
        c.a *= smoothstep(0.08, 0.62, cover);
    } else if (uMode > 0.5) {
        c *= texture(uPicture, vUv);
    }
    if (c.a <= 0.003) discard;
    outColor = c;
}
)";

// Returns the shader, which the caller must delete, or 0 with `error` set. GL never gives out 0 as
// a shader name, so it can stand for failure.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL cuts a longer log to fit the buffer, terminator included.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a linked program owned by the caller, or 0 with `error` set and both shaders released.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program goes. Doing it
    // before the status check covers the failure path too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Holds bare GL names and frees nothing itself, so it can be copied into the cache; the renderer's
// destructor deletes them once for each cached mesh.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    std::vector<SubMesh> parts;
    uint32_t indexCount = 0;
};

class Renderer final : public GlRenderer {
public:
    // Also runs after a failed Init: handles not yet made are still 0, which the GL delete calls
    // ignore.
    ~Renderer() override {
        for (auto& [kind, m] : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            GLuint b[3] = {m.vertices, m.indices, m.instances};
            glDeleteBuffers(3, b);
        }
        // A 0 entry records a path that gave no picture, so there is nothing to delete.
        for (auto& [path, t] : textures_)
            if (t) glDeleteTextures(1, &t);
        glDeleteTextures(1, &white_);
        glDeleteProgram(meshProgram_);
        glDeleteProgram(uiProgram_);
        glDeleteTextures(1, &font_);
        glDeleteVertexArrays(1, &uiVao_);
        glDeleteBuffers(1, &uiBuffer_);
    }

    // Must succeed before anything is drawn. The attribute layout is recorded once in uiVao_, so
    // Flush only has to bind it and refill the buffer.
    bool Init(std::string& error) {
        meshProgram_ = Link(kMeshVertex, kMeshFragment, error);
        if (!meshProgram_) return false;
        uiProgram_ = Link(kUiVertex, kUiFragment, error);
        if (!uiProgram_) return false;
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiBuffer_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
        // Nine floats, 36 bytes a vertex: position at byte 0, texture coordinates at 12, colour at
        // 20. The order must match UiGpuVertex and the locations in kUiVertex.
        const GLsizei stride = sizeof(UiGpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
        glBindVertexArray(0);
        // A single white texel is bound wherever there is no picture, so the sampler has a
        // complete texture to read.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; without this the one-level texture would
        // be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The comma expression sets `error` and yields false. An error raised before Init and not
        // yet read would be reported here as well.
        return glGetError() == GL_NO_ERROR || (error = "GL error while setting up", false);
    }

    // Fills the same caches that drawing reads, so the first frame showing these pictures does not
    // pause to build their textures.
    void Upload(Engine& engine, const std::vector<std::string>& pictures) override {
        auto* render = engine.GetService<RenderService>();
        if (!render) return;
        for (const std::string& p : pictures) Texture(*render, p);
        Font();
    }

    void Render(Engine& engine, int width, int height) override {
        // Cleared before the early return, so a frame that draws nothing reports zeros and not the
        // last frame's counts.
        drawCalls_ = 0;
        instances_ = 0;
        vertices_ = 0;
        auto* render = engine.GetService<RenderService>();
        if (!render || width <= 0 || height <= 0) return;
        CameraView camera = MainCameraView(width, height);
        DrawList list = CollectDrawList(*render, camera);
        const Fog& fog = render->fog;
        // With fog on, the background takes the fog's colour: meshes fade fully into it at the
        // fog's end, and CollectDrawList can drop those beyond without a visible edge.
        platform::Color clear = fog.enabled ? fog.color : camera.clearColor;

        glViewport(0, 0, width, height);
        // glClear obeys the depth mask, so writing must be on here or the old depths would stay.
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Meshes are wound outward in a left-handed world, which is clockwise on screen.
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        // Opaque meshes replace what is behind them, and the depth test sorts them out, so their
        // batches need no order.
        glDisable(GL_BLEND);

        Mat4 viewProjection = camera.projection * camera.view;
        UseMeshProgram(viewProjection, camera, fog);
        for (auto& b : list.opaque) DrawBatch(*render, b);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
        // 1 x 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // What follows is still hidden by nearer opaque meshes but writes no depth, so one
        // transparent surface cannot cut out another drawn after it.
        glDepthMask(GL_FALSE);
        for (auto& b : list.transparent) DrawBatch(*render, b);

        // Sprites and texts are flat and may be seen from behind, where culling would drop them.
        glDisable(GL_CULL_FACE);
        glUseProgram(uiProgram_);
        DrawQuads(*render, list.quads, viewProjection);
        for (auto& t : list.texts) {
            batch_.clear();
            AddQuads(t.quads);
            // Each text is a draw of its own, because its object's pose goes into the transform
            // uniform and not into the vertices.
            Flush(viewProjection * t.model, 2, Font());
        }

        // The interface goes over the whole scene.
        glDisable(GL_DEPTH_TEST);
        if (auto* ui = engine.GetService<UiSystem>()) DrawInterface(*render, ui->DrawList(), width, height);
        // The ad network's banner and cards sit over the game's interface.
        if (auto* ads = engine.GetService<AdNetwork>()) DrawInterface(*render, ads->DrawList(width, height), width, height);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    int DrawCalls() const override { return drawCalls_; }
    int Instances() const override { return instances_; }
    long long Vertices() const override { return vertices_; }
    void Finish() override { glFinish(); }

private:
    GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    struct UiGpuVertex {
        float x, y, z, u, v, r, g, b, a;
    };

    // Two triangles per quad of four corners (bottom-left, top-left, top-right, bottom-right).
    void AddQuads(const std::vector<platform::UiVertex>& quads) {
        // The two triangles share the diagonal from corner 0 to corner 2.
        static constexpr int kCorners[6] = {0, 1, 2, 2, 3, 0};
        // An incomplete last quad is dropped: ten vertices give the quads at 0 and 4, and the last
        // two are ignored.
        for (std::size_t q = 0; q + 3 < quads.size(); q += 4)
            for (int k : kCorners) {
                const auto& v = quads[q + k];
                batch_.push_back({v.position.x, v.position.y, v.position.z, v.u, v.v, v.color.r, v.color.g,
                                  v.color.b, v.color.a});
            }
    }

    // Draws what batch_ holds and empties it. The caller must have made uiProgram_ current;
    // `transform` takes the batch's space to clip space. An empty batch costs nothing, so callers
    // may flush at every change of state.
    void Flush(const Mat4& transform, int mode, GLuint texture) {
        if (batch_.empty()) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
        glUniformMatrix4fv(U(uiProgram_, "uTransform"), 1, GL_FALSE, transform.m.data());
        // Without a texture, modes 1 and 2 fall back to plain colour; mode 3 stays, as the dot is
        // computed and samples no picture.
        glUniform1f(U(uiProgram_, "uMode"), static_cast<float>(texture || mode == 3 ? mode : 0));
        glUniform1i(U(uiProgram_, "uPicture"), 0);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
        // New storage for each draw lets the driver leave the old contents to draws still waiting
        // on the GPU.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(UiGpuVertex)), batch_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
        vertices_ += static_cast<long long>(batch_.size());
        ++drawCalls_;
        batch_.clear();
    }

    // The part of the screen a graphic may draw in: inside every scroll view above it, if any.
    static std::optional<ScreenRect> ClipOf(const platform::GameObject& o) {
        std::optional<ScreenRect> clip;
        // Starts at the parent, so a scroll view does not clip a graphic on its own object.
        for (const platform::GameObject* p = o.Parent(); p; p = p->Parent()) {
            if (!p->GetComponent<platform::ScrollView>()) continue;
            ScreenRect r = WorldRect(*p);
            // Nested views intersect: 0 to 100 and 50 to 200 leave 50 to 100. Views that do not
            // meet leave x1 below x0, which Scissor turns into an empty box.
            if (clip) r = {std::max(r.x0, clip->x0), std::max(r.y0, clip->y0), std::min(r.x1, clip->x1), std::min(r.y1, clip->y1)};
            clip = r;
        }
        return clip;
    }

    static bool SameClip(const std::optional<ScreenRect>& a, const std::optional<ScreenRect>& b) {
        if (a.has_value() != b.has_value()) return false;
        // Exact comparison is enough: two clips that differ by a rounding error only cost an extra
        // draw.
        return !a || (a->x0 == b->x0 && a->y0 == b->y0 && a->x1 == b->x1 && a->y1 == b->y1);
    }

    static void Scissor(const std::optional<ScreenRect>& clip) {
        if (!clip) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        // A clip comes from layout data: held to what a viewport can be before it becomes an int.
        constexpr long long kFar = 1 << 20;
        auto pixel = [](float v) { return static_cast<int>(platform::TruncateClamped(v, -kFar, kFar)); };
        // Rounds outward so that partly covered edge pixels stay: 10.4 to 20.2 becomes 10 to 21, a
        // width of 11.
        int x0 = pixel(std::floor(clip->x0)), y0 = pixel(std::floor(clip->y0));
        int x1 = pixel(std::ceil(clip->x1)), y1 = pixel(std::ceil(clip->y1));
        // GL rejects a negative size with an error and would keep the previous box; 0 hides
        // everything instead.
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    // Canvas graphics in their order; neighbours that share a texture and a clip go in one draw.
    void DrawInterface(RenderService& render, const std::vector<UiDrawItem>& items, int width, int height) {
        const Mat4 pixels = Mat4::Pixels(static_cast<float>(width), static_cast<float>(height));
        glUseProgram(uiProgram_);
        // No item has mode -1, so the first one always sets the state and its clip; the flush
        // before it finds an empty batch.
        int mode = -1;
        GLuint texture = 0;
        std::optional<ScreenRect> clip;
        for (const UiDrawItem& item : items) {
            int m = item.text ? 2 : item.picture.empty() ? 0 : 1;
            GLuint t = m == 2 ? Font() : m == 1 ? Texture(render, item.picture) : 0;
            // An item without a graphic has no parents to search and is drawn unclipped.
            std::optional<ScreenRect> c = item.graphic ? ClipOf(item.graphic->Object()) : std::nullopt;
            if (m != mode || t != texture || !SameClip(c, clip)) {
                // The waiting vertices belong to the old mode, texture and clip, so they must go
                // out before any of these change.
                Flush(pixels, mode, texture);
                mode = m;
                texture = t;
                clip = c;
                Scissor(clip);
            }
            AddQuads(item.vertices);
        }
        Flush(pixels, mode, texture);
        // The scissor box also limits glClear, so leaving it on would cut the next layer and the
        // next frame.
        glDisable(GL_SCISSOR_TEST);
    }

    GLuint Font() {
        // Built at the first call and reused from then on.
        if (font_) return font_;
        const FontAtlas& atlas = FontAtlas::Get();
        const int n = FontAtlas::kSize;
        // The atlas's row 0 is its top; texture coordinates count v up from its bottom row.
        std::vector<uint8_t> flipped(atlas.Bitmap().size());
        for (int y = 0; y < n; ++y)
            std::copy_n(atlas.Bitmap().data() + y * n, n, flipped.data() + (n - 1 - y) * n);
        glGenTextures(1, &font_);
        glBindTexture(GL_TEXTURE_2D, font_);
        // Rows are packed with one byte a texel; GL's default would take each row to start on a
        // multiple of four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // One channel is enough: the shader's glyph mode reads coverage from red.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return font_;
    }

    // Sets what all batches of a frame share and looks up the two locations DrawBatch writes, so
    // it must run before the first batch.
    void UseMeshProgram(const Mat4& viewProjection, const CameraView& camera, const Fog& fog) {
        glUseProgram(meshProgram_);
        glUniformMatrix4fv(U(meshProgram_, "uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
        // The shader takes a unit vector, and kLightDir is about 0.98 long.
        float l = std::sqrt(kLightDir[0] * kLightDir[0] + kLightDir[1] * kLightDir[1] + kLightDir[2] * kLightDir[2]);
        glUniform3f(U(meshProgram_, "uLightDir"), kLightDir[0] / l, kLightDir[1] / l, kLightDir[2] / l);
        glUniform3fv(U(meshProgram_, "uLightColor"), 1, kLightColor);
        glUniform3fv(U(meshProgram_, "uSky"), 1, kSky);
        glUniform3fv(U(meshProgram_, "uGround"), 1, kGround);
        glUniform3f(U(meshProgram_, "uCamera"), camera.position.x, camera.position.y, camera.position.z);
        glUniform4f(U(meshProgram_, "uFogColor"), fog.color.r, fog.color.g, fog.color.b, 1);
        // The third value multiplies the fog, so 0 turns it off. With start 20 and end 120, a
        // point 70 away is half fogged.
        glUniform3f(U(meshProgram_, "uFog"), fog.start, fog.end, fog.enabled ? 1.0f : 0.0f);
        glUniform1i(U(meshProgram_, "uPicture"), 0);
        colorAt_ = U(meshProgram_, "uColor");
        hasPictureAt_ = U(meshProgram_, "uHasPicture");
    }

    void DrawBatch(RenderService& render, const MeshBatch& b) {
        // Both lookups come before any binding: building a mesh unbinds the vertex array, and
        // making a texture binds that one in place of the current.
        GpuMesh& m = Mesh(b.kind, b.detail);
        GLuint texture = Texture(render, b.picture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
        glUniform4f(colorAt_, b.color.r, b.color.g, b.color.b, b.color.a);
        glUniform1f(hasPictureAt_, texture ? 1.0f : 0.0f);
        glBindVertexArray(m.vao);
        // The array buffer binding is not part of the vertex array, so it is set by hand before
        // the poses are replaced. The attributes keep pointing at the same buffer name.
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.models.size() * sizeof(Mat4)), b.models.data(),
                     GL_STREAM_DRAW);
        // Part -1, or one the mesh does not have, draws all indices. Otherwise only the part's
        // range is drawn, with its start given in bytes: first = 36 begins at byte 144.
        uint32_t first = 0, count = m.indexCount;
        if (b.part >= 0 && b.part < static_cast<int>(m.parts.size())) {
            first = m.parts[b.part].first;
            count = m.parts[b.part].count;
        }
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)),
                                static_cast<GLsizei>(b.models.size()));
        ++drawCalls_;
        instances_ += static_cast<int>(b.models.size());
        // Counts indices times instances: 36 indices for 10 instances add 360, however many
        // vertices they share.
        vertices_ += static_cast<long long>(count) * static_cast<long long>(b.models.size());
    }

    // Sprites and particles in their sorted order, as world-space corners; neighbours with the
    // same picture (every particle) go in one draw.
    void DrawQuads(RenderService& render, const std::vector<QuadItem>& quads, const Mat4& viewProjection) {
        int mode = -1;
        GLuint texture = 0;
        std::vector<platform::UiVertex> corners(4);
        // In the corner order AddQuads expects, and used directly as texture coordinates. Less 0.5
        // they centre the quad on its origin, so corner (0, 0) lies at (-0.5, -0.5).
        static constexpr float kCorner[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const QuadItem& q : quads) {
            GLuint t = q.picture.empty() ? 0 : Texture(render, q.picture);
            int m = q.picture.empty() ? 3 : t ? 1 : 0;  // a missing picture shows as its plain colour
            // Only neighbours merge, since the back-to-front order must hold: pictures A, A, B, A
            // take three draws.
            if (m != mode || t != texture) {
                Flush(viewProjection, mode, texture);
                mode = m;
                texture = t;
            }
            for (int k = 0; k < 4; ++k)
                corners[k] = {q.model.TransformPoint({kCorner[k][0] - 0.5f, kCorner[k][1] - 0.5f, 0}), kCorner[k][0],
                              kCorner[k][1], q.color};
            AddQuads(corners);
        }
        Flush(viewProjection, mode, texture);
    }

    // Returns the cached mesh for this kind and detail, building it at first use. The reference
    // stays valid when others are added, because a std::map does not move its entries.
    GpuMesh& Mesh(MeshKind kind, int detail) {
        auto it = meshes_.find({kind, detail});
        if (it != meshes_.end()) return it->second;
        MeshData data = BuildMesh(kind, detail);
        GpuMesh m;
        m.parts = data.parts;
        m.indexCount = static_cast<uint32_t>(data.indices.size());
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        GLuint b[3];
        glGenBuffers(3, b);
        m.vertices = b[0], m.indices = b[1], m.instances = b[2];
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // With a buffer bound, GL reads this pointer argument as a byte offset into it.
        auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        // Two floats are read from u onward, so v must directly follow u in MeshVertex.
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, u)));
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            // A mat4 attribute takes four slots, one a column: slots 3, 4, 5 and 6 start at bytes
            // 0, 16, 32 and 48 of each pose.
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), offset(c * 4 * sizeof(float)));
            // Steps once per instance instead of once per vertex, so all vertices of an instance
            // share its pose.
            glVertexAttribDivisor(3 + c, 1);
        }
        // The vertex array records this binding, so it must happen while m.vao is bound; unbinding
        // the array afterwards keeps later index buffers out of it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        return meshes_.emplace(std::pair{kind, detail}, m).first->second;
    }

    // Returns the texture for a picture, or 0 for an empty path or one with no picture; callers
    // then bind white_ or draw plain colour.
    GLuint Texture(RenderService& render, const std::string& path) {
        if (path.empty()) return 0;
        auto it = textures_.find(path);
        if (it != textures_.end()) return it->second;
        GLuint t = 0;
        if (const Picture* p = render.Materials().GetPicture(path)) {
            // Pictures are stored top row first; GL's first row is the bottom.
            std::vector<uint8_t> flipped(p->rgba.size());
            const std::size_t row = static_cast<std::size_t>(p->width) * 4;
            // Whole rows change places: in a picture four rows high, row 0 is copied to row 3 and
            // row 1 to row 2.
            for (int y = 0; y < p->height; ++y)
                std::copy_n(p->rgba.data() + y * row, row, flipped.data() + (p->height - 1 - y) * row);
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
            // Needs the image in place first, and the minifying filter below needs the levels it
            // makes.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // A failed lookup is stored as 0 too, so a missing picture is asked for once and not every
        // frame; one that becomes available later is not picked up.
        return textures_.emplace(path, t).first->second;
    }

    GLuint meshProgram_ = 0, uiProgram_ = 0, white_ = 0, font_ = 0, uiVao_ = 0, uiBuffer_ = 0;
    // Vertices waiting for the next Flush. Clearing keeps the memory, so later batches can reuse
    // it.
    std::vector<UiGpuVertex> batch_;
    // Uniform locations in meshProgram_, refreshed by UseMeshProgram; GL ignores writes to -1.
    GLint colorAt_ = -1, hasPictureAt_ = -1;
    std::map<std::pair<MeshKind, int>, GpuMesh> meshes_;
    std::map<std::string, GLuint> textures_;
    int drawCalls_ = 0, instances_ = 0;
    long long vertices_ = 0;
};

// Keeps colour and depth in renderbuffers, which can be drawn to, read and copied but not sampled
// as textures.
class Target final : public OffscreenTarget {
public:
    Target(int w, int h) : w_(w), h_(h) {}
    ~Target() override {
        // Returns drawing to the window's framebuffer before this one is deleted.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
        GLuint rb[2] = {color_, depth_};
        glDeleteRenderbuffers(2, rb);
    }
    // Leaves the framebuffer bound on success, so drawing goes to it at once without a call to
    // Bind.
    bool Init(std::string& error) {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w_, h_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen framebuffer of " + std::to_string(w_) + "x" + std::to_string(h_) + " is not complete";
            return false;
        }
        return true;
    }
    void Bind() override { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    std::vector<uint8_t> Read() override {
        // Widened before multiplying, so the size is not computed in int; four bytes a pixel.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(w_) * h_ * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    void Show(int width, int height) override {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Only colour is copied, which is what allows linear scaling: GL refuses that filter for
        // depth.
        glBlitFramebuffer(0, 0, w_, h_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Binds the target again for both reading and drawing, so the next frame goes to it and
        // not to the window.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }

private:
    int w_, h_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    auto r = std::make_unique<Renderer>();
    // On failure the half-built renderer is destroyed here and releases what it had made; `error`
    // keeps the reason.
    if (!r->Init(error)) return nullptr;
    return r;
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string& error) {
    auto t = std::make_unique<Target>(width, height);
    // The failed target's destructor deletes its buffers and binds the window's framebuffer again.
    if (!t->Init(error)) return nullptr;
    return t;
}

}  // namespace engine
