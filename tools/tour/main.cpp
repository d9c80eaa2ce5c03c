// The eyes and ears of scripts/tour:
//   vaelmoor-tour-probe scene ASSETS SHOT.png SCENE_ID MOUSE_X MOUSE_Y
//       exit 0 when the screenshot shows that scene (in the hover state the mouse gives) better
//       than any other scene of the tree; otherwise says what it shows instead and exits 1.
//   vaelmoor-tour-probe centre ASSETS SCENE_ID SPRITE_ID
//       prints the on-screen centre "X Y" of a sprite, where the tour points the mouse.
//   vaelmoor-tour-probe serve ASSETS
//       both of the above as requests on standard input, answered one line each (see Serve).
//   vaelmoor-tour-probe audio ASSETS RECORDING.wav PLAN
//       checks each line "START END TRACK RUN STARTED LABEL" of PLAN (times in seconds of the
//       recording): the stretch START..END holds the music track TRACK (an id such as
//       Music/moor), or silence when TRACK is "-". Stretches of one RUN come from one playing
//       of the track: its start, START minus the offset into the track, is the same for all of
//       them (the music went on without a break). STARTED, unless "-", is when that playing
//       began by the tour's clock, which the recording must agree with. One line per stretch;
//       exit 1 when any is wrong.
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/AssetWalk.hpp"
#include "content/Files.hpp"
#include "tools/tour/AudioMatch.hpp"
#include "tools/tour/SceneMatch.hpp"

namespace fs = std::filesystem;

