// The system's requests to stop reach the game started as a player starts it: each ends the run
// as a close does, with exit code 0 and the four trace lines of a whole run. The game is
// VAELMOOR_GAME, beside the bundled Assets (or a copy of both); its output goes to files.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kWholeRun =
    "Application::Application()\n"
    "Application::Initialize()\n"
    "Application::Run()\n"
    "Application::~Application()\n";

// What the system gives a program that ends on its own no more: it is then ended by force, with
// this exit code.
constexpr DWORD kTerminated = 99;

// The time a game takes to end once it closes. Wine on an X server without a window manager
// waits 2 s for a closed window to be withdrawn.
constexpr auto kClosing = 5s;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string lines;
    for (const char c : text.str()) {
        if (c != '\r') {
            lines += c;
        }
    }
    return lines;
}

// The game, started with its standard output and error in files of a folder of its own, killed
// if still running when this ends.
class Game {
public:
    explicit Game(DWORD creationFlags = 0,
                  const std::filesystem::path& program = std::filesystem::path(VAELMOOR_GAME),
                  const std::wstring& arguments = L"") {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) /
                  ("vaelmoor-stop-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(++count_));
        std::filesystem::create_directories(folder_);
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        const auto open = [&](const char* name) {
            return CreateFileW((folder_ / name).wstring().c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        out_ = open("out.txt");
        err_ = open("err.txt");
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out_;
        startup.hStdError = err_;
        SetEnvironmentVariableW(L"ALSOFT_DRIVERS", L"null");  // no sound device here
        // Its full path, drive and all, as Explorer starts it.
        const std::wstring game = std::filesystem::absolute(program).wstring();
        std::wstring line = L"\"" + game + L"\"" + arguments;
        started_ = CreateProcessW(game.c_str(), line.data(), nullptr, nullptr, TRUE, creationFlags,
                                  nullptr, nullptr, &startup, &process_) != 0;
    }
    ~Game() {
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, kTerminated);
                WaitForSingleObject(process_.hProcess, 5000);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(out_);
        CloseHandle(err_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Started() const { return started_; }
    DWORD Id() const { return process_.dwProcessId; }
    std::string Output() const { return ReadFile(folder_ / "out.txt"); }
    std::string Errors() const { return ReadFile(folder_ / "err.txt"); }
    bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // Whether the game is at rest in its main loop within the time: its window shown, and its
    // loading over, which spends the processor (its trace is in a buffer until it ends).
    bool WaitForTheMainLoop(std::chrono::seconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        const auto busy = [this] {
            FILETIME created, ended, kernel, user;
            GetProcessTimes(process_.hProcess, &created, &ended, &kernel, &user);
            const auto ticks = [](FILETIME time) {
                return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                       time.dwLowDateTime;
            };
            return ticks(kernel) + ticks(user);  // 100 ns
        };
        bool shown = false;
        unsigned long long before = busy();
        while (Running() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(500ms);
            const unsigned long long now = busy();
            if (!shown) {
                for (const HWND window : Windows()) {
                    wchar_t title[16] = {};
                    GetWindowTextW(window, title, 16);
                    shown =
                        shown || (IsWindowVisible(window) && std::wstring(title) == L"Vaelmoor");
                }
            } else if (now - before < 500'000) {  // under a tenth of the time
                return true;
            }
            before = now;
        }
        return false;
    }

    // The exit code once it has ended within the time; kTerminated if it had not.
    DWORD EndWithin(std::chrono::milliseconds limit) {
        if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) ==
            WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, kTerminated);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        DWORD code = kTerminated;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    // Its top-level windows, shown or not, as the system finds them to end a session.
    std::vector<HWND> Windows() const {
        struct Search {
            DWORD process;
            std::vector<HWND> found;
        } search{process_.dwProcessId, {}};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto& state = *reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == state.process) {
                    state.found.push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

private:
    static inline int count_ = 0;
    std::filesystem::path folder_;
    HANDLE out_ = INVALID_HANDLE_VALUE;
    HANDLE err_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// Sends message to every window as the system does when a session ends: each in turn, one at a
// time, an answer awaited up to its time for a program that hangs (5 s). Returns the answers,
// 0 for a window that gave none (gone meanwhile, or too slow).
std::vector<LRESULT> SendToEach(const std::vector<HWND>& windows, UINT message, WPARAM wParam,
                                LPARAM lParam) {
    std::vector<LRESULT> answers;
    for (const HWND window : windows) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 5000, &answer) == 0) {
            answer = 0;
        }
        answers.push_back(static_cast<LRESULT>(answer));
    }
    return answers;
}

// A console of the test's own, which the game, a GUI program started from it, takes on (as from
// a Command Prompt); the test itself takes the console's events and carries on. Whether there is
// one, with the system's error if not.
std::string OwnConsole() {
    FreeConsole();  // Wine's stand-in for a console, where there is no terminal, takes no events
    if (!AllocConsole()) {
        return "no console (error " + std::to_string(GetLastError()) + ")";
    }
    SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
    return {};
}

// Whether the console can send event to a process group, with the system's error if not: the
// test's own group takes it first.
std::string ConsoleSends(DWORD event) {
    if (!GenerateConsoleCtrlEvent(event, 0)) {
        return "the console sends no event " + std::to_string(event) + " (error " +
               std::to_string(GetLastError()) + ")";
    }
    std::this_thread::sleep_for(200ms);
    return {};
}

TEST(GameStop, CtrlCInTheConsoleItWasStartedFromEndsTheRunAsACloseDoes) {
    ASSERT_EQ(OwnConsole(), "");
    ASSERT_EQ(ConsoleSends(CTRL_C_EVENT), "");
    Game game;
    ASSERT_TRUE(game.Started()) << "error " << GetLastError();
    ASSERT_TRUE(game.WaitForTheMainLoop(60s)) << game.Output() << game.Errors();
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << "error " << GetLastError();
    EXPECT_EQ(game.EndWithin(kClosing), 0u) << "still running after Ctrl+C";
    EXPECT_EQ(game.Output(), kWholeRun) << game.Errors();
}

// Started in a process group of its own, Ctrl+Break is what reaches it alone.
TEST(GameStop, CtrlBreakToItsProcessGroupEndsTheRunAsACloseDoes) {
    ASSERT_EQ(OwnConsole(), "");
    if (const std::string why = ConsoleSends(CTRL_BREAK_EVENT); !why.empty()) {
        GTEST_SKIP() << why;  // Wine 8 sends Ctrl+C alone
    }
    Game game(CREATE_NEW_PROCESS_GROUP);
    ASSERT_TRUE(game.Started()) << "error " << GetLastError();
    ASSERT_TRUE(game.WaitForTheMainLoop(60s)) << game.Output() << game.Errors();
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, game.Id()))
        << "error " << GetLastError();
    EXPECT_EQ(game.EndWithin(kClosing), 0u) << "still running after Ctrl+Break";
    EXPECT_EQ(game.Output(), kWholeRun) << game.Errors();
}

