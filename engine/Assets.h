#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Registry.h"

namespace pf {

/// One authored value waiting to be read into a component. `outer` values come from a template
/// instance's overrides and refer to objects of the file that placed the template.
struct FieldValue {
    const FieldInfo* field = nullptr;
    Json value;
    bool outer = false;
};

struct ComponentDef {
    const TypeInfo* type = nullptr;
    std::vector<FieldValue> values;
    bool enabled = true; ///< authored as "enabled": false for parts that start switched off
};

/// An object as authored in a scene or template file, with template instances already merged in.
struct ObjectDef {
    std::string id;
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    bool scopeRoot = false;   ///< a template instance: ids inside it are its own
    std::string innerId;      ///< for a template instance, its root's id inside the template
    std::string templateName; ///< for a template instance, the template it came from
    std::string file;         ///< the file that authored it, for messages
};

/// A template: a tree of objects that can be placed in scenes and cloned at run time.
struct Template {
    std::string name;
    std::string file;
    ObjectDef root;
};

struct TemplateRef {
    const Template* tpl = nullptr;
    explicit operator bool() const { return tpl != nullptr; }
    [[nodiscard]] const std::string& name() const;
};

struct PictureRef {
    std::string name;
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const PictureRef& o) const { return path == o.path; }
};

struct SoundRef {
    std::string name;
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const SoundRef& o) const { return path == o.path; }
};

struct SceneDef {
    std::string name;
    std::string file;
    Vec2 gravity{0, -9.81f};
    Vec3 gravity3d{0, -9.81f, 0};
    std::vector<ObjectDef> objects;
};

} // namespace pf
