#pragma once

// Measurements that need a fresh process each time run this same program again in a child role.
// The child reports through a pipe it finds at a fixed descriptor, then ends.

#include <string>
#include <vector>

// In the child: writes message to the parent's pipe and ends the process at once, with code 0:
// tearing down is part of no measurement. Ends with code 1 when the pipe takes less than the
// whole message.
[[noreturn]] void ReportToParentAndExit(const std::string& message);

struct ChildReport {
    double ms = 0;        // wall time from the start of the child to its first bytes
    std::string message;  // everything it wrote to the pipe
};

// Starts this program again with args after its name, standard output to /dev/null, standard
// error appended to log, and waits until it ends. Throws std::runtime_error, naming what and
// log, when it cannot start, or ends without a message or with other than code 0.
ChildReport RunChild(const std::vector<std::string>& args, const std::string& what,
                     const std::string& log);
