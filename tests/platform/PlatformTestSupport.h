#pragma once
// Helpers for the platform suites: a private data folder per case and a game that uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "tests/TestGame.h"

namespace pf::test {

struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("pinfall-platform-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    [[nodiscard]] std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

/// A game over the fixture assets whose data folder is `dataDir`; errors go to `errors` when given.
inline std::unique_ptr<Game> makeGameIn(const std::string& dataDir, std::vector<std::string>* errors = nullptr) {
    GameOptions o;
    o.assetsDir = PINFALL_FIXTURES;
    o.dataDir = dataDir;
    auto g = std::make_unique<Game>(registry(), o);
    if (errors) g->setErrorSink([errors](const std::string& m) { errors->push_back(m); });
    else g->setErrorSink([](const std::string& m) { ADD_FAILURE() << "game error: " << m; });
    return g;
}

} // namespace pf::test
