// Kills real headless runs at random moments while they save, hundreds of times, and opens what each
// kill left as the next start of the game would: the file must pass its integrity check, open without
// being moved aside, hold every value a run had reported as done, and never hold half an action.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/SettingsStore.h"
#include "tests/TestGame.h"
#include "tests/engine/StoreFiles.h"

namespace pf::test {
namespace {

#if defined(PINFALL_SANITIZED)
constexpr int kKillsPerLoop = 60; // every run is several times slower under the sanitizers
#else
constexpr int kKillsPerLoop = 150;
#endif

struct Run {
    bool killed = false; ///< false: it had ended by itself
    int code = 0;
    std::string out;
};

// Starts pinfall with `args`, kills it after `delay` (unless it ended before) and returns what it printed.
Run runAndKill(const std::vector<std::string>& args, std::chrono::microseconds delay) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(pipeFds[0]);
        std::vector<char*> argv{const_cast<char*>(PINFALL_BINARY)};
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(PINFALL_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Run r;
    int status = 0;
    auto until = std::chrono::steady_clock::now() + delay;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.killed = WIFSIGNALED(status);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!r.killed) r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        r.out.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    return r;
}

size_t countLines(const std::string& out, const std::string& line) {
    size_t n = 0;
    for (size_t at = 0; (at = out.find(line + "\n", at)) != std::string::npos; at += line.size())
        n += at == 0 || out[at - 1] == '\n';
    return n;
}

// One loop of saving actions, killed again and again over the same data folder.
struct Loop {
    const char* name;
    std::vector<std::string> args;
    // What the file must hold after a run that printed `out`; `wonBefore` is whether any earlier run of
    // this loop had reported a win.
    std::function<void(const Values& saved, const std::string& out, bool& wonBefore,
                       std::vector<std::string>& bad)>
        check;
};

// Kills runs of `loop` until it has made its kills or the deadline has passed (a loaded machine makes
// fewer); `runs` counts the runs made, `killed` those that a kill ended.
void killOver(const Loop& loop, const fs::path& data, uint64_t seed,
              std::chrono::steady_clock::time_point deadline, std::vector<std::string>& bad, int& runs,
              int& killed) {
    std::vector<std::string> args = loop.args;
    args.insert(args.end(), {"--headless", "--data-dir", data.string()});
    // A whole run, to spread the kills over its length.
    auto t0 = std::chrono::steady_clock::now();
    Run whole = runAndKill(args, std::chrono::seconds(60));
    auto length =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    if (whole.killed || whole.code != 0) {
        bad.push_back(fmt::format("{}: a run without a kill ended with {}", loop.name, whole.code));
        return;
    }
    fs::remove_all(data);
    std::mt19937_64 rng(seed);
    bool wonBefore = false;
    for (int k = 0; k < kKillsPerLoop && bad.size() < 5 && std::chrono::steady_clock::now() < deadline; ++k) {
        ++runs;
        // The machine's load changes a run's length; a run that ends before its kill says how long
        // runs take now.
        auto delay = std::uniform_int_distribution<int64_t>(0, length.count())(rng);
        auto began = std::chrono::steady_clock::now();
        Run r = runAndKill(args, std::chrono::microseconds(delay));
        if (!r.killed)
            length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                           began);
        killed += r.killed;
        const std::string store = (data / "settings.db").string();
        std::string where = fmt::format("{} kill {} (seed {})", loop.name, k, seed);
        if (!r.killed && r.code != 0)
            bad.push_back(fmt::format("{}: a run over what a kill left ended with {}", where, r.code));
        if (!fs::exists(store)) continue; // killed before the store was made
        if (std::string check = checkOf(store); check != "ok") {
            bad.push_back(where + ": integrity check: " + check);
            continue;
        }
        std::vector<std::string> said;
        StoreOptions o;
        o.warn = [&](const std::string& m) { said.push_back(m); };
        Values saved;
        {
            SettingsStore s(store, o);
            if (!s.persistent() || !said.empty())
                bad.push_back(where + ": the next start says: " + said.front());
        }
        saved = readStore(store);
        std::vector<std::string> found;
        loop.check(saved, r.out, wonBefore, found);
        for (auto& f : found)
            bad.push_back(where + ": " + f);
    }
}

