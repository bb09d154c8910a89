/*
 * Fills caller-owned variables from a JSON object in two passes. Each add() records a key with a
 * pointer to its field, so the fields must still exist whenever read() runs. read() checks every
 * key of the file against those entries while queuing one write per key, and runs the queue only
 * after the whole object has passed.
 */
#include "engine/platform/JsonSettingsFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/TextFile.h"

namespace pf {

void JsonSettingsFile::add(std::string key, std::string& field) { entries_.push_back({std::move(key), &field}); }

void JsonSettingsFile::add(std::string key, bool& field) { entries_.push_back({std::move(key), &field}); }

void JsonSettingsFile::add(std::string key, double& field, double min) {
    entries_.push_back({std::move(key), Number{&field, min}});
}

std::string JsonSettingsFile::read(const std::string& path) const {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link goes on to the reading below
    // instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    nlohmann::json j;
    try {
        j = parseJsonText(readTextFile(path), path);
    } catch (const TextFileError& e) {
        return e.what();
    } catch (const JsonTextError& e) {
        return fmt::format("not valid JSON: {}", e.what());
    }
    if (!j.is_object()) return fmt::format("{}: expected an object of settings", path);

    // Checked in full before anything is written, so a bad file leaves every field as it was.
    std::vector<std::function<void()>> writes;
    for (auto& item : j.items()) {
        // Plain names: clang 14 cannot capture structured bindings in the lambdas below.
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
        if (it == entries_.end()) return fmt::format("{}: key \"{}\": unknown setting", path, key);
        std::string problem;
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                if constexpr (std::is_same_v<F, std::string*>) {
                    if (!value.is_string()) problem = "expected a text";
                    else writes.push_back([field, v = value.get<std::string>()] { *field = v; });
                } else if constexpr (std::is_same_v<F, bool*>) {
                    if (!value.is_boolean()) problem = "expected true or false";
                    else writes.push_back([field, v = value.get<bool>()] { *field = v; });
                } else {
                    // A value that is not a number becomes NAN, so one test rejects wrong types,
                    // non-finite values and those below the minimum. With min 0, the text "5" and
                    // the number -1 both fail, while 0 passes.
                    double v = value.is_number() ? value.get<double>() : NAN;
                    if (!std::isfinite(v) || v < field.min)
                        problem = fmt::format("expected a number not below {}", field.min);
                    else writes.push_back([p = field.field, v] { *p = v; });
                }
            },
            it->field);
        if (!problem.empty()) {
            std::string got = value.dump();
            // Keeps the message short: a dump of 60 characters is cut to its first 37 plus "...",
            // 40 in all.
            if (got.size() > 40) got = got.substr(0, 37) + "...";
            return fmt::format("{}: key \"{}\": {}, got {}", path, key, problem, got);
        }
    }
    for (auto& w : writes) w();
    return {};
}

} // namespace pf
