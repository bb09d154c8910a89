#pragma once
#include <string>

namespace pf {

/// The file `<assets>/<folder>/<name><ext>` that a name authored in a scene, template or build list
/// stands for. A name is relative to its folder: an absolute path, a ".." part or a link that leads
/// out of the assets folder is refused. Returns "" and says why in `why` when refused; a name that
/// is allowed but has no file gets its path (the caller says it is missing).
std::string assetPath(const std::string& assetsDir, const std::string& folder, const std::string& name,
                      const std::string& ext, std::string& why);
/// What is wrong with the name itself, without looking at any file ("" when nothing is).
std::string assetNameProblem(const std::string& name);

} // namespace pf
