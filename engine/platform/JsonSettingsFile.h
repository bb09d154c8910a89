#pragma once
#include <string>
#include <variant>
#include <vector>

namespace pf {

/// Reads a flat JSON object of settings into named fields. Either every key of the file is applied
/// or, when anything is wrong (bad JSON, unknown key, wrong type, number out of range), none is.
class JsonSettingsFile {
public:
    void add(std::string key, std::string& field);
    void add(std::string key, bool& field);
    /// Accepts finite numbers not below `min`.
    void add(std::string key, double& field, double min);

    /// Returns "" when applied (or when there is no file at `path`), otherwise a message naming the
    /// file and, where there is one, the key.
    [[nodiscard]] std::string read(const std::string& path) const;

private:
    struct Number {
        double* field;
        double min;
    };
    struct Entry {
        std::string key;
        std::variant<std::string*, bool*, Number> field;
    };
    std::vector<Entry> entries_;
};

} // namespace pf
