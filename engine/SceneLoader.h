#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace pf {

class AssetCache;

/// Authored data that cannot be used. The message names the file, the object and the key; nothing of
/// the file is used.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads scene, template and build-list files (JSON under the assets folder) and checks them whole:
/// syntax, types, fields, value types and references. See docs/scene-format.md. It keeps nothing:
/// the asset cache keeps what it reads, and only asks it while holding its load lock.
class SceneLoader {
public:
    explicit SceneLoader(AssetCache& assets);
    ~SceneLoader();

    std::unique_ptr<SceneDef> readScene(const std::string& path);
    /// Reads a template without checking its references (it may name itself); checkTemplate follows.
    std::unique_ptr<Template> readTemplate(const std::string& name);
    void checkTemplate(const Template& t);
    /// The scene names of assets/build.json, in build order.
    std::vector<std::string> readBuildList();

private:
    struct Scope;
    Json readJson(const std::string& path);
    ObjectDef parseObject(const Json& j, const std::string& file, const std::string& where);
    void parseComponents(ObjectDef& def, const Json& list, const std::string& file);
    void applyOverrides(ObjectDef& inst, const Json& set, const std::string& file);
    void checkTree(const ObjectDef& def, Scope& scope, Scope* outer, const std::string& file);
    void checkObjects(const std::vector<ObjectDef>& roots, const std::string& file);

    AssetCache& assets_;
    std::vector<std::string> loading_; // templates being read, to report cycles
};

} // namespace pf
