#pragma once
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pf {

/// Starts desktop programs (the folder opener) without a shell: every argument reaches the program
/// exactly as given, whatever characters it holds. Programs run on their own; the ones that have
/// ended are collected at the next launch and when the launcher goes away.
class ProcessLauncher {
public:
    /// Takes the place of starting a real program (tests): gets the argument vector, returns "" or an error.
    using Hook = std::function<std::string(const std::vector<std::string>& argv)>;

    ProcessLauncher() = default;
    ~ProcessLauncher();
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    /// Starts argv[0], looked up in PATH, with the rest as its arguments; does not wait for it.
    /// Its standard output goes to standard error, so headless output stays the game's own.
    /// Returns "" or why it could not start.
    std::string launch(const std::vector<std::string>& argv);
    void setHook(Hook hook) { hook_ = std::move(hook); }
    [[nodiscard]] bool hooked() const { return static_cast<bool>(hook_); }
    /// Waits for every program still running; returns their exit codes in launch order (-1: killed).
    std::vector<int> waitAll();

private:
    void collectEnded();

    Hook hook_;
    std::vector<pid_t> running_;
};

} // namespace pf
