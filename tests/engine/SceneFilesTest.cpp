// Scene and template files: what they can say, and the files that are refused as a whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/SceneLoader.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Loads scene files from the fixtures into a fresh game and looks at the objects that come out, or
// at the message when a file is refused. Fields are read as plain values, as references by id, or
// as names of templates, pictures and sounds. Templates add a second level, because ids inside one
// belong to each copy while overrides belong to the file that places it. Cloning has to keep the
// same distinction.
TEST(SceneFiles, EveryFieldKindTemplatesAndOverrides) {
    auto g = makeGame();
    // No scene is listed, as the file is loaded by its path.
    g->setBuildList({});
    g->loadSceneFileNow(fixture("scenes/fields.json"));
    auto* bag = g->find("Bag")->getComponent<FieldBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_FLOAT_EQ(bag->number, 2.5f);
    EXPECT_EQ(bag->count, 7);
    EXPECT_TRUE(bag->flag);
    EXPECT_EQ(bag->text, "hi");
    EXPECT_EQ(bag->v2, Vec2(1, 2));
    EXPECT_EQ(bag->v3, Vec3(1, 2, 3));
    EXPECT_NEAR(bag->colour.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(bag->target.get(), g->find("ProbeHolder"));
    // A reference to a component reaches through the object to the component of the field's type.
    EXPECT_EQ(bag->probe->label, "held");
    EXPECT_EQ(bag->spawn.name(), "dot");
    EXPECT_EQ(bag->picture.name, "square");
    EXPECT_EQ(bag->sound.name, "beep");
    EXPECT_TRUE(bag->sound) << "found on disk";
    EXPECT_EQ(g->find("Bag")->layer(), 31) << "the last layer";
    EXPECT_EQ(bag->list, (std::vector<float>{1, 2, 3}));

    GameObject* placed = g->find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->position(), Vec3(5, 0, 0)) << "the instance's own keys replace the template's";
    // The 9 is an override from the placing file, set on a child inside the template.
    auto* inner = placed->findChild("Inner")->getComponent<FieldBag>();
    EXPECT_FLOAT_EQ(inner->number, 9.0f);
    EXPECT_EQ(inner->target.get(), placed) << "ids inside a template refer to its own objects";
    EXPECT_EQ(inner->probe->label, "held") << "overrides refer to the placing file's objects";

    // Without a pose the copy takes the position written in the template, (1, 2, 0), and not the
    // (5, 0, 0) of the placed one. A pose given in the call replaces it, as the second clone
    // shows.
    GameObject* clone = g->instantiate(bag->spawn);
    EXPECT_EQ(clone->position(), Vec3(1, 2, 0));
    EXPECT_EQ(clone->findChild("Inner")->getComponent<FieldBag>()->target.get(), clone);
    GameObject* clone2 = g->instantiate(bag->spawn, {3, 4, 0}, {0, 0, 45});
    EXPECT_EQ(clone2->position(), Vec3(3, 4, 0));
    EXPECT_NEAR(clone2->eulerAngles().z, 45.0f, 1e-3);
}

// A clone is made from what the files say, including the overrides of the placing file, so the
// number is 9 and the layer is back at 0. References to parts of the original turn to the clone's
// own parts, while the probe outside it stays shared.
TEST(SceneFiles, CloningALiveObjectRemapsItsOwnPartsAndKeepsOuterReferences) {
    auto g = makeGame();
    g->setBuildList({});
    g->loadSceneFileNow(fixture("scenes/fields.json"));
    GameObject* placed = g->find("Placed");
    placed->setLayer(2); // run-time state is not copied: a clone comes out as authored
    GameObject* clone = g->instantiate(*placed, {7, 1, 0}, {});
    ASSERT_NE(clone, placed);
    EXPECT_EQ(clone->position(), Vec3(7, 1, 0));
    EXPECT_EQ(clone->layer(), 0);
    auto* inner = clone->findChild("Inner")->getComponent<FieldBag>();
    EXPECT_EQ(inner->target.get(), clone);
    EXPECT_FLOAT_EQ(inner->number, 9.0f);
    EXPECT_EQ(inner->probe.get(), g->find("ProbeHolder")->getComponent<Probe>());
    GameObject* again = g->instantiate(*clone, {0, 0, 0}, {});
    EXPECT_EQ(again->findChild("Inner")->getComponent<FieldBag>()->target.get(), again)
        << "a clone can be cloned";
    // This object came from no file, so there is nothing authored to clone and the call is
    // refused.
    GameObject& made = g->createObject("by code");
    EXPECT_THROW(g->instantiate(made, {}, {}), MissingReference);
}

