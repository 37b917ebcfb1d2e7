/*
 * Turns material JSON and encoded image bytes into Material and Picture values, and caches them by
 * resource path. The store's getters look in their map first, and on a miss read through the
 * ResourceStore, parse or decode, and keep the outcome even when it is a failure. Bad data is
 * logged and replaced by a fallback or null, so callers get no error to handle.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include <stb_image.h>

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"
#include "engine/resources/ResourceStore.h"
#include "platform/log.h"

namespace engine {

Material ParseMaterial(std::string_view text, const std::string& file) {
    Material m;
    std::optional<nlohmann::json> parsed;
    // Nesting is measured before parsing, so text that is too deep never reaches the parser and
    // takes the same fallback as malformed text. The final false turns off exceptions; a syntax
    // error shows up as a discarded value instead.
    if (JsonNesting(text) <= kMaxJsonDepth) parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed || parsed->is_discarded() || !parsed->is_object()) {
        platform::LogError(file + ": not a JSON object; drawn in the plain colour");
        return m;
    }
    const nlohmann::json& j = *parsed;
    if (auto c = j.find("color"); c != j.end()) {
        bool ok = c->is_array() && (c->size() == 3 || c->size() == 4);
        for (std::size_t i = 0; ok && i < c->size(); ++i) ok = (*c)[i].is_number();
        if (ok) {
            // Alpha stays 1 when only three numbers are given: [2, 0.5, -1] becomes 1, 0.5, 0, 1.
            float v[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < c->size(); ++i) v[i] = std::clamp((*c)[i].get<float>(), 0.0f, 1.0f);
            m.color = {v[0], v[1], v[2], v[3]};
        } else {
            platform::LogError(file + ": \"color\" must be 3 or 4 numbers; drawn in the plain colour");
        }
    }
    if (auto p = j.find("picture"); p != j.end()) {
        if (p->is_string()) m.picture = p->get<std::string>();
        else platform::LogError(file + ": \"picture\" must be a resource path text; ignored");
    }
    return m;
}

std::optional<Picture> DecodePicture(std::string_view bytes, const std::string& file) {
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels whatever the image holds, which is why the copy below
    // takes w * h * 4 bytes.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        platform::LogError(file + ": not a readable picture (" + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return p;
}

const Material& MaterialStore::Get(std::string_view path) {
    auto it = materials_.find(path);
    if (it != materials_.end()) return it->second;
    Material m;
    if (auto text = store_.Read(path, ".json", false)) m = ParseMaterial(*text, store_.FileName(path, ".json"));
    else platform::LogError("missing material: " + std::string(path) + "; drawn in the plain colour");
    // Map nodes do not move on later inserts, so the returned reference stays valid as the cache
    // grows.
    return materials_.emplace(std::string(path), std::move(m)).first->second;
}

const Picture* MaterialStore::GetPicture(std::string_view path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second.get();
    std::unique_ptr<Picture> picture;
    const std::string_view extension = store_.PictureExtension(path);
    // An empty extension skips the read and lands in the missing branch.
    if (auto bytes = extension.empty() ? std::nullopt : store_.Read(path, extension, false)) {
        if (auto p = DecodePicture(*bytes, store_.FileName(path, extension))) picture = std::make_unique<Picture>(std::move(*p));
    } else {
        platform::LogError("missing picture: " + std::string(path));
    }
    // A failed load is stored as a null entry, so the next request finds it and neither reads nor
    // logs again.
    return pictures_.emplace(std::string(path), std::move(picture)).first->second.get();
}

}  // namespace engine
