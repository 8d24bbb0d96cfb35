#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

std::string CommandLine(const std::vector<std::string>& argv)
{
    std::string line;
    for (const auto& a : argv)
        line += (line.empty() ? "" : " ") + a;
    return line;
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    // Keyed by name, so each variable appears once and a later entry wins: A=1 inherited and A=2
    // given leave A=2.
    std::map<std::string, std::string> entries;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        entries[entry.substr(0, entry.find('='))] = entry;
    }
    for (const auto& entry : extra)
        entries[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> merged;
    for (const auto& [name, entry] : entries)
        merged.push_back(entry);
    return merged;
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// the spawn is done. The closing null ends the list, as exec expects.
std::vector<char*> CStrings(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                           const std::string& logPath, int passFd, const std::string& outputPath)
{
    // Close-on-exec keeps this descriptor out of the child, which gets the log only through the
    // copies made on 1 and 2.
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        throw std::runtime_error("cannot open log " + logPath + ": " + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputPath.empty())
        posix_spawn_file_actions_adddup2(&actions, log, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
    // Has to follow the copies of the log, because log may itself be descriptor 3.
    if (passFd != -1)
        posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(extraEnvironment);
    auto argp = CStrings(args);
    auto envp = CStrings(env);
    // The test's own process group: whatever ends the test on a timeout ends
    // its X server and DOSBox too.
    int error = posix_spawnp(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(log);
    // posix_spawnp returns the error number instead of setting errno. Actions and log are released
    // before the throw, as no destructor would do it.
    if (error != 0)
        throw std::runtime_error("cannot start " + CommandLine(argv) + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Running()
{
    // Once collected, the process id may belong to another process, so waitpid must not be called
    // on it again.
    if (ended_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        // A normal exit gives its own code, a signal 128 plus its number: SIGKILL gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return !ended_;
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is checked before the clock, so even a zero timeout notices one that has already
    // ended.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ChildProcess::Kill()
{
    // Running also collects a child that ended by itself, which keeps its real status instead of
    // 137.
    if (pid_ <= 0 || !Running())
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    // Waits for the killed child to be collected, so that no zombie stays behind.
    waitpid(pid_, &status, 0);
    ended_ = true;
    status_ = 128 + SIGKILL;
}

int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
               const std::string& logPath, std::chrono::milliseconds timeout)
{
    ChildProcess child(argv, extraEnvironment, logPath);
    if (!child.WaitForExit(timeout))
        throw std::runtime_error(CommandLine(argv) + " did not end within " + std::to_string(timeout.count()) +
                                 " ms (log: " + logPath + ")");
    return child.ExitStatus();
}

std::string RunCommandOutput(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                             const std::string& logPath, std::chrono::milliseconds timeout)
{
    // Kept apart from the log so that error messages do not mix with the returned text; the file
    // is emptied at each start.
    std::string outputPath = logPath + ".out";
    ChildProcess child(argv, extraEnvironment, logPath, -1, outputPath);
    if (!child.WaitForExit(timeout))
        throw std::runtime_error(CommandLine(argv) + " did not end within " + std::to_string(timeout.count()) +
                                 " ms (log: " + logPath + ")");
    std::ifstream in(outputPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
