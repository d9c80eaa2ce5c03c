// A game that stops on a fault tells whoever started it why: started as Explorer starts it (no
// console, no standard handles) in a message box with the game's title, which holds the line of
// standard error until the player dismisses it; with standard error redirected, or from a
// console, on standard error alone, as ever, and no box. The game is a copy of VAELMOOR_GAME and
// the DLL beside it in a folder without Assets, so it stops with the line that says so.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The time a stop and its box take to come under Wine.
constexpr DWORD kStopping = 30000;

// What the game reports, up to the folder it names.
constexpr wchar_t kNoAssets[] = L"vaelmoor: error: no folder ";

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The copy of the game, in a folder of its own, removed when this ends.
class StrandedGame {
public:
    StrandedGame() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = fs::path(temp) / ("vaelmoor-report-" + std::to_string(GetCurrentProcessId()) +
                                    "-" + std::to_string(++count_));
        fs::create_directories(folder_);
        const fs::path game = fs::absolute(fs::path(VAELMOOR_GAME));
        // Over what a run ended midway left with the same process id; made writable, as the
        // DLL may come from a read-only folder, so that it can be removed.
        for (const fs::path& file : {game, game.parent_path() / "openal32.dll"}) {
            fs::copy_file(file, folder_ / file.filename(), fs::copy_options::overwrite_existing);
            fs::permissions(folder_ / file.filename(), fs::perms::owner_write,
                            fs::perm_options::add);
        }
        program_ = folder_ / game.filename();
    }
    ~StrandedGame() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    StrandedGame(const StrandedGame&) = delete;
    StrandedGame& operator=(const StrandedGame&) = delete;

    const fs::path& Program() const { return program_; }

private:
    static inline int count_ = 0;
    fs::path folder_;
    fs::path program_;
};

// The game started with errors as its standard error (none: nullptr) and no other standard
// handle, ended by force if it still runs when this ends.
class Launch {
public:
    Launch(const fs::path& program, DWORD creationFlags, HANDLE errors) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = errors;
        std::wstring line = L"\"" + program.wstring() + L"\"";
        started_ = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, errors != nullptr,
                                  creationFlags, nullptr, nullptr, &startup, &process_) != 0;
    }
    ~Launch() {
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
                WaitForSingleObject(process_.hProcess, 5000);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    bool Started() const { return started_; }

    // A dialog of the game's titled "Vaelmoor", once it shows within the time; nullptr if the
    // game ended or the time ran out first.
    HWND WaitForBox(DWORD limit) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
        do {
            if (const HWND box = Box()) {
                return box;
            }
        } while (WaitForSingleObject(process_.hProcess, 100) == WAIT_TIMEOUT &&
                 std::chrono::steady_clock::now() < end);
        return Box();
    }

    // Its exit code once it has ended within the time; STILL_ACTIVE if it had not.
    DWORD EndWithin(DWORD limit) const {
        WaitForSingleObject(process_.hProcess, limit);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    HWND Box() const {
        struct Search {
            DWORD process;
            HWND found;
        } search{process_.dwProcessId, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto& state = *reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t kind[16] = {};
                GetClassNameW(window, kind, 16);
                if (owner == state.process && std::wstring(kind) == L"#32770" &&
                    IsWindowVisible(window) && TextOf(window) == L"Vaelmoor") {
                    state.found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The texts of a window's controls: a message box's line and its button.
std::vector<std::wstring> ControlTexts(HWND box) {
    std::vector<std::wstring> texts;
    EnumChildWindows(
        box,
        [](HWND control, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(TextOf(control));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Clicks the box's only button, as a player does.
bool Dismiss(HWND box) {
    const HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
    if (button == nullptr) {
        return false;
    }
    SendMessageW(button, BM_CLICK, 0, 0);
    return true;
}

// A pipe whose writing end the game takes as its standard error; what came through once it
// has ended.
class ErrorPipe {
public:
    ErrorPipe() {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        CreatePipe(&read_, &write_, &inherit, 1 << 16);
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
    }
    ~ErrorPipe() {
        CloseHandle(read_);
        if (write_ != nullptr) {
            CloseHandle(write_);
        }
    }
    ErrorPipe(const ErrorPipe&) = delete;
    ErrorPipe& operator=(const ErrorPipe&) = delete;

    HANDLE Writer() const { return write_; }
    std::string ReadAll() {
        CloseHandle(write_);
        write_ = nullptr;
        std::string text;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            text.append(buffer, got);
        }
        return text;
    }

private:
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
};

// A console of the test's own, as a Command Prompt is to a program started from it; empty, or
// the system's error. Wine's stand-in for a console, where there is no terminal, is none.
std::string OwnConsole() {
    FreeConsole();
    if (!AllocConsole()) {
        return "no console (error " + std::to_string(GetLastError()) + ")";
    }
    return {};
}

TEST(StopReport, WithNoConsoleAndNoStandardErrorTheLineIsShownInABoxUntilDismissed) {
    StrandedGame game;
    Launch run(game.Program(), DETACHED_PROCESS, nullptr);
    ASSERT_TRUE(run.Started()) << "error " << GetLastError();
    const HWND box = run.WaitForBox(kStopping);
    ASSERT_NE(box, nullptr) << "no box; exit code " << run.EndWithin(0);

    const std::vector<std::wstring> texts = ControlTexts(box);
    const auto line = std::find_if(texts.begin(), texts.end(), [](const std::wstring& text) {
        return text.rfind(kNoAssets, 0) == 0;
    });
    ASSERT_NE(line, texts.end()) << "no line of the stop in the box";
    EXPECT_NE(line->find(game.Program().parent_path().wstring()), std::wstring::npos)
        << "the box does not name the folder the game looked in";

    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(run.EndWithin(0), static_cast<DWORD>(STILL_ACTIVE)) << "ended before the box went";
    ASSERT_TRUE(Dismiss(box));
    EXPECT_EQ(run.EndWithin(kStopping), 1u);
}

TEST(StopReport, WithStandardErrorRedirectedTheLineGoesThereAlone) {
    StrandedGame game;
    ErrorPipe errors;
    Launch run(game.Program(), DETACHED_PROCESS, errors.Writer());
    ASSERT_TRUE(run.Started()) << "error " << GetLastError();
    EXPECT_EQ(run.WaitForBox(kStopping), nullptr) << "a box with the line redirected";
    EXPECT_EQ(run.EndWithin(kStopping), 1u);
    const std::string written = errors.ReadAll();
    EXPECT_NE(written.find("vaelmoor: error: no folder "), std::string::npos) << written;
}

// Wine hands a GUI program the console of the program that started it before it runs (Windows
// leaves it to AttachConsole), and its unset standard error stays unset there: under Wine the
// console shows no line, so what is seen is that no box comes and the exit code.
TEST(StopReport, FromAConsoleNoBoxComes) {
    ASSERT_EQ(OwnConsole(), "");
    StrandedGame game;
    Launch run(game.Program(), 0, nullptr);
    ASSERT_TRUE(run.Started()) << "error " << GetLastError();
    EXPECT_EQ(run.WaitForBox(kStopping), nullptr) << "a box with a console";
    EXPECT_EQ(run.EndWithin(kStopping), 1u);
}

}  // namespace
