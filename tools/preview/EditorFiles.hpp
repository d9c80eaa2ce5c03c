#pragma once

#include <string>

// Whether a file name is one an editor keeps beside the file it edits while it saves: vim's swap
// files (".x.swp", ".swo", ".swx", ...) and its write test "4913", backups ending in "~", emacs's
// lock ".#x" and autosave "#x#", gedit's ".goutputstream-XXXXXX", JetBrains' "x___jb_tmp___" and
// "x___jb_old___", and names ending in ".tmp". Their changes alone start no reload of the live
// preview, as they come and go with every save; but it loads and checks them, as the game reads
// every file of the tree, with the next reload.
bool IsEditorFile(const std::string& fileName);
