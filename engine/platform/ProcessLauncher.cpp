/*
 * Spawns programs directly from an argument vector and keeps their process ids until they have
 * been waited for. A hook, when set, replaces the spawn entirely, so hooked launches never enter
 * the running list. Ended children are reaped without blocking at later launches and at
 * destruction, while waitAll() blocks until the list is done.
 */
#include "engine/platform/ProcessLauncher.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

namespace pf {

namespace {
int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
} // namespace

ProcessLauncher::~ProcessLauncher() { collectEnded(); }

std::string ProcessLauncher::launch(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return "no program to start";
    if (hook_) return hook_(argv);
    collectEnded();

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // posix_spawnp takes non-const pointers to the caller's strings, so argv must stay unchanged
    // until it returns.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself rather than setting errno.
    if (err != 0) return fmt::format("cannot start {}: {}", argv[0], std::strerror(err));
    running_.push_back(pid);
    return {};
}

void ProcessLauncher::collectEnded() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so the id is dropped too.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

std::vector<int> ProcessLauncher::waitAll() {
    std::vector<int> codes;
    for (pid_t pid : running_) {
        int status = 0;
        pid_t r;
        // A signal can interrupt the wait, which is then simply repeated.
        do r = waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        codes.push_back(r == pid ? exitCode(status) : -1);
    }
    running_.clear();
    return codes;
}

} // namespace pf
