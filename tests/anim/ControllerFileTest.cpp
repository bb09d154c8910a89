// Controller files that cannot be used stop the scene load with the scene file, the object and the key,
// and the key inside the controller file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/SceneLoader.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Returns the text of the LoadError thrown by the load, or an empty string when the scene loads.
// Other exception types are not caught here and would leave the folder behind.
std::string loadError(const std::string& controller) {
    auto dir = std::filesystem::temp_directory_path() / ("pf_anim_" + controller);
    std::filesystem::create_directories(dir);
    auto scene = (dir / "uses.json").string();
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the load reads it.
    std::ofstream(scene)
        << R"({"objects": [{"name": "Mover", "components": [{"type": "Animator", "controller": ")"
        << controller << R"("}]}]})";
    // The scene holds just the controller's name; the controller itself is not written here, so it
    // has to come from the "bad" fixtures this game is made with.
    auto g = makeGame(1, fixture("bad"));
    g->setBuildList({});
    try {
        g->loadSceneFileNow(scene);
    } catch (const LoadError& e) {
        std::filesystem::remove_all(dir);
        return e.what();
    }
    std::filesystem::remove_all(dir);
    return "";
}

TEST(ControllerFile, BadControllersAreRefusedWithFileObjectAndKey) {
    struct Case {
        const char* name;
        // Fragments that must all occur in the message, in any order; the name doubles as the
        // controller the scene asks for.
        std::vector<std::string> says;
    } cases[] = {
        {"syntax", {"syntax.json:1:26", "syntax error"}},
        {"unknown_state", {"key \"transitions[0].to\"", "no state \"B\""}},
        {"unknown_property", {"key \"states[0].tracks[0].property\"", "\"colour\""}},
        {"bad_key", {"key \"states[0].tracks[0].keys[1]\"", "[x, y]"}},
        {"keys_out_of_order", {"key \"states[0].tracks[0].keys[1]\"", "time order"}},
        {"bad_next", {"key \"states[0].next\"", "no state \"Nowhere\""}},
        {"bad_event", {"key \"states[0].events[0].op\"", "Probe has no operation \"Pong\""}},
        {"unknown_key", {"key \"states[0].looping\"", "unknown key"}},
        {"loop_next", {"key \"states[0].next\"", "never ends"}},
        {"missing", {"no animations file \"missing\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string msg = loadError(c.name);
        // An ASSERT leaves the whole test, so a load that succeeds also ends the cases after it,
        // while a wrong message lets them go on.
        ASSERT_FALSE(msg.empty()) << "the load should have been refused";
        EXPECT_NE(msg.find("uses.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("object \"Mover\""), std::string::npos) << msg;
        EXPECT_NE(msg.find("key \"Animator.controller\""), std::string::npos) << msg;
        for (auto& s : c.says)
            EXPECT_NE(msg.find(s), std::string::npos) << "missing \"" << s << "\" in: " << msg;
    }
}

} // namespace
} // namespace pf::test
