// Authored data the loader accepts but that lacks a part a handler needs: the handler ends with a message
// naming the object and the part, and the game goes on.
#include <gtest/gtest.h>

#include "tests/TestGame.h"

namespace pf::test {
namespace {

struct MissingPart {
    const char* name;
    const char* message; ///< what the error line says ("" when no error is expected)
    const char* source;  ///< the object whose handler meets it
};

class MissingParts : public ::testing::TestWithParam<MissingPart> {};

TEST_P(MissingParts, TheHandlerEndsWithAMessageAndTheGameGoesOn) {
    const MissingPart& k = GetParam();
    auto g = makeGame();
    std::vector<std::string> errors;
    g->setErrorSink([&](const std::string& m) { errors.push_back(m); });
    g->loadSceneFileNow(fixture("scenes/missing_parts.json"));
    runSeconds(*g, 1.0);
    size_t seen = static_cast<size_t>(
        std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return *k.message && e.find(k.message) != std::string::npos; }));
    if (*k.message) {
        EXPECT_GE(seen, 1u) << "no error naming " << k.message;
    }
    int shots = 0;
    g->forEachObject([&](GameObject& o) { shots += o.name() == "Plain Ball" || o.name() == "Bodiless Ball"; });
    EXPECT_GE(shots, 4 * 4) << "every cannon keeps firing";
    for (const std::string& e : errors)
        EXPECT_TRUE(e.find("has no Animator") != std::string::npos || e.find("has no Rigidbody2D") != std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingParts,
    ::testing::Values(MissingPart{"CannonBarrelWithoutAnimator", "\"Barrel Without Animator\" has no Animator", "Cannon A"},
                      MissingPart{"CannonOnItsOwnWithoutAnimator", "\"Cannon C\" has no Animator", "Cannon C"},
                      MissingPart{"PushedBallWithoutBody", "\"Bodiless Ball\" has no Rigidbody2D", "Cannon D"},
                      MissingPart{"DroppedBallNeedsNoBody", "", "Cannon B"},
                      MissingPart{"PlatformWithoutAnimator", "\"Platform Without Animator\" has no Animator",
                                  "Platform Without Animator"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pf::test
