// The pinfall command as a script or a player's shell meets it: arguments it cannot honour and files
// it must not read are refused with a message and a non-zero code, never a crash or a hang; a run
// that could not do all it was asked ends non-zero; the game starts whatever the data folder holds.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/TestGame.h"
#include "tests/engine/StoreFiles.h"

namespace pf::test {
namespace {

struct Ran {
    int code = -1; ///< exit code; -1 when killed for taking too long or by a signal
    std::string err;
};

// Runs the game's binary with `args`; standard output is dropped.
Ran runPinfall(const std::vector<std::string>& args, const fs::path& scratch) {
    // Built before the fork so that both processes have it: the child opens the file as its
    // standard error and the parent reads it once the child has ended.
    std::string errFile = (scratch / "stderr.txt").string();
    pid_t pid = ::fork();
    if (pid == 0) {
        int out = ::open("/dev/null", O_WRONLY);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // execv takes pointers to non-const char, hence the casts; the strings belong to `args`,
        // which stays alive until the call.
        std::vector<char*> argv{const_cast<char*>(PINFALL_BINARY)};
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null. It returns only on failure, and then
        // _exit ends the child without running the parent's exit handlers or flushing its copied
        // buffers; no case expects 127, so a binary that cannot start fails the test.
        argv.push_back(nullptr);
        ::execv(PINFALL_BINARY, argv.data());
        ::_exit(127);
    }
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With WNOHANG the call gives 0 while the child still runs, so the loop can watch the clock; a
    // blocking wait would hang the test along with the game.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return {-1, "killed after 30 s"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal has no exit code and gives -1, which no case expects, so a crash
    // cannot pass for a refusal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, bytesOf(errFile)};
}

struct ArgCase {
    const char* name;
    // An empty `says` demands that standard error is empty, not merely that nothing is looked for.
    std::vector<std::string> args; ///< "{dir}" stands for a scratch folder, "{fixtures}" for the fixtures
    int code;
    const char* says;
};

// In these cases 2 goes with options and input files that are refused, 1 with scene files that
// cannot be loaded, and 3 with a capture that could not be written.
const ArgCase kArgCases[] = {
    {"plain_run", {"--scene", "1", "--frames", "10"}, 0, ""},
    {"seconds_nan", {"--seconds", "nan"}, 2, "--seconds: expected a number of seconds"},
    {"seconds_inf", {"--seconds", "inf"}, 2, "--seconds"},
    {"seconds_huge", {"--seconds", "2e17"}, 2, "--seconds"},
    {"frames_huge", {"--frames", "9000000000000"}, 2, "--frames"},
    {"screenshot_after_the_end",
     {"--frames", "10", "--screenshot", "{dir}/s.png@5"},
     2,
     "no frame at 5 s to capture"},
    {"screenshot_of_no_frame", {"--frames", "0", "--screenshot", "{dir}/s.png"}, 2, "no frame to capture"},
    {"screenshot_time_nan", {"--frames", "5", "--screenshot", "{dir}/s.png@nan"}, 2, "is not PNG@SECONDS"},
    {"screenshot_not_written",
     {"--scene", "1", "--frames", "5", "--screenshot", "{dir}/no/such/folder/s.png"},
     3,
     "screen capture"},
    {"scene_file_folder", {"--scene-file", "{dir}"}, 1, "is a folder, not a file"},
    {"scene_file_device", {"--scene-file", "/dev/zero"}, 1, "/dev/zero: is not a regular file"},
    {"scene_file_pipe", {"--scene-file", "{dir}/pipe"}, 1, "is not a regular file"},
    {"scene_file_too_large", {"--scene-file", "{dir}/large.json"}, 1, "is larger than 4 MB"},
    {"scene_file_huge_number",
     {"--scene-file", "{fixtures}/bad/huge_number.json"},
     1,
     "number 1e999 is out of range"},
    {"scene_file_absolute_template",
     {"--scene-file", "{fixtures}/bad/absolute_template.json"},
     1,
     "an absolute path is not allowed"},
    {"input_device", {"--input", "/dev/zero"}, 2, "is not a regular file"},
    {"input_out_of_range", {"--input", "{dir}/far.txt"}, 2, "far.txt:2: x must be within"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ArgCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ArgCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<ArgCase> {};

TEST_P(CommandLine, RefusesWhatItCannotDoWithAMessageAndACode) {
    const ArgCase& c = GetParam();
    // Every case gets the same set of files, whichever it uses. Nothing ever writes to the pipe,
    // so a plain blocking open for reading would wait until the 30 s kill.
    ScratchDir dir;
    ::mkfifo((dir.path / "pipe").c_str(), 0600);
    // 5 << 20 is 5,242,880 spaces, and the text is still valid JSON, so its size is what there is
    // to refuse.
    std::ofstream(dir.path / "large.json") << std::string(5u << 20, ' ') << "{}";
    // 1e39 fits a double but is beyond the largest float, about 3.4e38; it stands on the second
    // line, which the expected "far.txt:2:" names.
    std::ofstream(dir.path / "far.txt") << "0 press 0 0\n1 move 1e39 0\n";
    std::vector<std::string> args{"--headless", "--data-dir", (dir.path / "data").string()};
    // Taken by value because the placeholders are replaced in place, the first occurrence of each:
    // "{dir}/s.png@5" becomes the scratch path followed by "/s.png@5".
    for (std::string a : c.args) {
        for (auto [from, to] : {std::pair<std::string, std::string>{"{dir}", dir.path.string()},
                                {"{fixtures}", PINFALL_FIXTURES}})
            if (auto at = a.find(from); at != std::string::npos) a.replace(at, from.size(), to);
        args.push_back(a);
    }
    Ran r = runPinfall(args, dir.path);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (*c.says)
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    else
        EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(kArgCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever is at the store's place, the game plays and says so once.
TEST(CommandLine, TheGameStartsWhateverTheDataFolderHolds) {
    struct Case {
        const char* name;
        // Receives the path before anything has been created there, so a case can put a file where
        // the folder would go.
        void (*make)(const fs::path& data);
        const char* says;
    } cases[] = {
        {"a file where the folder should be", [](const fs::path& d) { writeBytes(d, "x"); },
         "its folder cannot be made"},
        {"a damaged store",
         [](const fs::path& d) {
             fs::create_directories(d);
             writeBytes(d / "settings.db", std::string(5000, 'x'));
         },
         "moved to"},
        {"a folder at the store's place",
         [](const fs::path& d) { fs::create_directories(d / "settings.db"); }, "is a folder"},
    };
    for (auto& c : cases) {
        ScratchDir dir;
        fs::path data = dir.path / "data";
        c.make(data);
        // Standard error goes to the scratch folder, not the data folder, so the capture does not
        // disturb what the case prepared.
        Ran r = runPinfall({"--headless", "--scene", "1", "--seconds", "10", "--input",
                            gameAssets() + "/solutions/1.txt", "--data-dir", data.string()},
                           dir.path);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        // Counts line ends: exactly one means a single one-line message, so a second complaint
        // about the same store would fail here.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": said once: " << r.err;
    }
}

} // namespace
} // namespace pf::test