// The message must lead to the mistake by file, object and key. Numbers are refused before they
// are narrowed: 4294967301 is 2^32 + 5 and would turn into the valid layer 5 if cut to 32 bits.
TEST(SceneFiles, BadFilesAreRefusedWithFileObjectAndKey) {
    struct Case {
        const char* file;
        std::vector<std::string> says;
    } cases[] = {
        {"syntax.json", {"syntax.json:2:16: syntax error"}},
        {"unknown_type.json", {"object \"A\"", "key \"type\"", "unknown component type \"Nope\""}},
        {"unknown_field.json", {"object \"A\"", "key \"Probe.lable\""}},
        {"wrong_type.json", {"key \"FieldBag.number\"", "expected a number"}},
        {"not_integer.json", {"key \"FieldBag.count\"", "whole number"}},
        {"dangling.json", {"key \"FieldBag.target\"", "no object with id \"ghost\""}},
        {"wrong_component.json", {"key \"FieldBag.probe\"", "has no Probe component"}},
        {"missing_template.json", {"key \"FieldBag.spawn\"", "template \"nope\""}},
        {"missing_picture.json", {"key \"FieldBag.picture\"", "no pictures file \"nope\""}},
        {"unknown_key.json", {"object \"A\"", "key \"colour\"", "unknown object key"}},
        {"bad_layer.json", {"key \"layer\""}},
        {"layer_past_last.json", {"object \"A\"", "key \"layer\""}},
        {"template_in_itself.json", {"template \"looped\" contains itself"}},
        {"bad_override.json", {"object \"P\"", "key \"set.Inner/FieldBag.nothing\"", "no field \"nothing\""}},
        {"bad_colour.json", {"key \"FieldBag.colour\"", "from 0 to 1"}},
        {"invalid_value.json", {"key \"Camera\"", "orthographicSize must be a positive number"}},
        {"huge_number.json", {"huge_number.json:3:17:", "key \"objects[0].position[0]\"", "number 1e999 is out of range"}},
        {"float_range.json", {"float_range.json:2:46:", "key \"objects[0].components[0].number\"", "1e39 is out of range"}},
        {"big_integer.json", {"key \"objects[0].layer\"", "whole number 4294967301 is out of range"}},
        {"absolute_template.json", {"key \"template\"", "an absolute path is not allowed"}},
        {"outside_template.json", {"key \"template\"", "\"..\" is not allowed"}},
        {"absolute_picture.json", {"key \"FieldBag.picture\"", "an absolute path is not allowed"}},
    };
    for (auto& c : cases) {
        // A new game for every file, so the object count at the end speaks for this file alone.
        auto g = makeGame();
        g->setBuildList({});
        std::string msg;
        try {
            g->loadSceneFileNow(fixture(std::string("bad/") + c.file));
        } catch (const LoadError& e) {
            msg = e.what();
        }
        // An empty message means no LoadError was thrown. This check ends the whole test, unlike
        // the ones after it.
        ASSERT_FALSE(msg.empty()) << c.file << " was accepted";
        EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
        for (auto& s : c.says)
            EXPECT_NE(msg.find(s), std::string::npos) << c.file << ": " << msg;
        EXPECT_EQ(g->objectCount(), 0u) << c.file << ": nothing of a refused file is built";
    }
}

TEST(SceneFiles, ALinkOutOfTheAssetsFolderIsRefusedAndOneInsideIsFollowed) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "pinfall-assets-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a buffer it may change and not a
    // literal.
    fs::path assets = ::mkdtemp(tmpl.data());
    fs::create_directories(assets / "templates");
    fs::create_directories(assets / "kept");
    fs::copy_file(fixture("templates/dot.json"), assets / "kept/dot.json");
    // The target is made absolute because a relative one would be looked up from the folder of the
    // link, not from the working folder.
    fs::create_symlink(fs::absolute(fixture("templates/dot.json")), assets / "templates/outside.json");
    // Read from the templates folder, this leads to kept/dot.json, still under the assets folder.
    // The ".." is in the link and not in the template name, where it would be refused.
    fs::create_symlink("../kept/dot.json", assets / "templates/inside.json");
    for (auto [name, refused] : {std::pair{"outside", true}, std::pair{"inside", false}}) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream(assets / "scene.json") << R"({"objects": [{"template": ")" << name << R"(", "name": "A"}]})";
        auto g = makeGame(1, assets.string());
        g->setBuildList({});
        std::string msg;
        try {
            g->loadSceneFileNow((assets / "scene.json").string());
        } catch (const LoadError& e) {
            msg = e.what();
        }
        if (refused) EXPECT_NE(msg.find("leads out of the assets folder"), std::string::npos) << msg;
        else EXPECT_EQ(msg, "") << "a link that stays inside is followed";
    }
    // Removes the links themselves and does not follow them, so the fixture outside stays.
    fs::remove_all(assets);
}

} // namespace
} // namespace pf::test
