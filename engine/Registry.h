#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Component.h"

namespace pf {

using Json = nlohmann::json;
class RefContext;

/// An authored value of the wrong shape; the loader adds the file, object and key.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One authored field of a component type: how to read it from a scene file into a component.
struct FieldInfo {
    std::string name;
    std::string kind; ///< what the file must hold, for messages ("number", "object reference", …)
    std::function<void(Component&, const Json&, RefContext&)> read;
};

/// One operation callable by name (delayed and repeated calls, UI bindings, animation events).
struct OpInfo {
    std::string name;
    bool takesText = false;
    std::function<void(Component&, const std::string&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::type_index> kinds; ///< its own type and the registered bases
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    /// For a behaviour type, the moments it has code for (moment::k…).
    uint32_t moments = moment::kAll;

    [[nodiscard]] const FieldInfo* field(const std::string& n) const;
    [[nodiscard]] const OpInfo* op(const std::string& n) const;
    [[nodiscard]] bool isA(std::type_index t) const;
};

/// How an authored value of type T is read. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class TypeBuilder;

/// Every component type, by name: its authored fields and its named operations. The scene loader and
/// the UI bindings go through it only.
class Registry {
public:
    template <class T, class... Bases>
    TypeBuilder<T> add(const std::string& name);

    [[nodiscard]] const TypeInfo* find(const std::string& name) const;
    [[nodiscard]] const TypeInfo* find(std::type_index t) const;
    [[nodiscard]] std::vector<std::string> typeNames() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V, class C>
    TypeBuilder& field(const std::string& name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, FieldCodec<V>::kind(),
                                [member](Component& c, const Json& j, RefContext& ctx) {
                                    FieldCodec<V>::read(j, static_cast<T&>(c).*member, ctx);
                                }});
        return *this;
    }
    /// A field whose value goes through a setter (derived state to refresh).
    template <class V>
    TypeBuilder& property(const std::string& name, std::function<void(T&, V)> set) {
        info_.fields.push_back({name, FieldCodec<V>::kind(),
                                [set](Component& c, const Json& j, RefContext& ctx) {
                                    V v{};
                                    FieldCodec<V>::read(j, v, ctx);
                                    set(static_cast<T&>(c), std::move(v));
                                }});
        return *this;
    }
    template <class C>
    TypeBuilder& op(const std::string& name, void (C::*fn)()) {
        info_.ops.push_back({name, false, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C, class R>
    TypeBuilder& op(const std::string& name, R (C::*fn)()) {
        info_.ops.push_back({name, false, [fn](Component& c, const std::string&) { (void)(static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C>
    TypeBuilder& op(const std::string& name, void (C::*fn)(const std::string&)) {
        info_.ops.push_back({name, true, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
        return *this;
    }
    template <class C>
    TypeBuilder& op(const std::string& name, void (C::*fn)(std::string)) {
        info_.ops.push_back({name, true, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T, class... Bases>
TypeBuilder<T> Registry::add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->kinds = {typeid(T), std::type_index(typeid(Bases))...};
    info->create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<Behaviour, T>) info->moments = momentsOf<T>();
    TypeInfo& ref = *info;
    byType_[typeid(T)] = &ref;
    byName_[name] = std::move(info);
    return TypeBuilder<T>(ref);
}

} // namespace pf
