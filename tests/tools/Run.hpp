#pragma once

#include <string>

// The outcome of running a command through the shell.
struct RunResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs command (a shell command line) and collects its output and exit status.
RunResult RunCommand(const std::string& command);