// The level selection screen with a button for unlock-all, as a level designer might bind one.
std::string selectionWithUnlockAll(const fs::path& dir) {
    std::ifstream in(gameAssets() + "/scenes/LevelSelection.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"])
        if (o.value("id", "") == "canvas")
            o["children"].push_back(nlohmann::json::parse(R"({"name": "Unlock All", "components": [
                {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "UIImage", "picture": "hud_bar"},
                {"type": "UIButton", "onClick": [{"object": "canvas", "type": "LevelSelctionCanvas", "op": "UnlockAll"}]}]})"));
    std::string path = (dir / "selection.json").string();
    std::ofstream(path) << scene.dump();
    return path;
}

std::string script(const fs::path& dir, const char* name, const std::vector<std::string>& lines) {
    std::string path = (dir / name).string();
    std::ofstream out(path);
    for (auto& l : lines)
        out << l << "\n";
    return path;
}

TEST(CrashKill, EveryCommittedValueSurvivesAKillAtAnyMoment) {
    ScratchDir dir;
    uint64_t seed = std::random_device{}();
    if (const char* s = std::getenv("PINFALL_CRASH_SEED")) seed = std::stoull(s);

    // Level 1 won with its solution, replayed from the win panel, twenty times: "Stars", the level and
    // "AdOnFail" are written each time.
    std::vector<std::string> wins;
    for (int k = 0; k < 20; ++k) {
        double t = k * 7.0;
        wins.push_back(fmt::format("{:.4f} shot -1.7000 -2.6099 -1.0143 -2.1751 0.3", t + 1.2));
        wins.push_back(fmt::format("{:.4f} press -0.26 -1.354", t + 6.95));
        wins.push_back(fmt::format("{:.4f} release", t + 6.95 + 1 / 60.0));
    }
    // Unlock all (306 keys) and the D key's erase (heard by 306 buttons), turn about, every few frames.
    std::vector<std::string> unlocks;
    for (int k = 0; k < 100; ++k) {
        double t = 0.5 + k * 4 / 60.0;
        unlocks.push_back(fmt::format("{:.4f} press 0 0", t));
        unlocks.push_back(fmt::format("{:.4f} release", t + 1 / 60.0));
        unlocks.push_back(fmt::format("{:.4f} key D", t + 2 / 60.0));
    }

    const Loop loops[] = {
        {"win",
         {"--scene", "1", "--seconds", "140", "--input", script(dir.path, "wins.txt", wins)},
         [](const Values& saved, const std::string& out, bool& wonBefore, std::vector<std::string>& bad) {
             auto get = [&](const char* k) { return saved.count(k) ? saved.at(k) : 0; };
             wonBefore |= countLines(out, "YouWin!") > 0;
             if (wonBefore && get("1") != 1) bad.push_back("a reported win is not saved");
             if (countLines(out, "Stars- 3") > 0 && get("Stars") != 3)
                 bad.push_back(fmt::format("\"Stars\" reads {} after \"Stars- 3\"", get("Stars")));
             if (get("AdOnFail") < 0 || get("AdOnFail") > 2) bad.push_back("\"AdOnFail\" out of its cycle");
         }},
        {"unlock all and erase",
         {"--seconds", "7.5", "--scene-file", selectionWithUnlockAll(dir.path), "--input",
          script(dir.path, "unlocks.txt", unlocks)},
         [](const Values& saved, const std::string&, bool&, std::vector<std::string>& bad) {
             int open = 0;
             for (int i = 0; i < 306; ++i)
                 open += saved.count(std::to_string(i)) && saved.at(std::to_string(i)) == 1;
             if (open != 0 && open != 306)
                 bad.push_back(fmt::format("half an action: {} of 306 levels open", open));
         }},
    };

    auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::seconds(90);
    std::vector<std::string> bad[2];
    int runs[2] = {0, 0}, killed[2] = {0, 0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i)
        workers.emplace_back([&, i] {
            killOver(loops[i], dir.path / fmt::format("data-{}", i), seed + i, deadline, bad[i], runs[i],
                     killed[i]);
        });
    for (auto& w : workers)
        w.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& b : bad)
        for (auto& m : b)
            ADD_FAILURE() << m;
    std::printf("%d kills of %d runs in %.1f s (seed %llu)\n", killed[0] + killed[1], runs[0] + runs[1],
                seconds, static_cast<unsigned long long>(seed));
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(2 * killed[i], runs[i]) << loops[i].name << ": most runs are killed, not left to end";
}

} // namespace
} // namespace pf::test
