#include "flow/BGTextScript.h"

#include "engine/Game.h"
#include "engine/render/TextMesh.h"

namespace pf {

namespace {
constexpr int kBehindEverything = -19;
constexpr size_t kDroppedPrefix = 6; // "Level "
} // namespace

void BGTextScript::start() {
    myMesh = gameObject().getComponent<TextMesh>();
    myText = myMesh;
    myMesh->sortingOrder = kBehindEverything;
    const std::string& scene = game().activeSceneName();
    // A name of six characters or fewer has nothing left to show.
    myText->text = scene.size() > kDroppedPrefix ? scene.substr(kDroppedPrefix) : std::string();
}

} // namespace pf
