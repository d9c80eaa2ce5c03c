// A program's start as a player sees it, from outside: from its start to the first showing of the
// picture its window then keeps (the main menu once it has settled), then its CPU at rest and its
// peak memory. It looks at the screen only, so it measures any program alike: the Linux build and
// the Windows build under Wine.
// Usage: vaelmoor-bench-window [--settle=S] [--idle=S] [--also=PID]... -- COMMAND [ARG...]
// Prints one JSON object: {"ms": start to the first frame of the settled picture, "window_ms":
// start to the screen's first change (the window's first picture), "cpu_percent":
// the share of a core the program (its process group, and each PID of --also: the Wine server it
// talks to) spent over the idle seconds after it settled, "rss_kb": the peak resident memory of
// its process group's processes, summed}. The program is then ended.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would break other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// Three full-height columns of the screen, at a quarter, half and three quarters of its width:
// the menu's title, buttons and background cross them; three small requests a look.
std::vector<unsigned long> Look(Display* display) {
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    std::vector<unsigned long> pixels;
    for (const int x : {width / 4, width / 2, 3 * width / 4}) {
        XImage* image =
            XGetImage(display, root, x, 0, 1, static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            continue;
        }
        for (int y = 0; y < height; ++y) {
            pixels.push_back(XGetPixel(image, 0, y));
        }
        XDestroyImage(image);
    }
    return pixels;
}

// The processes of a process group, by their /proc entries.
std::vector<int> Group(int group) {
    std::vector<int> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid > 0 && getpgid(pid) == group) {
            found.push_back(pid);
        }
    }
    closedir(proc);
    return found;
}

// User and system CPU of a process so far, in clock ticks.
long long Ticks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) {
            utime = std::atoll(field.c_str());
        } else if (k == 15) {
            stime = std::atoll(field.c_str());
        }
    }
    return utime + stime;
}

long PeakKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

long long TicksOf(const std::vector<int>& pids) {
    long long sum = 0;
    for (const int pid : pids) {
        sum += Ticks(pid);
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    double settle = 2, idle = 5;
    std::vector<int> also;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        const std::string arg = argv[first];
        if (arg.rfind("--settle=", 0) == 0) {
            settle = std::atof(arg.c_str() + 9);
        } else if (arg.rfind("--idle=", 0) == 0) {
            idle = std::atof(arg.c_str() + 7);
        } else if (arg.rfind("--also=", 0) == 0) {
            also.push_back(std::atoi(arg.c_str() + 7));
        } else {
            std::cerr << "vaelmoor-bench-window: unknown argument " << arg << '\n';
            return 2;
        }
    }
    if (first + 1 >= argc) {
        std::cerr << "usage: vaelmoor-bench-window [--settle=S] [--idle=S] [--also=PID]... -- "
                     "COMMAND [ARG...]\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "vaelmoor-bench-window: no display\n";
        return 1;
    }
    const std::vector<unsigned long> before = Look(display);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    setpgid(child, child);

    // Looks every 2 ms; the last change ends the wait once nothing has changed for settle s.
    std::vector<unsigned long> shown = before;
    Clock::time_point changed = start;
    Clock::time_point appeared = start;  // the first change: the window, its first picture
    bool ended = false;
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const Clock::time_point now = Clock::now();
        std::vector<unsigned long> seen = Look(display);
        if (seen != shown) {
            if (shown == before) {
                appeared = now;
            }
            shown = std::move(seen);
            changed = now;
        } else if (shown != before && now - changed > std::chrono::duration<double>(settle)) {
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            ended = true;
            break;
        }
        if (now - start > std::chrono::seconds(120)) {
            break;
        }
    }
    nlohmann::json result;
    if (!ended && shown != before) {
        result["ms"] = std::chrono::duration<double, std::milli>(changed - start).count();
        result["window_ms"] = std::chrono::duration<double, std::milli>(appeared - start).count();
        const std::vector<int> group = Group(child);
        std::vector<int> counted = group;
        counted.insert(counted.end(), also.begin(), also.end());
        const long long ticks = TicksOf(counted);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(idle));
        const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
        result["cpu_percent"] = 100.0 * static_cast<double>(TicksOf(counted) - ticks) /
                                static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
        long peak = 0;
        for (const int pid : Group(child)) {
            peak += PeakKb(pid);
        }
        result["rss_kb"] = peak;
    }
    kill(-child, SIGTERM);
    for (int k = 0; k < 300 && waitpid(child, nullptr, WNOHANG) != child; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (!result.contains("ms")) {
        std::cerr << "vaelmoor-bench-window: " << (ended ? "the program ended" : "nothing showed")
                  << " before its window settled\n";
        return 1;
    }
    std::cout << result.dump() << '\n';
    return 0;
}
