/*
 * Loads assets on first request and hands the same object to later ones. A lookup takes entries_
 * shared; on a miss it takes loading_, looks again in case another thread has just loaded the
 * entry, loads with entries_ free, and locks entries_ exclusively only to insert. The loader can
 * call back into the cache during a load because loading_ is recursive. A load that throws stores
 * nothing, so the next request tries again.
 */
#include "engine/AssetCache.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/AssetPath.h"
#include "engine/SceneLoader.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationParser.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

namespace pf {

// The loader receives this cache before the maps declared after it are constructed, so its
// constructor must not look anything up.
AssetCache::AssetCache(const Registry& registry, std::string assetsDir)
    : registry_(registry), assetsDir_(std::move(assetsDir)), loader_(std::make_unique<SceneLoader>(*this)) {}

// Defined here because the header only forward-declares types held by unique_ptr, which must be
// complete to be deleted.
AssetCache::~AssetCache() = default;

template <class V, class Make>
const V& AssetCache::findOrMake(std::map<std::string, std::unique_ptr<V>>& entries, const std::string& key,
                                Make&& make) {
    {
        std::shared_lock read(entries_);
        if (auto it = entries.find(key); it != entries.end()) return *it->second;
    }
    std::lock_guard load(loading_);
    // Only a thread holding `loading_` adds entries, so this look needs no other lock.
    if (auto it = entries.find(key); it != entries.end()) return *it->second;
    // Runs without entries_, since making one asset may look up others on this thread and a
    // shared_mutex cannot be taken twice by its holder.
    std::unique_ptr<V> made = make();
    std::unique_lock write(entries_);
    return *entries.emplace(key, std::move(made)).first->second;
}

const SceneDef& AssetCache::scene(const std::string& path) {
    return findOrMake(scenes_, path, [&] { return loader_->readScene(path); });
}

const Template& AssetCache::templ(const std::string& name) {
    {
        std::shared_lock read(entries_);
        if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    }
    std::lock_guard load(loading_);
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    // A template that names itself comes back here while it is being checked and gets the parked
    // object, which ends the recursion. checking_ is touched only under loading_, so other threads
    // cannot see a template before its check is done.
    if (auto it = checking_.find(name); it != checking_.end()) return *it->second;
    std::unique_ptr<Template> t = loader_->readTemplate(name);
    Template& ref = *t;
    checking_.emplace(name, std::move(t));
    try {
        loader_->checkTemplate(ref);
    } catch (...) {
        // Dropping the failed template frees the object behind `ref` and lets a later request read
        // the file afresh.
        checking_.erase(name);
        throw;
    }
    // Moving the map node leaves the Template at its address, so `ref` and pointers taken during
    // the check stay valid.
    auto node = checking_.extract(name);
    std::unique_lock write(entries_);
    templates_.insert(std::move(node));
    return ref;
}

const std::vector<std::string>& AssetCache::buildList() {
    {
        std::shared_lock read(entries_);
        if (buildList_) return *buildList_;
    }
    std::lock_guard load(loading_);
    if (buildList_) return *buildList_;
    std::vector<std::string> names = loader_->readBuildList();
    std::unique_lock write(entries_);
    buildList_ = std::move(names);
    return *buildList_;
}

std::string AssetCache::scenePath(const std::string& sceneName) {
    return findOrMake(scenePaths_, sceneName, [&] {
        std::string why;
        std::string p = pf::assetPath(assetsDir_, "scenes", sceneName, ".json", why);
        if (p.empty()) throw LoadError(fmt::format("scene name \"{}\" is not allowed: {}", sceneName, why));
        return std::make_unique<std::string>(std::move(p));
    });
}

namespace {
// std::filesystem::path's operator/ on POSIX: an absolute right side replaces the left, else one
// separator goes between them unless the left is empty or already ends with one.
void append(std::string& left, const std::string& right) {
    if (!right.empty() && right.front() == '/') left = right;
    else if (left.empty() || left.back() == '/') left += right;
    else (left += '/') += right;
}
} // namespace

std::string AssetCache::assetPath(const std::string& folder, const std::string& file) const {
    // Made in one piece: every object built from a file asks for its pictures' paths.
    std::string p;
    // The 2 covers the separators: "assets", "sounds" and "a.json" need 18 + 2 = 20 characters.
    p.reserve(assetsDir_.size() + folder.size() + file.size() + 2);
    p = assetsDir_;
    append(p, folder);
    append(p, file);
    return p;
}

const PictureInfo& AssetCache::picture(const std::string& path) {
    return findOrMake(pictures_, path, [&] { return std::make_unique<PictureInfo>(inspectPicture(path)); });
}

const SoundClip& AssetCache::sound(const std::string& name, const std::string& path) {
    // The path alone is the key, so `name` matters only to the call that loads the file.
    return findOrMake(sounds_, path,
                      [&] { return std::make_unique<SoundClip>(readSoundRecipe(name, path)); });
}

const std::vector<int16_t>& AssetCache::samples(const SoundClip& clip, int rate, int channels) {
    return findOrMake(samples_, fmt::format("{}@{}x{}", clip.path, rate, channels), [&] {
        auto out = std::make_unique<std::vector<int16_t>>();
        std::vector<float> mono = synthesize(clip, rate);
        out->reserve(mono.size() * static_cast<size_t>(channels));
        // Each mono sample is repeated once per channel, so 3 samples in stereo give 6 values. A
        // sample of 0.5 scales to 16383.5 and rounds away from zero to 16384.
        for (float s : mono)
            for (int ch = 0; ch < channels; ++ch)
                out->push_back(static_cast<int16_t>(std::lround(s * 32767.0f)));
        // A clip without samples becomes one silent frame, one zero per channel, instead of an
        // empty buffer.
        if (out->empty()) out->assign(static_cast<size_t>(channels), 0);
        return out;
    });
}

const AnimationController& AssetCache::animation(const std::string& name, const std::string& path) {
    return findOrMake(animations_, path, [&] {
        return std::make_unique<AnimationController>(readAnimationController(name, path, registry_));
    });
}

} // namespace pf
