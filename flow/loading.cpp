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
    // A named awaiter with a plain capture: g++ 12 can destroy the temporaries of a co_await operand twice.
    WaitAwaiter loaded = until([this] { return async->isDone(); });
    co_await loaded;
}

void loading::ActivateScene() {
    if (async) async->allowSceneActivation = true;
}

} // namespace pf
