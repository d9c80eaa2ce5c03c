/*
 * Keeps a running game in step with the asset tree on disk. Run repeats Pass until the window
 * closes: Play handles input and draws a frame when one is due, then Follow polls the watcher and
 * reloads what has settled into store_, from which the session, renderer and music player were
 * built. Flags carry work between these steps: F5 and a finished reload only set one, and Follow
 * acts on it later.
 */
#include "tools/preview/Preview.hpp"

#include <chrono>
#include <cstdio>
#include <exception>

#include "app/ShellOutlet.hpp"
#include "app/StoreLookup.hpp"
#include "content/Files.hpp"

namespace fs = std::filesystem;

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The buffer holds 31 characters and the terminator; snprintf cuts a longer number instead of
// overflowing. Fixed(12.6, 0) gives "13".
std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

// store_ is declared before the session, renderer and music player, so it exists when they are
// built from it and outlives them. The watcher starts before the first load, so a file saved
// during that load is still seen by a later Poll.
PreviewSession::PreviewSession(const fs::path& root, const std::string& sceneId, std::ostream& out,
                               std::ostream& err, const std::atomic<bool>* stop)
    : root_(root),
      out_(out),
      err_(err),
      window_(stop),
      session_(ScenesOf(store_), TextureSizesOf(store_)),
      renderer_(store_),
      music_(store_.audio),
      watcher_(root),
      loader_(root, DefaultSettings()) {
    const auto start = std::chrono::steady_clock::now();
    const TreeUpdate update = loader_.Update(store_, true);
    Carry(session_.StartAt(sceneId));
    // The first load counts too: reloads() is 1 once the constructor is done.
    ++reloads_;
    Report("loaded", update, MillisecondsSince(start));
    out_ << "watching " << PathString(loader_.root())
         << "; F5 reloads everything, F1 lists every finding" << std::endl;
    Check();
    SayTrouble();
}

void PreviewSession::Run() {
    while (window_.IsOpen()) {
        try {
            Pass();
        } catch (const std::exception& error) {
            // Content is checked before it is shown; whatever slips through is said, not fatal.
            if (error.what() != lastFailure_) {
                // Kept so that a failure repeated on every pass is printed once. Only the latest
                // is remembered: failures A, B, A print three lines.
                lastFailure_ = error.what();
                err_ << "vaelmoor-preview: " << lastFailure_ << std::endl;
            }
        }
    }
}

void PreviewSession::Pass() {
    Play();
    Follow();
}

void PreviewSession::Play() {
    const auto keys = [this](const sf::Event& event) {
        if (event.type != sf::Event::KeyPressed) {
            return;
        }
        if (event.key.code == sf::Keyboard::F5) {
            reloadAll_ = true;
        } else if (event.key.code == sf::Keyboard::F1) {
            panel_.ToggleList();
            // Toggling the list leaves the session's version as it was, so the frame has to be
            // asked for.
            window_.Invalidate();
        }
    };
    while (const std::optional<Input> input = window_.NextInput(keys)) {
        Carry(session_.Handle(*input));
    }
    if (!deleted_.empty() && session_.state().scene != deleted_) {
        deleted_.clear();  // the player went elsewhere (Escape)
        SayNotice();
    }
    if (window_.FrameDue(session_.version())) {
        // A deleted scene is empty in the store by now, so composing it would lose the picture;
        // frame_ is left as last composed.
        if (deleted_.empty()) {
            session_.Compose(frame_);
        } else {
            // The last picture of the scene that is gone, its images looked up again, as any
            // of them may have gone with it.
            frame_.showing = 0;
        }
        renderer_.Draw(frame_, window_.Target());
        panel_.Draw(window_.Target());
        window_.Present(session_.version());
    } else {
        window_.Rest();
    }
}

void PreviewSession::Carry(const PlayStep& step) {
    // A scene needs no preparing here: the renderer binds its images at its first frame, and the
    // preview writes no trace.
    ShellOutlet outlet(&music_, &window_);
    CarryOut(step, outlet);
}

void PreviewSession::Follow() {
    // Tested before any reload below, so the check waits a pass: one pass reloads, the next lets
    // Play show the result and then checks here.
    if (checkDue_) {
        checkDue_ = false;
        Check();
    }
    watcher_.Poll();
    if (reloadAll_) {
        reloadAll_ = false;
        watcher_.Rewatch();  // a tree made again, folders the kernel refused before
        // Asking 100 ms ahead makes a waiting batch due at once, since DueAt is never later than
        // the last change plus kQuiet. The result is dropped: the full reload below reads those
        // files anyway, and keeping the batch would load them twice.
        watcher_.TakeSettled(TreeWatcher::Clock::now() + TreeWatcher::kQuiet);  // covered
        Reload(true);
    } else if (const auto batch = watcher_.TakeSettled()) {
        // After dropped events the paths are incomplete, so a rescan loads everything.
        Reload(batch->rescan, batch->paths);
    }
    SayTrouble();
}

