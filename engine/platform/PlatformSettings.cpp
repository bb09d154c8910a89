/*
 * Ties each platform setting to its JSON key and leaves the reading and checking to
 * JsonSettingsFile.
 */
#include "engine/platform/PlatformSettings.h"

#include "engine/platform/JsonSettingsFile.h"

namespace pf {

std::string PlatformSettings::loadFile(const std::string& path) {
    JsonSettingsFile f;
    f.add("storePageUrl", storePageUrl);
    f.add("privacyPolicyUrl", privacyPolicyUrl);
    f.add("folderOpener", folderOpener);
    return f.read(path);
}

} // namespace pf
