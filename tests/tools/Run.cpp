/*
 * Runs a shell command line with its two output streams sent to files in a temporary directory,
 * then reads both back whole and returns them with the exit status.
 */
#include "tests/tools/Run.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/Fixtures.hpp"

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RunResult RunCommand(const std::string& command) {
    testing_support::TempDir dir;
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const int raw = std::system((command + " >" + out + " 2>" + err).c_str());
    RunResult result;
    // system() returns a wait status, from which an exit code can be taken only after a normal
    // exit.
    if (raw != -1 && WIFEXITED(raw)) {
        result.status = WEXITSTATUS(raw);
    }
    result.out = Slurp(out);
    result.err = Slurp(err);
    return result;
}