namespace {

// A scene is recognised when nearly all of it matches and each of its sprites does, e.g. a
// hovered button shows its hover sprite; a different scene shares little more than dark sky.
constexpr double kSceneScore = 0.95;
constexpr double kSpriteScore = 0.9;
constexpr double kMargin = 0.1;

// A recorded stretch comes from a track when it correlates this well, at the expected place.
constexpr double kCorrelation = 0.7;
constexpr double kOffsetSlack = 0.8;   // seconds, the tour's clock against the recording's
constexpr double kRunSlack = 0.25;     // seconds, between stretches of one uninterrupted playing
constexpr double kSilenceRms = 0.003;  // about -50 dBFS

struct Verdict {
    bool seen = false;
    std::string text;
};

Verdict JudgeScene(const SceneMatcher& matcher, const sf::Image& shot, const std::string& expected,
                   sf::Vector2i mouse) {
    if (matcher.Scenes().count(expected) == 0) {
        return {false, "no scene " + expected + " in the asset tree"};
    }
    const auto ranking = matcher.Rank(shot, mouse);
    const SceneMatcher::Score* wanted = nullptr;
    for (const auto& score : ranking) {
        if (score.sceneId == expected) {
            wanted = &score;
        }
    }
    const SceneMatcher::Score& best = ranking.front();
    const SceneMatcher::Score& runnerUp = ranking.size() > 1 ? ranking[1] : ranking.front();
    std::string worstId = "-";
    double worst = 1.0;
    for (const auto& sprite : wanted->sprites) {
        if (sprite.samples > 0 && (worstId == "-" || sprite.score < worst)) {
            worst = sprite.score;
            worstId = sprite.id;
        }
    }
    Verdict verdict;
    verdict.seen = &best == wanted && wanted->overall >= kSceneScore && worst >= kSpriteScore &&
                   wanted->overall - runnerUp.overall >= kMargin;
    char text[512];
    std::snprintf(
        text, sizeof text, "%s %s: %.3f, weakest sprite %s %.3f; best %s %.3f, next %s %.3f",
        verdict.seen ? "seen" : "NOT seen", expected.c_str(), wanted->overall, worstId.c_str(),
        worst, best.sceneId.c_str(), best.overall, runnerUp.sceneId.c_str(), runnerUp.overall);
    verdict.text = text;
    return verdict;
}

int CheckScene(const fs::path& assets, const std::string& shotPath, const std::string& expected,
               sf::Vector2i mouse) {
    sf::Image shot;
    if (!shot.loadFromFile(shotPath)) {
        std::cerr << "cannot read " << shotPath << '\n';
        return 2;
    }
    const Verdict verdict = JudgeScene(SceneMatcher(assets), shot, expected, mouse);
    std::cout << verdict.text << '\n';
    return verdict.seen ? 0 : 1;
}

int PrintCentre(const fs::path& assets, const std::string& sceneId, const std::string& spriteId) {
    const sf::Vector2f centre = SceneMatcher(assets).SpriteCentre(sceneId, spriteId);
    std::printf("%d %d\n", static_cast<int>(centre.x), static_cast<int>(centre.y));
    return 0;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

// Answers requests, one tab-separated line each, with one line "ok ..." or "no ...":
//   scene SHOT SCENE_ID MOUSE_X MOUSE_Y [SAVE_AS.png]   (saves the shot when the scene is seen)
//   centre SCENE_ID SPRITE_ID                            ("ok X Y")
// The scenes are read and the pictures decoded once, which keeps a poll of the screen cheap.
int Serve(const fs::path& assets) {
    const SceneMatcher matcher(assets);
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        std::string reply = "no bad request: " + line;
        try {
            if (!f.empty() && f[0] == "scene" && (f.size() == 5 || f.size() == 6)) {
                sf::Image shot;
                if (!shot.loadFromFile(f[1])) {
                    reply = "no cannot read " + f[1];
                } else {
                    const Verdict v =
                        JudgeScene(matcher, shot, f[2], {std::stoi(f[3]), std::stoi(f[4])});
                    reply = (v.seen ? "ok " : "no ") + v.text;
                    if (v.seen && f.size() == 6 && !shot.saveToFile(f[5])) {
                        reply = "no cannot write " + f[5];
                    }
                }
            } else if (f.size() == 3 && f[0] == "centre") {
                const sf::Vector2f c = matcher.SpriteCentre(f[1], f[2]);
                reply = "ok " + std::to_string(static_cast<int>(c.x)) + " " +
                        std::to_string(static_cast<int>(c.y));
            }
        } catch (const std::exception& error) {
            reply = std::string("no ") + error.what();
        }
        std::cout << reply << std::endl;
    }
    return 0;
}

int CheckAudio(const fs::path& assets, const std::string& recordingPath,
               const std::string& planPath) {
    std::map<std::string, std::vector<float>> tracks;
    WalkAssetFolder(assets, "Music/", [&](const AssetId& id, const std::string& path) {
        if (!IsFolder(path)) {
            tracks[id] = LoadMono(path);
        }
    });
    const std::vector<float> recording = LoadMono(recordingPath);
    std::ifstream plan(planPath);
    if (!plan) {
        std::cerr << "cannot read " << planPath << '\n';
        return 2;
    }
    int failures = 0;
    std::map<std::string, double> runZero;  // recording time at which each run's track began
    std::string line;
    while (std::getline(plan, line)) {
        std::istringstream fields(line);
        double start = 0.0, end = 0.0;
        std::string expected, run, startedText, label;
        if (line.empty() || line[0] == '#' ||
            !(fields >> start >> end >> expected >> run >> startedText)) {
            continue;
        }
        std::getline(fields >> std::ws, label);
        const auto first = static_cast<std::size_t>(std::max(0.0, start) * kAnalysisRate);
        const auto last = std::min(recording.size(), static_cast<std::size_t>(end * kAnalysisRate));
        if (static_cast<double>(first) + kAnalysisRate / 4 >= static_cast<double>(last)) {
            std::printf("FAIL %6.2f-%6.2f s %s: too short, or past the recording's end (%.2f s)\n",
                        start, end, label.c_str(),
                        static_cast<double>(recording.size()) / kAnalysisRate);
            ++failures;
            continue;
        }
        const std::vector<float> stretch(recording.begin() + static_cast<std::ptrdiff_t>(first),
                                         recording.begin() + static_cast<std::ptrdiff_t>(last));
        const double level = Rms(stretch);
        std::string heard = "-";
        TrackMatch match;
        for (const auto& track : tracks) {
            const TrackMatch m = BestMatch(stretch, track.second);
            if (m.correlation > match.correlation) {
                match = m;
                heard = track.first;
            }
        }
        if (match.correlation < kCorrelation) {
            heard = "-";
        }
        bool ok = true;
        std::ostringstream detail;
        detail.precision(2);
        detail << std::fixed << "level " << 20.0 * std::log10(level + 1e-12) << " dBFS";
        if (expected == "-") {
            ok = level < kSilenceRms;
            detail << (ok ? ", silence" : ", expected silence");
        } else {
            const double zero = start - match.offset;
            detail << ", " << heard << " at " << match.offset << " s (correlation "
                   << match.correlation << ")";
            if (heard != expected) {
                ok = false;
                detail << ", expected " << expected;
            } else {
                const auto known = runZero.find(run);
                if (known == runZero.end()) {
                    runZero[run] = zero;
                } else if (std::fabs(known->second - zero) > kRunSlack) {
                    ok = false;
                    detail << ", but " << run << " began at " << known->second
                           << " s: the track did not play on without a break";
                }
                if (startedText != "-") {
                    const double started = std::stod(startedText);
                    if (std::fabs(zero - started) > kOffsetSlack) {
                        ok = false;
                        detail << ", expected it to start at " << started << " s, not " << zero;
                    }
                }
                detail << ", " << run;
            }
        }
        std::printf("%s %6.2f-%6.2f s %-24s %s\n", ok ? "ok  " : "FAIL", start, end, label.c_str(),
                    detail.str().c_str());
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "scene" && argc == 7) {
            return CheckScene(argv[2], argv[3], argv[4], {std::stoi(argv[5]), std::stoi(argv[6])});
        }
        if (command == "centre" && argc == 5) {
            return PrintCentre(argv[2], argv[3], argv[4]);
        }
        if (command == "serve" && argc == 3) {
            return Serve(argv[2]);
        }
        if (command == "audio" && argc == 5) {
            return CheckAudio(argv[2], argv[3], argv[4]);
        }
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-tour-probe: " << error.what() << '\n';
        return 2;
    }
    std::cerr << "usage: vaelmoor-tour-probe scene ASSETS SHOT.png SCENE_ID MOUSE_X MOUSE_Y\n"
                 "       vaelmoor-tour-probe centre ASSETS SCENE_ID SPRITE_ID\n"
                 "       vaelmoor-tour-probe serve ASSETS\n"
                 "       vaelmoor-tour-probe audio ASSETS RECORDING.wav PLAN\n";
    return 2;
}
