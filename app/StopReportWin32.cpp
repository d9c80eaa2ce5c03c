#include "app/StopReport.hpp"

#include <windows.h>

#include <iostream>

namespace {

// Where nothing reads standard error: no console (none of its own, none taken from the program
// that started it) and no file or pipe given for it.
bool NoOneReadsStandardError() {
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    return (errors == nullptr || errors == INVALID_HANDLE_VALUE) && GetConsoleWindow() == nullptr;
}

// The line and the title are UTF-8 (a path in any letters).
std::wstring Wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

}  // namespace

void ReportStop(const std::string& line, const char* title) {
    std::cerr << line << '\n';
    if (NoOneReadsStandardError()) {
        MessageBoxW(nullptr, Wide(line).c_str(), Wide(title).c_str(),
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }
}
