#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace pf {

class GameObject;

/// Calls `f` on each object of `list` as the list stands now (what the calls do to the list is not
/// followed). A short list is held on the stack, so a walk over the hierarchy or a panel switched on or
/// off makes no allocation for most objects.
template <class F>
void forEachAsItStands(const std::vector<GameObject*>& list, const F& f) {
    constexpr size_t kFew = 16;
    if (list.size() <= kFew) {
        GameObject* few[kFew];
        const size_t n = list.size();
        std::copy(list.begin(), list.end(), few);
        for (size_t i = 0; i < n; ++i) f(*few[i]);
        return;
    }
    for (GameObject* o : std::vector<GameObject*>(list)) f(*o);
}

} // namespace pf
