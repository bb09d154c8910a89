#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace pf {

class Game;

/// Authored data that cannot be used. The message names the file, the object and the key; nothing of
/// the file is used.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads scene, template and build-list files (JSON under the assets folder) and checks them whole:
/// syntax, types, fields, value types and references. See docs/scene-format.md.
class SceneLoader {
public:
    SceneLoader(Game& game, std::string assetsDir);
    ~SceneLoader();

    /// Reads and checks a scene file; parsed scenes are kept, so loading one again is cheap.
    const SceneDef& scene(const std::string& path);
    /// The template `assets/templates/<name>.json`, read and checked on first use.
    const Template& templ(const std::string& name);
    /// The scene names of assets/build.json, in build order.
    std::vector<std::string> buildList();
    [[nodiscard]] std::string scenePath(const std::string& sceneName) const;
    [[nodiscard]] const std::string& assetsDir() const { return assetsDir_; }

private:
    struct Scope;
    Json readJson(const std::string& path);
    ObjectDef parseObject(const Json& j, const std::string& file, const std::string& where);
    void parseComponents(ObjectDef& def, const Json& list, const std::string& file);
    void applyOverrides(ObjectDef& inst, const Json& set, const std::string& file);
    void checkTree(const ObjectDef& def, Scope& scope, Scope* outer, const std::string& file);
    void checkObjects(const std::vector<ObjectDef>& roots, const std::string& file);

    Game& game_;
    std::string assetsDir_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::map<std::string, std::unique_ptr<SceneDef>> scenes_;
    std::vector<std::string> loading_; // templates being read, to report cycles
};

} // namespace pf
