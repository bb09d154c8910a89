/*
 * Turns scene, template and build-list JSON into definitions and checks them without building the
 * scene. parseObject makes an ObjectDef tree, copying in templates through the asset cache, and
 * keeps field values as raw JSON. checkObjects then reads those values into scratch components,
 * with a CheckContext that resolves references against the definitions, so parsing has to be
 * complete first. Ids are looked up by scope: a template instance has its own, and values set on
 * it by the placing file use that file's. Problems surface as LoadError; loading_ holds the names
 * of templates in progress, to stop one that contains itself.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/AssetPath.h"
#include "engine/FieldCodecs.h"
#include "engine/AssetCache.h"
#include "engine/Game.h"
#include "engine/JsonText.h"
#include "engine/TextFile.h"

namespace pf {

namespace fs = std::filesystem;

// The result is a reference, so an empty TemplateRef needs a string that outlives the call; the
// static one serves.
const std::string& TemplateRef::name() const {
    static const std::string none;
    return tpl ? tpl->name : none;
}

namespace {

// Object names are what a player of the editor sees; ids are what references use.
std::string describe(const ObjectDef& d) { return d.id.empty() || d.id == d.name ? d.name : d.name + " (id " + d.id + ")"; }

// Never returns, so callers go straight on to use the value they have just tested.
[[noreturn]] void fail(const std::string& file, const std::string& object, const std::string& key, const std::string& msg) {
    throw LoadError(fmt::format("{}: object \"{}\": key \"{}\": {}", file, object, key, msg));
}

// z fills in for a missing third number: callers pass 0 for positions and 1 for scales, so a scale
// of [2, 3] becomes (2, 3, 1). With uniformScale a lone 2 becomes (2, 2, 2).
Vec3 readVec3(const Json& j, const std::string& file, const std::string& obj, const std::string& key, float z, bool uniformScale) {
    if (uniformScale && j.is_number()) {
        float s = j.get<float>();
        return {s, s, s};
    }
    // A lone number turns about z, the usual 2D case: 90 becomes (0, 0, 90).
    if (key == "rotation" && j.is_number()) return {0, 0, j.get<float>()};
    if (!j.is_array() || j.size() < 2 || j.size() > 3 || !std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); }))
        fail(file, obj, key, fmt::format("expected [x, y] or [x, y, z]{}, got {}", uniformScale || key == "rotation" ? " or a number" : "", j.dump()));
    Vec3 v{j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : z};
    // A list entry such as 1e300 is valid JSON but does not fit a float; it turns infinite in the
    // conversion and is refused here.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) fail(file, obj, key, "numbers must be finite");
    return v;
}

// parseObject refuses any key not listed here, so support for a new object key starts with this
// list.
const std::vector<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                              "components", "children", "template", "set"};

} // namespace

// Checks the type and operation names while loading, so a misspelt one is reported with its key
// instead of failing when the binding is used. null gives an empty binding.
void FieldCodec<OpBinding>::read(const Json& j, OpBinding& v, RefContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    // Each contains() comes before the matching [], because indexing a const Json with a missing
    // key is undefined behaviour.
    if (!j.is_object() || !j.contains("object") || !j["object"].is_string() || !j.contains("type") ||
        !j["type"].is_string() || !j.contains("op") || !j["op"].is_string() || (j.contains("arg") && !j["arg"].is_string()))
        fieldError(kind(), j);
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = ctx.assets().registry().find(typeName);
    if (!type) throw FieldError(fmt::format("unknown component type \"{}\"", typeName));
    v.op = j["op"].get<std::string>();
    const OpInfo* op = type->op(v.op);
    if (!op) throw FieldError(fmt::format("{} has no operation \"{}\"", typeName, v.op));
    // A missing arg is read as empty text; operations registered without a text parameter ignore
    // it.
    v.arg = j.value("arg", "");
    v.target = ctx.componentNamed(j["object"].get<std::string>(), typeName);
}

// Returns false without calling anything when the target is empty; otherwise passes on what
// callOperation reports.
bool OpBinding::call(Game& game) const {
    Component* c = target.get();
    if (!c) return false;
    return game.callOperation(*c, op, arg);
}

Color parseColor(const Json& j) {
    const std::string kind = "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb[aa]\")";
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a list of three numbers gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            c[i] = readNumber(j[i], kind);
            if (c[i] < 0 || c[i] > 1) throw FieldError("colour components go from 0 to 1, got " + j.dump());
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Testing the digits first means std::stoi below cannot throw or stop early. The cast to
        // unsigned char is needed because std::isxdigit is undefined for negative values, which
        // bytes of non-ASCII text can be.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); })) {
            // Reads the two hex digits at i as 0 to 1. "#ff800040" gives 255/255 = 1, 128/255 =
            // about 0.5, 0, and alpha 64/255 = about 0.25.
            auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    }
    fieldError(kind, j);
}

// Ids of one file (or one template instance) and the objects they name.
struct SceneLoader::Scope {
    // Points into the definition tree being checked, so that tree must not grow, move or die while
    // the scope is in use.
    std::unordered_map<std::string, const ObjectDef*> ids;
};

namespace {

// Adds the ids below `def` that belong to its scope; a nested template instance adds only its own id.
void collectIds(const ObjectDef& def, std::unordered_map<std::string, const ObjectDef*>& ids) {
    for (auto& c : def.children) {
        // emplace leaves an id that is already there alone, so of two objects with the same id the
        // first in depth-first order is found.
        if (!c.id.empty()) ids.emplace(c.id, &c);
        if (!c.scopeRoot) collectIds(c, ids);
    }
}

// Starts at 1 because the caller has already resolved parts[0], the id or "self". Each further
// part goes to the first child of that name; a missing one ends the walk with nullptr.
const ObjectDef* followPath(const ObjectDef* d, const std::vector<std::string>& parts) {
    for (size_t i = 1; d && i < parts.size(); ++i) {
        const ObjectDef* next = nullptr;
        for (auto& c : d->children)
            if (c.name == parts[i]) {
                next = &c;
                break;
            }
        d = next;
    }
    return d;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string p;
    while (std::getline(ss, p, '/')) parts.push_back(p);
    // std::getline yields nothing for an empty path; the empty part keeps parts[0] valid for
    // callers, which read it unconditionally.
    if (parts.empty()) parts.push_back("");
    return parts;
}

} // namespace

// References are checked against the definitions: the target must exist and carry the component.
class CheckContext final : public RefContext {
public:
    CheckContext(AssetCache& a, const std::unordered_map<std::string, const ObjectDef*>& ids,
                 const ObjectDef& self)
        : assets_(a), ids_(ids), self_(self) {}
    bool checking() const override { return true; }
    // Resolves "id/child/child" or "self/child", where self is the object holding the component.
    // For "self/Arm/Hand" the parts are self, Arm and Hand: the walk starts at self_ and goes down
    // two levels. Throws FieldError rather than returning null.
    const ObjectDef* target(const std::string& path) {
        auto parts = splitPath(path);
        const ObjectDef* d = nullptr;
        // Tested before the ids, so "self" means the holder even if some object has that id.
        if (parts[0] == "self") d = &self_;
        else if (auto it = ids_.find(parts[0]); it != ids_.end()) d = it->second;
        if (!d) throw FieldError(fmt::format("no object with id \"{}\" in this file", parts[0]));
        const ObjectDef* t = followPath(d, parts);
        if (!t) throw FieldError(fmt::format("\"{}\" has no child at \"{}\"", parts[0], path));
        return t;
    }
    // No scene object exists yet, so this and the component lookups return nullptr for a valid
    // reference too; a bad one is reported only by the exception.
    GameObject* object(const std::string& path) override {
        target(path);
        return nullptr;
    }
    // Accepts a component whose registered kinds include the wanted type, so a reference to a base
    // is met by a derived component. componentNamed instead compares the exact type name.
    Component* component(const std::string& path, std::type_index kind, const std::string&) override {
        const ObjectDef* t = target(path);
        for (auto& c : t->components)
            if (c.type->isA(kind)) return nullptr;
        // A base can be listed as a kind without being registered itself; then there is no name to
        // show and the message says "matching".
        const TypeInfo* want = assets_.registry().find(kind);
        throw FieldError(fmt::format("object \"{}\" has no {} component", path, want ? want->name : "matching"));
    }
    Component* componentNamed(const std::string& path, const std::string& typeName) override {
        const ObjectDef* t = target(path);
        for (auto& c : t->components)
            if (c.type->name == typeName) return nullptr;
        throw FieldError(fmt::format("object \"{}\" has no {} component", path, typeName));
    }
    // Asks the cache for the template now, so one that cannot be loaded is reported at the field
    // naming it. LoadError becomes FieldError because checkTree catches only that to add the
    // object and key.
    TemplateRef templateRef(const std::string& name) override {
        try {
            return {&assets_.templ(name)};
        } catch (const LoadError& e) {
            throw FieldError(fmt::format("template \"{}\" cannot be used: {}", name, e.what()));
        }
    }
    // Checks that the name is allowed and the file exists; the contents are not opened here.
    std::string assetFile(const std::string& folder, const std::string& name, const std::string& ext) override {
        std::string why;
        std::string p = assetPath(assets_.assetsDir(), folder, name, ext, why);
        if (p.empty()) throw FieldError(fmt::format("{} name \"{}\" is not allowed: {}", folder, name, why));
        if (!fs::is_regular_file(p)) throw FieldError(fmt::format("no {} file \"{}\" ({})", folder, name, p));
        return p;
    }
    AssetCache& assets() override { return assets_; }

private:
    AssetCache& assets_;
    const std::unordered_map<std::string, const ObjectDef*>& ids_;
    const ObjectDef& self_;
};

SceneLoader::SceneLoader(AssetCache& assets) : assets_(assets) {}
SceneLoader::~SceneLoader() = default;

// Turns file and syntax errors into LoadError, the one type that callers placing or naming a
// template catch.
Json SceneLoader::readJson(const std::string& path) {
    try {
        return parseJsonText(readTextFile(path), path);
    } catch (const TextFileError& e) {
        throw LoadError(e.what());
    } catch (const JsonTextError& e) {
        throw LoadError(e.what());
    }
}

// Keeps the order and any repeats of the file; one bad entry rejects the whole list.
std::vector<std::string> SceneLoader::readBuildList() {
    std::string path = (fs::path(assets_.assetsDir()) / "build.json").string();
    Json j = readJson(path);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw LoadError(fmt::format("{}: key \"scenes\": expected a list of scene names", path));
    std::vector<std::string> names;
    for (auto& s : j["scenes"]) {
        if (!s.is_string()) throw LoadError(fmt::format("{}: key \"scenes\": expected scene names, got {}", path, s.dump()));
        names.push_back(s.get<std::string>());
        // Only the name is looked at here; the file when the scene is loaded.
        if (std::string why = assetNameProblem(names.back()); !why.empty())
            throw LoadError(fmt::format("{}: key \"scenes\": scene name \"{}\" is not allowed: {}", path, names.back(), why));
    }
    return names;
}

std::unique_ptr<Template> SceneLoader::readTemplate(const std::string& name) {
    std::string why;
    std::string path = assetPath(assets_.assetsDir(), "templates", name, ".json", why);
    if (path.empty()) throw LoadError(fmt::format("template name \"{}\" is not allowed: {}", name, why));
    // If reading A leads to B and B leads to another read of A, loading_ is {A, B} at this point
    // and A is found, which ends what would be endless recursion.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
        throw LoadError(fmt::format("template \"{}\" contains itself", name));
    if (!fs::is_regular_file(path)) throw LoadError(fmt::format("no template file {}", path));
    loading_.push_back(name);
    // Pops on exceptions as well. A name left behind by a failed read would make the next attempt
    // claim that the template contains itself.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    Json j = readJson(path);
    auto t = std::make_unique<Template>();
    t->name = name;
    t->file = path;
    // Only parsed here; field values and references wait for checkTemplate.
    t->root = parseObject(j, path, "");
    return t;
}

void SceneLoader::checkTemplate(const Template& t) {
    // The name is on the list during the check too, since template references met there can cause
    // further templates to be read.
    loading_.push_back(t.name);
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    // The braces copy the root into a temporary vector that lives until checkObjects returns, so
    // the pointers its scopes hold stay valid.
    checkObjects({t.root}, t.file);
}

std::unique_ptr<SceneDef> SceneLoader::readScene(const std::string& path) {
    Json j = readJson(path);
    auto def = std::make_unique<SceneDef>();
    def->file = path;
    // The file name without its extension is the default: "cave.json" gives "cave" unless the
    // "name" key replaces it.
    def->name = fs::path(path).stem().string();
    if (!j.is_object()) throw LoadError(fmt::format("{}: expected an object with \"objects\"", path));
    for (auto& [k, v] : j.items()) {
        // Unknown keys are errors, so a misspelt one is not silently ignored.
        if (k != "objects" && k != "gravity" && k != "gravity3d" && k != "name")
            throw LoadError(fmt::format("{}: key \"{}\": unknown scene key", path, k));
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw LoadError(fmt::format("{}: key \"name\": expected a text", path));
        def->name = j["name"].get<std::string>();
    }
    if (j.contains("gravity")) def->gravity = readVec3(j["gravity"], path, "(scene)", "gravity", 0, false).xy();
    if (j.contains("gravity3d")) def->gravity3d = readVec3(j["gravity3d"], path, "(scene)", "gravity3d", 0, false);
    if (!j.contains("objects") || !j["objects"].is_array())
        throw LoadError(fmt::format("{}: key \"objects\": expected a list of objects", path));
    for (auto& o : j["objects"]) def->objects.push_back(parseObject(o, path, ""));
    // Runs once the list is complete: references may name objects further down, and the scopes
    // point into this vector.
    checkObjects(def->objects, path);
    return def;
}

// where is the parent's label, used only in messages, and empty for a root.
ObjectDef SceneLoader::parseObject(const Json& j, const std::string& file, const std::string& where) {
    if (!j.is_object()) throw LoadError(fmt::format("{}: {}expected an object definition, got {}", file, where.empty() ? "" : where + ": ", j.dump().substr(0, 40)));
    std::string label = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                        : j.contains("template") && j["template"].is_string() ? j["template"].get<std::string>()
                                                                               : "GameObject";
    for (auto& [k, v] : j.items())
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), k) == kObjectKeys.end()) fail(file, label, k, "unknown object key");

    ObjectDef def;
    bool instance = j.contains("template");
    if (instance) {
        if (!j["template"].is_string()) fail(file, label, "template", "expected a template name");
        if (j.contains("components") || j.contains("children"))
            fail(file, label, j.contains("components") ? "components" : "children",
                 "a template instance takes only \"set\" and the object keys; change the template instead");
        std::string tname = j["template"].get<std::string>();
        try {
            // A copy, so the keys and overrides applied below change this instance and not the
            // cached template.
            def = assets_.templ(tname).root;
        } catch (const LoadError& e) {
            fail(file, label, "template", e.what());
        }
        def.scopeRoot = true;
        def.templateName = tname;
        // The template root's own id moves to innerId, and id is left for the placing file. If the
        // root is "door" and it is placed as "door1", references inside the template still say
        // "door" while the scene says "door1".
        def.innerId = def.id;
        def.id.clear();
        def.file = file;
    } else {
        def.file = file;
    }

    // A missing key leaves the value as it is: the template's for an instance, the default
    // otherwise. The same goes for the keys below, so a given position replaces the template's and
    // is not added to it.
    auto str = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) fail(file, label, key, "expected a text");
        out = j[key].get<std::string>();
    };
    str("id", def.id);
    str("name", def.name);
    str("tag", def.tag);
    if (j.contains("layer")) {
        if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
            fail(file, label, "layer", "expected a layer number from 0 to 31");
        def.layer = j["layer"].get<int>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) fail(file, label, "active", "expected true or false");
        def.active = j["active"].get<bool>();
    }
    if (j.contains("position")) def.position = readVec3(j["position"], file, label, "position", 0, false);
    if (j.contains("rotation")) def.rotation = readVec3(j["rotation"], file, label, "rotation", 0, false);
    if (j.contains("scale")) def.scale = readVec3(j["scale"], file, label, "scale", 1, true);

    // An instance ends here, since its components and children came with the copy. Overrides go
    // last so that their messages show the name it was given.
    if (instance) {
        if (j.contains("set")) applyOverrides(def, j["set"], file);
        return def;
    }
    if (j.contains("components")) parseComponents(def, j["components"], file);
    if (j.contains("children")) {
        if (!j["children"].is_array()) fail(file, label, "children", "expected a list of objects");
        for (auto& c : j["children"]) def.children.push_back(parseObject(c, file, label));
    }
    return def;
}

void SceneLoader::parseComponents(ObjectDef& def, const Json& list, const std::string& file) {
    if (!list.is_array()) fail(file, def.name, "components", "expected a list of components");
    for (auto& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(file, def.name, "components", "each component needs a \"type\"");
        std::string tname = c["type"].get<std::string>();
        const TypeInfo* type = assets_.registry().find(tname);
        if (!type) fail(file, def.name, "type", fmt::format("unknown component type \"{}\"", tname));
        ComponentDef cd{type, {}};
        // nlohmann::json keeps object keys sorted, so values are stored and later read in
        // alphabetical order, not file order. A property setter must not count on the order in the
        // file.
        for (auto& [k, v] : c.items()) {
            if (k == "type") continue;
            if (k == "enabled") {
                if (!v.is_boolean()) fail(file, def.name, tname + ".enabled", "expected true or false");
                cd.enabled = v.get<bool>();
                continue;
            }
            // Points into the type's fields vector; adding fields to that type later could move
            // them and leave this pointer dangling.
            const FieldInfo* f = type->field(k);
            if (!f) fail(file, def.name, tname + "." + k, fmt::format("{} has no field \"{}\"", tname, k));
            // false marks the value as written in the component's own file, so its references use
            // that scope.
            cd.values.push_back({f, v, false});
        }
        def.components.push_back(std::move(cd));
    }
}

void SceneLoader::applyOverrides(ObjectDef& inst, const Json& set, const std::string& file) {
    if (!set.is_object()) fail(file, inst.name, "set", "expected {\"child/Type.field\": value, …}");
    for (auto& [key, value] : set.items()) {
        // The last slash ends the child path and the first dot after it ends the type.
        // "Arm/Hand/Light.color" gives the path "Arm/Hand", type "Light" and field "color";
        // without a slash the instance root is meant.
        auto slash = key.rfind('/');
        std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
        auto dot = rest.find('.');
        if (dot == std::string::npos) fail(file, inst.name, "set." + key, "expected \"Type.field\" or \"child/Type.field\"");
        std::string typeName = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
        ObjectDef* target = &inst;
        if (!childPath.empty()) {
            std::stringstream ss(childPath);
            std::string part;
            while (target && std::getline(ss, part, '/')) {
                ObjectDef* next = nullptr;
                for (auto& c : target->children)
                    if (c.name == part) {
                        next = &c;
                        break;
                    }
                target = next;
            }
            if (!target) fail(file, inst.name, "set." + key, fmt::format("the template has no child \"{}\"", childPath));
        }
        // Matches the exact type name and takes the first such component.
        auto it = std::find_if(target->components.begin(), target->components.end(),
                               [&](const ComponentDef& c) { return c.type->name == typeName; });
        if (it == target->components.end())
            fail(file, inst.name, "set." + key, fmt::format("object \"{}\" of the template has no {} component", target->name, typeName));
        const FieldInfo* f = it->type->field(fieldName);
        if (!f) fail(file, inst.name, "set." + key, fmt::format("{} has no field \"{}\"", typeName, fieldName));
        // Appended after the template's own value, not in place of it. With 2 from the template
        // and 5 here, checkTree reads 2 and then 5, so a plain field ends at 5. true makes
        // references in the value resolve in the outer scope.
        it->values.push_back({f, value, true});
    }
}

// scope holds the ids of the file or instance that def belongs to; outer is the scope around that
// instance, or null when there is none.
void SceneLoader::checkTree(const ObjectDef& def, Scope& scope, Scope* outer, const std::string& file) {
    for (auto& cd : def.components) {
        // The scratch component belongs to no game, so field setters and validate() must work
        // without calling game().
        auto scratch = cd.type->create();
        for (auto& fv : cd.values) {
            // Overrides of a template instance refer to the file that placed it.
            Scope* s = fv.outer && outer ? outer : &scope;
            // Only the ids depend on who wrote the value; "self" is the object holding the
            // component even for an override.
            CheckContext ctx(assets_, s->ids, def);
            try {
                fv.field->read(*scratch, fv.value, ctx);
            } catch (const FieldError& e) {
                fail(file, describe(def), cd.type->name + "." + fv.field->name, e.what());
            }
        }
        // Runs after the last value, overrides included, so it judges the final combination, and
        // also for components with no authored values. An empty text means no problem.
        std::string err = scratch->validate();
        if (!err.empty()) fail(file, describe(def), cd.type->name, err);
    }
    for (auto& c : def.children) {
        if (c.scopeRoot) {
            Scope inner;
            // Inside the instance its root answers to the template's own id; the id given where it
            // was placed is already in the surrounding scope.
            if (!c.innerId.empty()) inner.ids.emplace(c.innerId, &c);
            collectIds(c, inner.ids);
            checkTree(c, inner, &scope, file);
        } else {
            // A plain child shares its parent's scopes, so overrides deeper in an instance still
            // find the ids of the file that placed it.
            checkTree(c, scope, outer, file);
        }
    }
}

// Collects the ids of the whole list before checking any value, so a root may refer to one that
// comes after it.
void SceneLoader::checkObjects(const std::vector<ObjectDef>& roots, const std::string& file) {
    Scope top;
    for (auto& r : roots) {
        if (!r.id.empty()) top.ids.emplace(r.id, &r);
        if (!r.scopeRoot) collectIds(r, top.ids);
    }
    for (auto& r : roots) {
        if (r.scopeRoot) {
            Scope inner;
            if (!r.innerId.empty()) inner.ids.emplace(r.innerId, &r);
            collectIds(r, inner.ids);
            // top becomes the outer scope, where references in this instance's overrides are
            // looked up.
            checkTree(r, inner, &top, file);
        } else {
            checkTree(r, top, nullptr, file);
        }
    }
}

} // namespace pf
