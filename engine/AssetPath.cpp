/*
 * Turns an authored name into a file path in two stages: the spelling of the name is checked
 * first, then, if the file exists, where its links really lead.
 */
#include "engine/AssetPath.h"

#include <filesystem>

namespace pf {

namespace fs = std::filesystem;

std::string assetNameProblem(const std::string& name) {
    if (name.empty()) return "an empty name is not allowed";
    if (name.find('\0') != std::string::npos) return "a name cannot hold a zero byte";
    fs::path rel(name);
    if (rel.has_root_name() || rel.has_root_directory())
        return "names are relative to the assets folder; an absolute path is not allowed";
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    for (auto& part : rel)
        if (part == "..") return "names stay inside the assets folder; \"..\" is not allowed";
    return {};
}

std::string assetPath(const std::string& assetsDir, const std::string& folder, const std::string& name,
                      const std::string& ext, std::string& why) {
    auto refuse = [&](std::string message) {
        why = std::move(message);
        return std::string();
    };
    if (std::string problem = assetNameProblem(name); !problem.empty()) return refuse(problem);
    fs::path full = fs::path(assetsDir) / folder / (name + ext);
    std::error_code ec;
    // A missing file has no links to resolve; its plain path goes back for the caller to report.
    if (!fs::exists(full, ec)) return full.string();
    fs::path root = fs::canonical(assetsDir, ec);
    fs::path real = ec ? fs::path() : fs::canonical(full, ec);
    if (ec) return full.string();
    auto r = root.native(), f = real.native();
    // The character after the root must be a slash: with root "/data/assets", the file
    // "/data/assets2/x" shares the prefix but has '2' there and is refused.
    if (f.size() <= r.size() || f.compare(0, r.size(), r) != 0 || f[r.size()] != '/')
        return refuse("it is a link that leads out of the assets folder (to " + f + ")");
    return full.string();
}

} // namespace pf
