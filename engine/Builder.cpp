// Turns checked object definitions into live objects: scene loads and template clones.
#include <unordered_map>

#include <fmt/format.h>

#include "engine/FieldCodecs.h"
#include "engine/Game.h"
#include "engine/SceneLoader.h"

namespace pf {

// The ids of one file (or template instance) as built: kept with the objects so they can be cloned.
struct BuildScope {
    std::unordered_map<std::string, Ref<GameObject>> ids;
};

namespace {

// Resolves the references in field values while a build fills in components. Ids are looked up in
// the one scope given, and a failed lookup throws FieldError, which build() reports for that key.
class ApplyContext final : public RefContext {
public:
    ApplyContext(Game& g, BuildScope& scope, GameObject& self) : game_(g), scope_(scope), self_(self) {}
    bool checking() const override { return false; }
    GameObject* object(const std::string& path) override {
        // Only the part before the first slash is an id; the rest is a child path from that
        // object. "arm/hand/tip" looks up "arm", then asks it for "hand/tip". "self" is tested
        // first, so it wins over an id of that spelling, and an id whose object has since been
        // destroyed fails like an unknown one.
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        GameObject* o = nullptr;
        if (first == "self") o = &self_;
        else if (auto it = scope_.ids.find(first); it != scope_.ids.end()) o = it->second.get();
        if (!o) throw FieldError(fmt::format("no object with id \"{}\"", first));
        std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        if (!rest.empty()) o = o->findChild(rest);
        if (!o) throw FieldError(fmt::format("no object at \"{}\"", path));
        return o;
    }
    Component* component(const std::string& path, std::type_index kind, const std::string&) override {
        GameObject* o = object(path);
        // Takes the first match in component order and accepts derived types, while
        // componentNamed() below wants the exact type name.
        for (auto& c : o->components())
            if (c->typeInfo() && c->typeInfo()->isA(kind)) return c.get();
        throw FieldError(fmt::format("object \"{}\" has no such component", path));
    }
    Component* componentNamed(const std::string& path, const std::string& typeName) override {
        GameObject* o = object(path);
        for (auto& c : o->components())
            if (c->typeInfo() && c->typeInfo()->name == typeName) return c.get();
        throw FieldError(fmt::format("object \"{}\" has no {} component", path, typeName));
    }
    TemplateRef templateRef(const std::string& name) override { return {&game_.loadTemplate(name)}; }
    std::string assetFile(const std::string& folder, const std::string& name, const std::string& ext) override {
        std::string file;
        file.reserve(name.size() + ext.size());
        (file = name) += ext;
        return game_.assets().assetPath(folder, file);
    }
    AssetCache& assets() override { return game_.assets(); }

private:
    Game& game_;
    BuildScope& scope_;
    GameObject& self_;
};

struct PendingValue {
    Component* component;
    const FieldValue* value;
    BuildScope* scope;
};

} // namespace

// Works in passes: create every object and component, pose the first root, read the field values,
// announce the components, then activate the roots. Reading waits for the whole tree because a
// value may name an object that comes later in the file. `like` is the object being cloned, if
// any, and supplies the ids that references can fall back on.
std::vector<GameObject*> Game::build(const std::vector<const ObjectDef*>& defs, const Pose* rootPose,
                                     const GameObject* like) {
    std::vector<PendingValue> pending;
    std::vector<Component*> made;
    std::vector<GameObject*> roots;

    using ScopePtr = std::shared_ptr<BuildScope>;
    // A std::function, captured by reference, so that the lambda can call itself for children. A
    // parent and its components are made before its children, and the later passes over values and
    // components keep that order.
    std::function<GameObject*(const ObjectDef&, GameObject*, const ScopePtr&, const ScopePtr&)> create =
        [&](const ObjectDef& d, GameObject* par, const ScopePtr& scope, const ScopePtr& outer) -> GameObject* {
        auto obj = std::make_unique<GameObject>(d.name);
        GameObject& o = *obj;
        attach(o);
        objects_.push_back(std::move(obj));
        o.tag_ = d.tag;
        o.layer_ = d.layer;
        o.activeSelf_ = d.active;
        o.localPosition_ = d.position;
        o.localEuler_ = d.rotation;
        o.localScale_ = d.scale;
        o.serial_ = nextTransformSerial();
        o.parent_ = par;
        o.def_ = &d;
        o.scope_ = scope;
        o.outerScope_ = outer;
        if (par) par->children_.push_back(&o);
        treeChanged();
        // A clone's own parts take over its ids; ids of everything else still name the originals.
        if (!d.id.empty()) scope->ids.insert_or_assign(d.id, Ref<GameObject>(&o));
        ScopePtr inner = scope, innerOuter = outer;
        // A template instance is known by two ids: its own in the file that placed it, and innerId
        // inside the template. Its contents go into a new scope, so two instances that both hold
        // an id "pin" do not overwrite each other.
        if (d.scopeRoot) {
            inner = std::make_shared<BuildScope>();
            innerOuter = scope;
            if (!d.innerId.empty()) inner->ids.emplace(d.innerId, Ref<GameObject>(&o));
        }
        for (auto& cd : d.components) {
            auto c = cd.type->create();
            c->owner_ = &o;
            c->type_ = cd.type;
            c->enabled_ = cd.enabled;
            attach(*c); // references to it resolve while fields are read
            Component* cp = c.get();
            o.components_.push_back(std::move(c));
            // The component list has just grown, so earlier lookup results may no longer hold.
            o.lookups_.clear();
            made.push_back(cp);
            // Override values refer to the file that placed the template, so they resolve one
            // scope further out. Where there is no outer scope, as at the top of a plain scene
            // load, the inner one serves.
            for (auto& v : cd.values) pending.push_back({cp, &v, (v.outer && innerOuter ? innerOuter : inner).get()});
        }
        for (auto& ch : d.children) create(ch, &o, inner, innerOuter);
        return &o;
    };

    // The id table is copied, so the clone's ids replace entries in its own table while the
    // original's stays as it was.
    ScopePtr top = like && like->scope_ ? std::make_shared<BuildScope>(*like->scope_) : std::make_shared<BuildScope>();
    ScopePtr topOuter = like ? like->outerScope_ : nullptr;
    for (const ObjectDef* d : defs) {
        GameObject* r = create(*d, nullptr, top, topOuter);
        roots_.push_back(r);
        treeChanged();
        roots.push_back(r);
    }
    // Only the first root takes the given pose; others keep their authored one. The fields are
    // written directly, so the world pose has to be dropped by hand.
    if (rootPose && !roots.empty()) {
        roots[0]->localPosition_ = rootPose->position;
        roots[0]->localEuler_ = rootPose->euler;
        roots[0]->forgetWorld();
    }
    for (auto& p : pending) {
        ApplyContext ctx(*this, *p.scope, p.component->gameObject());
        // Caught per value, so one bad reference is reported and the remaining values are still
        // read.
        try {
            p.value->field->read(*p.component, p.value->value, ctx);
        } catch (const FieldError& e) {
            // Checked at load time; a reference to an object destroyed since then lands here.
            reportError(fmt::format("object \"{}\": key \"{}.{}\": {}", p.component->gameObject().name(),
                                    p.component->typeInfo()->name, p.value->field->name, e.what()));
        }
    }
    // By now the field values of the whole batch have been read, so onCreated() can follow
    // references to other new components. The moments are copied from the type first, replacing
    // the default that claims them all.
    for (Component* c : made) {
        if (auto* b = c->asBehaviour()) {
            b->moments_ = c->type_->moments;
            behaviours_.push_back(b);
            ++behavioursVersion_;
        }
        if (c->ticks()) tickers_.push_back(c);
        c->created_ = true;
        guarded("created", [&] { c->onCreated(); });
    }
    // Comes last, so code run by activation meets a batch that is fully linked, filled in and
    // announced.
    for (GameObject* r : roots) r->refreshActive(true);
    return roots;
}

} // namespace pf
