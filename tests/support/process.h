// Child processes of the end-to-end tests (Xvfb, DOSBox, xdotool): started
// with their own environment and log file, waited for with a bound, and
// killed by their process id when a test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class ChildProcess {
public:
    // argv[0] is looked up in PATH. extraEnvironment entries ("NAME=value")
    // are added to or replace the test's own environment. Standard output and
    // error go to logPath (appended); standard output to outputPath instead
    // when one is given. passFd, if not -1, becomes the child's descriptor 3.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                 const std::string& logPath, int passFd = -1, const std::string& outputPath = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True once the process has ended within the timeout.
    bool WaitForExit(std::chrono::milliseconds timeout);
    bool Running();
    // The exit status (128 + signal for a killed process); valid after the exit.
    int ExitStatus() const { return status_; }
    void Kill();

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

// Runs a command to its end within the timeout and returns its exit status;
// throws with the command line when it does not end in time.
int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
               const std::string& logPath, std::chrono::milliseconds timeout);

// Like RunCommand, and returns what the command wrote to standard output.
std::string RunCommandOutput(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                             const std::string& logPath, std::chrono::milliseconds timeout);
