#pragma once
// Materials and pictures by resource path, read once per run and kept. A material is
// assets/PATH.json {"color": [r, g, b, a], "picture": "RESOURCE/PATH"}; a picture is PATH.png or PATH.jpg.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace engine {

class ResourceStore;

struct Material {
    platform::Color color{0.78f, 0.78f, 0.8f, 1.0f};  ///< also the plain fallback colour
    std::string picture;                              ///< empty: colour only
};

/// Reads a material from its JSON text; on bad data logs an error naming `file` and the
/// place, and gives back the plain fallback (keeping whatever parts were good).
Material ParseMaterial(std::string_view text, const std::string& file);

/// A decoded picture: rows from the top, RGBA, 8 bits each.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// Decodes PNG bytes; none (with an error naming `file`) when they are not a picture.
std::optional<Picture> DecodePicture(std::string_view bytes, const std::string& file);

class MaterialStore {
public:
    explicit MaterialStore(const ResourceStore& store) : store_(store) {}
    /// The material at `path`; a missing or bad one is the fallback, logged once.
    const Material& Get(std::string_view path);
    /// The picture at `path`, or nullptr when it is missing or bad (logged once).
    const Picture* GetPicture(std::string_view path);

private:
    const ResourceStore& store_;
    std::map<std::string, Material, std::less<>> materials_;
    std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
};

}  // namespace engine
