#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/render/PictureInfo.h"

namespace pf {

class Registry;
class SceneLoader;
struct AnimationController;
struct SoundClip;

/// Everything read from one assets folder, each file read and checked once: parsed scenes and
/// templates, the build list, picture facts, sound recipes and their synthesised samples, animation
/// controllers. Nothing in it changes once read, so the caller makes one and hands it to every game
/// of the process (GameOptions::assets), on any thread. Files are taken to stay as they were while it
/// lives; a game given none makes its own.
class AssetCache {
  public:
    AssetCache(const Registry& registry, std::string assetsDir);
    ~AssetCache();
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    [[nodiscard]] const Registry& registry() const { return registry_; }
    [[nodiscard]] const std::string& assetsDir() const { return assetsDir_; }

    /// A scene file, read and checked whole on first use (throws LoadError). Scene files are found
    /// by path, so one outside the assets folder is kept too.
    const SceneDef& scene(const std::string& path);
    /// The template `templates/<name>.json`; throws LoadError.
    const Template& templ(const std::string& name);
    /// The scene names of build.json, in build order; a scene's file is looked at when it is loaded.
    const std::vector<std::string>& buildList();
    /// The file of a scene of the build list; throws LoadError for a name that would lead out of the
    /// assets folder.
    [[nodiscard]] std::string scenePath(const std::string& sceneName);
    /// `<assets>/<folder>/<file>`, spelled as std::filesystem's `/` spells it (the key of the entries
    /// above), without building paths.
    [[nodiscard]] std::string assetPath(const std::string& folder, const std::string& file) const;

    /// Never throws: an unusable picture says why in `error`.
    const PictureInfo& picture(const std::string& path);
    /// A sound recipe; throws FieldError naming the file and the recipe key.
    const SoundClip& sound(const std::string& name, const std::string& path);
    const SoundClip& sound(const SoundRef& ref) { return sound(ref.name, ref.path); }
    /// The clip rendered to interleaved 16-bit samples at `rate`, the same on every channel.
    const std::vector<int16_t>& samples(const SoundClip& clip, int rate, int channels);
    /// An animation controller file; throws FieldError naming the file and the key.
    const AnimationController& animation(const std::string& name, const std::string& path);

  private:
    template <class V, class Make>
    const V& findOrMake(std::map<std::string, std::unique_ptr<V>>& entries, const std::string& key,
                        Make&& make);

    const Registry& registry_;
    std::string assetsDir_;
    // Loads run one at a time (a scene's load reads its templates, pictures, sounds); readers of what
    // is already there only take `entries_` shared, so games on other threads go on meanwhile.
    std::recursive_mutex loading_;
    std::shared_mutex entries_;
    std::unique_ptr<SceneLoader> loader_;
    std::map<std::string, std::unique_ptr<SceneDef>> scenes_; // by path
    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::map<std::string, std::unique_ptr<Template>> checking_; // read, being checked: may name itself
    std::optional<std::vector<std::string>> buildList_;
    std::map<std::string, std::unique_ptr<std::string>> scenePaths_; // by scene name
    std::map<std::string, std::unique_ptr<PictureInfo>> pictures_;
    std::map<std::string, std::unique_ptr<SoundClip>> sounds_;
    std::map<std::string, std::unique_ptr<std::vector<int16_t>>> samples_; // by path, rate, channels
    std::map<std::string, std::unique_ptr<AnimationController>> animations_;
};

} // namespace pf
