// Input scripts as headless runs read them. Whatever the bytes, parsing either refuses the script
// with an InputScriptError or gives events that a game takes frame by frame; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Game.h"
#include "engine/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const pf::Registry registry;
    std::optional<pf::InputScript> script;
    try {
        script = pf::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const pf::InputScriptError&) {
        return 0;
    }
    pf::Game game(registry);
    pf::InputScriptPlayer player(std::move(*script));
    for (int i = 0; i < 120 && !player.finished(); ++i) {
        player.apply(game, i / 60.0);
        game.frame(1.0f / 60.0f);
    }
    return 0;
}
