// JSON from outside is refused past a nesting limit before any tree is built, so that no copy
// or walk of it can run out of stack; a scene's settings are where such a tree used to be copied.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineFixture.h"
#include "engine/data/JsonText.h"
#include "engine/data/SceneData.h"
#include "engine/resources/ResourceStore.h"

namespace coretest {
namespace {

using engine::JsonNesting;
using engine::kMaxJsonDepth;

std::string Nested(std::size_t depth, const char* open, const char* close, const char* inner = "0") {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += open;
    s += inner;
    for (std::size_t i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonNesting, CountsBracketsOutsideStrings) {
    struct Case {
        std::string text;
        std::size_t depth;
    } cases[] = {
        {"", 0},
        {"1", 0},
        {"[]", 1},
        {"{\"a\": [1, {\"b\": []}]}", 4},
        {"\"[[[[\"", 0},
        {"[\"\\\"[[\"]", 1},  // an escaped quote does not end the string
        {"]]][", 1},           // stray closers do not go below zero
        {Nested(300, "[", "]"), kMaxJsonDepth + 1},  // stops counting past the limit
    };
    for (const Case& c : cases) EXPECT_EQ(JsonNesting(c.text), c.depth) << c.text.substr(0, 40);
}

class DeepJson : public EngineFixture {};

// Bad text gives no tree and one line naming the file with the parser's own words, whether or
// not the build has exceptions.
TEST_F(DeepJson, BadTextGivesNoTreeAndTheParsersMessage) {
    Boot("CoreHooks");
    struct Case {
        const char* text;
        const char* error;  // "" when the text is good
    } cases[] = {
        {"{\"a\": [1, 2.5, \"x\", null, true]}", ""},
        {"{\"a\": }",
         "[json.exception.parse_error.101] parse error at line 1, column 7: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {"[1, 2] 3",
         "[json.exception.parse_error.101] parse error at line 1, column 8: syntax error while parsing value - "
         "unexpected number literal; expected end of input"},
        {"", "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - "
             "unexpected end of input; expected '[', '{', or a literal"},
        {"{\"a\": [1, -1e400]}", "[json.exception.out_of_range.406] number overflow parsing '-1e400'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t before = Errors().size();
        std::optional<nlohmann::json> tree = engine::ParseJson(c.text, "assets/x.json");
        if (!*c.error) {
            ASSERT_TRUE(tree.has_value());
            EXPECT_EQ(*tree, nlohmann::json::parse(c.text));
            EXPECT_EQ(Errors().size(), before);
            continue;
        }
        EXPECT_FALSE(tree.has_value());
        ASSERT_EQ(Errors().size(), before + 1);
        EXPECT_EQ(Errors().back(), std::string("assets/x.json: ") + c.error);
    }
}

TEST_F(DeepJson, SceneSettingsNestedTooDeepAreRefusedNamingTheFile) {
    Boot("CoreHooks");
    engine::ScratchFolder root("gleaner-json");
    std::filesystem::create_directories(root.Path() / "scenes");
    engine::ResourceStore store;
    store.SetRoot(root.Path());
    engine::SceneData data(store);
    struct Case {
        const char* name;
        std::string settings;
        bool loads;
    } cases[] = {
        {"Fine", Nested(kMaxJsonDepth - 2, "{\"a\":", "}"), true},
        {"ObjectsDeep", Nested(60000, "{\"a\":", "}"), false},
        {"ArraysDeep", "{\"a\":" + Nested(10000, "[", "]") + "}", false},
        {"JustPast", Nested(kMaxJsonDepth, "{\"a\":", "}"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(root.Path() / "scenes" / (std::string(c.name) + ".json"))
            << "{\"objects\": [], \"settings\": " << c.settings << "}";
        std::size_t before = Errors().size();
        std::optional<engine::SceneDesc> scene = data.LoadScene(c.name);
        EXPECT_EQ(scene.has_value(), c.loads);
        if (c.loads) continue;
        ASSERT_EQ(Errors().size(), before + 1);
        EXPECT_EQ(Errors().back(), "assets/scenes/" + std::string(c.name) + ".json: nested more than 256 deep; not read");
    }
}

}  // namespace
}  // namespace coretest
