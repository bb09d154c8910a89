#include "flow/loading.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"

namespace pf {

namespace {
constexpr float kMinimumShowTime = 5.0f;
} // namespace

void loading::start() {
    load();
    invoke("ActivateScene", kMinimumShowTime);
}

Routine loading::load() {
    async = game().loadSceneAsync(vocab::kGamePlayScene);
    async->allowSceneActivation = false;
    co_await until([op = async] { return op->isDone(); });
}

void loading::ActivateScene() {
    if (async) async->allowSceneActivation = true;
}

} // namespace pf