// Speaks only when the trouble differs from last time. When it clears, nothing is printed but the
// panel's notice is still rebuilt.
void PreviewSession::SayTrouble() {
    const std::string trouble = watcher_.Trouble();
    if (trouble != trouble_) {
        trouble_ = trouble;
        if (!trouble.empty()) {
            err_ << "vaelmoor-preview: " << trouble << std::endl;
        }
        SayNotice();
    }
}

void PreviewSession::SayNotice() {
    std::string notice = trouble_;
    if (!deleted_.empty()) {
        notice += (notice.empty() ? "" : ". ") + std::string("The scene on show, ") + deleted_ +
                  ", was deleted: this is its last picture. Save it again to see it.";
    }
    panel_.SetNotice(notice);
    window_.Invalidate();
}

void PreviewSession::Reload(bool everything, const std::set<std::string>& touched) {
    const auto start = std::chrono::steady_clock::now();
    const std::string playing = session_.state().track;
    const TreeUpdate update = loader_.Update(store_, everything, touched, playing,
                                             [this, &playing] { music_.Stop(playing); });
    ++reloads_;
    // A batch that touches no asset file leaves the update empty: nothing is refreshed or
    // reported, though the check still follows.
    if (update.Changed() || everything) {
        const std::string& shown = session_.state().scene;
        const std::string gone = loader_.HasScene(shown) ? "" : shown;
        // True only when the playing track was itself read again; Update leaves an unchanged one
        // out of update.music, even on F5.
        Carry(session_.Refresh(!playing.empty() && update.music.count(playing) > 0));
        Report("reloaded", update, MillisecondsSince(start));
        // Also true when the file comes back: gone is then empty, which clears the notice and lets
        // Play compose again.
        if (gone != deleted_) {
            deleted_ = gone;
            if (!gone.empty()) {
                out_ << "the scene on show, " << gone << ", was deleted" << std::endl;
            }
            SayNotice();
        }
    }
    checkDue_ = true;
}

// Names the first three files at most: five files read "reloaded 5 files in 12 ms: a, b, c and 2
// more".
void PreviewSession::Report(const std::string& what, const TreeUpdate& update,
                            double milliseconds) {
    std::string files;
    const std::size_t shown = std::min<std::size_t>(update.files.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) {
        files += (i > 0 ? ", " : ": ") + update.files[i];
    }
    if (update.files.size() > shown) {
        files += " and " + std::to_string(update.files.size() - shown) + " more";
    }
    out_ << what << " " << update.files.size() << (update.files.size() == 1 ? " file" : " files")
         << " in " << Fixed(milliseconds, 0) << " ms" << files;
    const std::string& track = session_.state().track;
    const auto music = store_.audio.music.find(track);
    if (!track.empty() && music != store_.audio.music.end()) {
        // A track played to its end stands at 0 s again, which would read as a restart.
        if (music->second.getStatus() == sf::SoundSource::Stopped &&
            music->second.getDuration() > sf::Time::Zero) {
            out_ << "; music " << track << " ended";
        } else {
            out_ << "; music " << track << " at "
                 << Fixed(static_cast<double>(music->second.getPlayingOffset().asSeconds()), 2)
                 << " s";
        }
    }
    out_ << std::endl;
}

void PreviewSession::Check() {
    CheckOptions options;
    options.cache = &cache_;
    CheckResult result = CheckAssetTree(root_, options);
    std::set<std::string> lines;
    for (const Finding& finding : result.findings) {
        const std::string line = FormatFinding(finding);
        // Compared with the previous check's lines, which are replaced below: after {A, B}, a
        // check finding {B, C} prints only C, and A is printed again if it returns later.
        if (!reported_.count(line)) {
            err_ << line << '\n';
        }
        lines.insert(line);
    }
    reported_ = std::move(lines);
    const std::string summary = FormatSummary(result.findings, result.fileCount);
    if (summary != summary_) {
        err_ << summary << '\n';
        summary_ = summary;
    }
    err_.flush();
    // Moves the findings away, so it has to come after the summary is made from them.
    panel_.Show(std::move(result.findings), root_);
    window_.Invalidate();
}
