/*
 * Looks up component types by name or C++ type, and a type's fields and operations by name; a miss
 * gives nullptr rather than an error, so callers word their own message.
 */
#include "engine/Registry.h"

#include <algorithm>

namespace pf {

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// Only the type itself and the bases listed in add() match; a C++ base left out there does not.
bool TypeInfo::isA(std::type_index t) const { return std::find(kinds.begin(), kinds.end(), t) != kinds.end(); }

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

} // namespace pf
