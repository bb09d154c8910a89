#include "flow/MechanismCard.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/Registry.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/PlayerKeys.h"

namespace pf {

namespace {
// A press this soon after the card came up was meant for the level, not for the card.
constexpr double kReadSeconds = 0.4;
} // namespace

void MechanismCard::start() {
    card->setActive(false);
}

void MechanismCard::update() {
    if (!checked_) {
        // Looked for in the first frame, once every object of the level has been made.
        checked_ = true;
        // The kinds present, each once: a level holds few kinds and many objects.
        std::vector<const TypeInfo*> present;
        game().forEachObject([&](GameObject& o) {
            for (const auto& c : o.components())
                if (const TypeInfo* t = c->typeInfo(); t && std::find(present.begin(), present.end(), t) == present.end())
                    present.push_back(t);
        });
        auto isPresent = [&](const std::string& type) {
            return std::any_of(present.begin(), present.end(), [&](const TypeInfo* t) { return t->name == type; });
        };
        for (size_t i = 0; i < types.size() && i < pictures.size() && i < texts.size(); ++i) {
            if (!isPresent(types[i]) || game().settings().getInt(keys::mechanismCardSeen(types[i])) == 1)
                continue;
            game().settings().setInt(keys::mechanismCardSeen(types[i]), 1);
            image->picture = pictures[i];
            text->text = texts[i];
            card->setActive(true);
            shown_ = static_cast<int>(i);
            shownAt_ = game().time().unscaledTime;
            break;
        }
        return;
    }
    if (!card->activeSelf()) return;
    const double age = game().time().unscaledTime - shownAt_;
    if (age >= showSeconds || (age >= kReadSeconds && game().input().pointerPressedThisFrame()))
        card->setActive(false);
}

} // namespace pf
