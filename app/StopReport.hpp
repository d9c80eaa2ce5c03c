#pragma once

#include <string>

// The line a program that stops on a fault leaves for whoever started it ("vaelmoor: error:
// ..."), on standard error, as the program ends with exit code 1. One definition per system:
// StopReport<System>.cpp. On Windows a game started from Explorer, a shortcut or a file manager
// has no console and an unset standard error: there the same line is also shown in a message box
// with title on it, and this returns once the player has dismissed it. With a console (taken by
// CatchStopSignals) or standard error redirected, only the line is written.
void ReportStop(const std::string& line, const char* title);
