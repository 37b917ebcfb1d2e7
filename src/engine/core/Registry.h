#pragma once
// The class registry: every component and behaviour class, its fields and operations, and
// the shared static fields with the values every boot restores.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace engine {

class Registry {
public:
    /// The one registry of the process; filled during static initialisation.
    static Registry& Instance();

    void Add(platform::ClassInfo info);
    void AddStatic(platform::StaticInfo info);
    /// The class named `name`, or nullptr.
    const platform::ClassInfo* Find(std::string_view name) const;
    /// The static `className.field`, or nullptr.
    const platform::StaticInfo* FindStatic(std::string_view className, std::string_view field) const;
    /// Puts every shared static back to its value at class initialisation.
    void RestoreStatics() const;

private:
    std::map<std::string, platform::ClassInfo, std::less<>> classes_;
    std::vector<platform::StaticInfo> statics_;
};

/// Text form of a field value for tools and scenario checks: numbers in decimal, booleans
/// true/false, vectors "x y z", objects by path ("none" when empty), arrays comma-separated.
std::string FormatValue(const platform::Value& value);

}  // namespace engine
