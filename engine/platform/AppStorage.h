#pragma once
#include <string>

namespace pf {

/// The app's persistent data folder and the file helpers the game uses on it.
class AppStorage {
public:
    /// `dataDir` empty: a private folder under the system's temporary folder, made when first asked
    /// for and removed with this object (games whose settings live in memory leave nothing behind).
    explicit AppStorage(std::string dataDir);
    ~AppStorage();
    AppStorage(const AppStorage&) = delete;
    AppStorage& operator=(const AppStorage&) = delete;

    /// The folder, without a trailing "/"; made if missing.
    [[nodiscard]] const std::string& persistentDataPath();
    /// The folder given at construction ("" for the private one): where settings files are read from.
    [[nodiscard]] const std::string& configuredDir() const { return configured_; }

    [[nodiscard]] static bool fileExists(const std::string& path);
    /// Returns false when there was nothing to delete or it could not be deleted.
    static bool deleteFile(const std::string& path);

private:
    std::string configured_;
    std::string path_;
    bool temporary_ = false;
};

} // namespace pf
