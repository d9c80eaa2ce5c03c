#pragma once

#include <atomic>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "app/GameWindow.hpp"
#include "app/MusicPlayer.hpp"
#include "app/Renderer.hpp"
#include "assets/AssetStore.hpp"
#include "play/DrawList.hpp"
#include "play/Session.hpp"
#include "tools/check/Check.hpp"
#include "tools/preview/Panel.hpp"
#include "tools/preview/TreeLoader.hpp"
#include "tools/preview/Watcher.hpp"

// The live preview: the game's own parts on an asset tree (its window, a session, the renderer
// and the music player over a store), which reloads what changes on disk (TreeWatcher,
// TreeLoader), checks the tree after every reload (vaelmoor-check's library) and draws what
// would stop the game over its picture (Panel). F5 reloads everything, F1 lists every finding.
// Content never ends it: only closing the window, reaching the exit scene or a stop request does.
class PreviewSession {
public:
    // Opens the game's window, loads what it can of the tree at root and starts play on sceneId
    // with an empty history. Reload reports go to out, the checker's findings to err; stop, if
    // given, ends it as closing the window does (GameWindow). Throws std::system_error when the
    // tree cannot be watched.
    PreviewSession(const std::filesystem::path& root, const std::string& sceneId, std::ostream& out,
                   std::ostream& err, const std::atomic<bool>* stop = nullptr);

    // Plays until the window is closed.
    void Run();

    // One pass of play, then the rest of the preview's work (Follow).
    void Pass();

    // One pass of the game's loop (as Application::RunPass), with the preview's keys and its
    // panel over the frame.
    void Play();

    // The check due after a reload's frame, then the reload of what changed if the tree has been
    // quiet long enough.
    void Follow();

    // Reloads now: everything, or what changed since the last reload (with touched looked at
    // whatever their stamps say). The current scene shows again on the next pass, and the tree is
    // checked once that frame is presented.
    void Reload(bool everything, const std::set<std::string>& touched = {});

    GameWindow& window() { return window_; }
    const Session& session() const { return session_; }
    const Panel& panel() const { return panel_; }
    unsigned reloads() const { return reloads_; }

private:
    void Carry(const PlayStep& step);
    void Check();
    void Report(const std::string& what, const TreeUpdate& update, double milliseconds);
    // What keeps part of the tree unwatched, on standard error and the panel, once it changes.
    void SayTrouble();
    // The trouble and the deleted scene, on the panel.
    void SayNotice();

    std::filesystem::path root_;
    std::ostream& out_;
    std::ostream& err_;
    GameWindow window_;
    AssetStore store_;
    Session session_;
    Renderer renderer_;
    MusicPlayer music_;
    DrawList frame_;
    TreeWatcher watcher_;
    TreeLoader loader_;
    CheckCache cache_;
    Panel panel_;
    std::set<std::string> reported_;  // finding lines printed and still standing
    std::string summary_;
    bool reloadAll_ = false;
    bool checkDue_ = false;
    unsigned reloads_ = 0;
    std::string lastFailure_;
    std::string trouble_;
    std::string deleted_;  // the id of the scene on show when its file went; "" while it is there
};