// The game and the bundled Assets copied into a folder of their own, removed at the end, with
// files of devices' names written in: as a tree from another system holds them, on the disk.
class GameWithDeviceNames {
public:
    GameWithDeviceNames() {
        namespace fs = std::filesystem;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = fs::path(temp) / ("vaelmoor-devices-" + std::to_string(GetCurrentProcessId()));
        const fs::path game = fs::absolute(fs::path(VAELMOOR_GAME));
        fs::create_directories(folder_);
        fs::copy_file(game, folder_ / game.filename());
        fs::copy_file(game.parent_path() / "openal32.dll", folder_ / "openal32.dll");
        // Read-only as it comes, which would keep it from being removed.
        fs::permissions(folder_ / "openal32.dll", fs::perms::owner_write, fs::perm_options::add);
        fs::copy(fs::path(VAELMOOR_ASSETS), folder_ / "Assets", fs::copy_options::recursive);
        program_ = folder_ / game.filename();
        const auto bytesOf = [](const fs::path& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string scene = bytesOf(folder_ / "Assets/Scenes/credits.json");
        const std::string picture = bytesOf(folder_ / "Assets/Backgrounds/dawn.png");
        for (const wchar_t* name : kNames) {
            const bool isScene = std::wstring(name).rfind(L"Scenes", 0) == 0;
            written_ = written_ && Write(folder_ / "Assets" / name, isScene ? scene : picture);
        }
    }
    ~GameWithDeviceNames() {
        for (const wchar_t* name : kNames) {
            DeleteFileW(Verbatim(folder_ / "Assets" / name).c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    GameWithDeviceNames(const GameWithDeviceNames&) = delete;
    GameWithDeviceNames& operator=(const GameWithDeviceNames&) = delete;

    bool Written() const { return written_; }
    const std::filesystem::path& Program() const { return program_; }
    std::filesystem::path Assets() const { return folder_ / "Assets"; }

private:
    static constexpr const wchar_t* kNames[] = {L"Scenes\\NUL.json", L"Sprites\\aux.png",
                                                L"Sprites\\com1.png"};

    // Only a path of the \\?\ form names the file on the disk rather than the device (the
    // folder's path is whole already: making it so would make it the device's).
    static std::wstring Verbatim(std::filesystem::path path) {
        return L"\\\\?\\" + path.make_preferred().wstring();
    }
    static bool Write(const std::filesystem::path& path, const std::string& bytes) {
        const HANDLE file = CreateFileW(Verbatim(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        DWORD wrote = 0;
        const bool whole =
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
            wrote == bytes.size();
        CloseHandle(file);
        return whole;
    }

    std::filesystem::path folder_, program_;
    bool written_ = true;
};

// A scene file NUL.json would read as the empty device, a picture aux.png as a port that never
// answers: the game opens neither by its name, loads the rest, plays, and ends on Ctrl+C.
TEST(GameStop, FilesOfADevicesNameAreNotReadAsTheDevice) {
    const GameWithDeviceNames tree;
    ASSERT_TRUE(tree.Written()) << "error " << GetLastError();
    ASSERT_EQ(OwnConsole(), "");
    ASSERT_EQ(ConsoleSends(CTRL_C_EVENT), "");
    Game game(0, tree.Program());
    ASSERT_TRUE(game.Started()) << "error " << GetLastError();
    ASSERT_TRUE(game.WaitForTheMainLoop(60s)) << game.Output() << game.Errors();
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << "error " << GetLastError();
    EXPECT_EQ(game.EndWithin(kClosing), 0u) << "still running after Ctrl+C";
    EXPECT_EQ(game.Output(), kWholeRun) << game.Errors();
}

// The checker on the same tree names each of those files, and finishes.
TEST(GameStop, TheCheckerNamesFilesOfADevicesNameAndFinishes) {
    const GameWithDeviceNames tree;
    ASSERT_TRUE(tree.Written()) << "error " << GetLastError();
    Game check(0, std::filesystem::path(VAELMOOR_CHECK), L" \"" + tree.Assets().wstring() + L"\"");
    ASSERT_TRUE(check.Started()) << "error " << GetLastError();
    EXPECT_EQ(check.EndWithin(60s), 0u) << check.Output() << check.Errors();
    for (const char* name : {"Scenes/NUL.json", "Sprites/aux.png", "Sprites/com1.png"}) {
        EXPECT_NE(check.Output().find(std::string(name) + ":1:1: warning: "), std::string::npos)
            << name << '\n'
            << check.Output();
    }
}

TEST(GameStop, TheSessionEndingEndsTheRunAsACloseDoes) {
    Game game;
    ASSERT_TRUE(game.Started()) << "error " << GetLastError();
    ASSERT_TRUE(game.WaitForTheMainLoop(60s)) << game.Output() << game.Errors();
    const std::vector<HWND> windows = game.Windows();
    ASSERT_FALSE(windows.empty());

    // Asked whether the session may end, every window agrees, and the game plays on: the end
    // may yet be cancelled, as it is here.
    for (const LRESULT answer : SendToEach(windows, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF)) {
        EXPECT_EQ(answer, TRUE);
    }
    SendToEach(windows, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(game.Running()) << "a session's end cancelled ended the game";

    // The logoff itself: once every window has answered, the system ends what still runs.
    SendToEach(game.Windows(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendToEach(game.Windows(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(game.EndWithin(200ms), 0u) << "ended by force as the session ended";
    EXPECT_EQ(game.Output(), kWholeRun) << game.Errors();
}

}  // namespace
