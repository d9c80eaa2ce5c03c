// Turns the benchmark outputs into the figures: each the game's median against its floor's
// median from the same run, the ratio and its target. Prints a Markdown table, writes the figures
// as JSON and the frame curve as a gnuplot data file.
// Usage: vaelmoor-bench-report [--load=[LABEL=]FILE ...] [--frame=FILE] [--reload=FILE]
//            [--startup=LABEL=FILE ...] [--idle=LABEL=FILE ...] [--input=LABEL=FILE ...]
//            [--wine=FILE] [--target=FIGURE=RATIO ...] --json=OUT --plot-data=OUT
//            [--commit=TEXT] [--date=TEXT]
// --load and --frame are Google Benchmark JSON outputs with repetitions; --startup, --idle and
// --input files come from vaelmoor-bench-startup, -idle and -input; --wine from bench/wine.sh.
// --target sets the target of the figure so named, in place of the default one.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Throws when the file cannot be opened, and json::parse throws on malformed text. Both errors
// derive from std::exception, so the catch in main turns either into a message and exit code 1.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return json::parse(in);
}

// The value below which the fraction q of the samples lie, between neighbours: 0.5 is the median.
double Quantile(std::vector<double> values, double q) {
    // Without this check values.size() - 1 would wrap round to a huge unsigned number for an empty
    // list, and the indexing below would run out of bounds.
    if (values.empty()) {
        throw std::runtime_error("no samples");
    }
    std::sort(values.begin(), values.end());
    // A fractional index into the sorted samples. Four samples and q = 0.5 give 1.5, so the result
    // lies halfway between values[1] and values[2]; five samples and q = 0.1 give 0.4, four tenths
    // of the way from the smallest to the next.
    const double place = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    // Held at the last index, so that q = 1 or a single sample reads the same value twice and not
    // one past the end.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (place - static_cast<double>(below)) * (values[above] - values[below]);
}

// Quantile sorts its own copy, so the caller's list keeps its order. Throws on an empty list, as
// Quantile does.
double Median(const std::vector<double>& values) {
    return Quantile(values, 0.5);
}

// Per run, a over b (each a list of the same length), times factor.
std::vector<double> PerRun(const json& a, const json& b, double factor) {
    const auto top = a.get<std::vector<double>>(), bottom = b.get<std::vector<double>>();
    // Values are paired by index, run by run, so a length mismatch means the pairs cannot be
    // trusted, and a shorter bottom would be read past its end.
    if (top.size() != bottom.size()) {
        throw std::runtime_error("lists of different lengths");
    }
    std::vector<double> values;
    for (std::size_t i = 0; i < top.size(); ++i) {
        // The factor chooses the unit of the result: 5 ms of CPU over 10,000 ms of wall time times
        // 100 is 0.05 percent, and 600 frames over 10,000 ms times 1000 is 60 a second.
        values.push_back(factor * top[i] / bottom[i]);
    }
    return values;
}

// A run's name without the suffixes Google Benchmark adds for its time options.
std::string BaseName(std::string name) {
    // The order matters: a name ending in "/process_time/real_time" loses the outer suffix first
    // and then the inner one. The other way round, "/process_time" would stay.
    for (const char* suffix : {"/real_time", "/process_time"}) {
        const std::string s = suffix;
        // The size test comes first because the unsigned subtraction after it would wrap for a
        // name shorter than the suffix.
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            name.resize(name.size() - s.size());
        }
    }
    return name;
}

// Google Benchmark's median aggregate of one benchmark: the field asked for (real_time or
// cpu_time), in the benchmark's own unit.
std::optional<double> BenchMedian(const json& output, const std::string& name,
                                  const std::string& field) {
    // The first matching entry wins. Entries without a run or aggregate name fall back to "" and
    // are passed over, but a matching entry without the field throws. The result is empty when the
    // output holds no median for the name, as when it was run without repetitions.
    for (const json& b : output.at("benchmarks")) {
        if (BaseName(b.value("run_name", "")) == name &&
            b.value("aggregate_name", "") == "median") {
            return b.at(field).get<double>();
        }
    }
    return std::nullopt;
}

// The fastest repetition of one benchmark: on a busy machine the spread is one-sided (others
// only ever add time), so the minima show what the medians may hide.
std::optional<double> BenchMin(const json& output, const std::string& name,
                               const std::string& field) {
    std::optional<double> best;
    for (const json& b : output.at("benchmarks")) {
        // Only single repetitions count. Aggregates carry the same run name, and one such as the
        // standard deviation could be smaller than any time measured.
        if (BaseName(b.value("run_name", "")) == name && b.value("run_type", "") == "iteration") {
            const double value = b.at(field).get<double>();
            best = best ? std::min(*best, value) : value;
        }
    }
    return best;
}

// One row of the table and one entry of the JSON. The ratio is ours over floor, so lower is
// better, and a target is the highest ratio that passes, itself included.
struct Figure {
    std::string name, unit, measure;
    double ours, floor, target;     // a target of 0: shown for information, no target
    json details = json::object();  // other medians of the same runs, for the JSON only
    double Ratio() const { return ours / floor; }
    bool HasTarget() const { return target > 0; }
    // Means something only when HasTarget() is true: against a target of 0 any positive ratio
    // would fail. The output code below asks HasTarget() first.
    bool Pass() const { return Ratio() <= target; }
};

std::string Format(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

// Reads the arguments, lets each kind of input append its figures, applies the --target values
// once all figures exist, then prints the table and writes the two files. Exit code 2 is for bad
// arguments and 1 for an error while working; a figure that misses its target shows as FAIL in the
// output and leaves the exit code at 0.
int main(int argc, char** argv) {
    std::string framePath, reloadPath, winePath, jsonPath, plotPath, commit, date;
    std::vector<std::pair<std::string, std::string>> loads, startups, idles, inputs;
    std::map<std::string, double> targets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        // With no '=' in the argument, eq is npos and the key is the whole argument.
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        if (key == "--load") {
            // The label is optional here: "mixed=a.json" has the label "mixed", a plain "a.json"
            // an empty one. A path that itself contains '=' therefore needs a label in front.
            const std::size_t split = value.find('=');
            loads.emplace_back(split == std::string::npos ? "" : value.substr(0, split),
                               split == std::string::npos ? value : value.substr(split + 1));
        } else if (key == "--target" && value.rfind('=') != std::string::npos) {
            // Split at the last '=', since the ratio cannot contain one while the figure's name
            // may.
            targets[value.substr(0, value.rfind('='))] =
                std::stod(value.substr(value.rfind('=') + 1));
        } else if (key == "--frame") {
            framePath = value;
        } else if (key == "--reload") {
            reloadPath = value;
        } else if (key == "--wine") {
            winePath = value;
        } else if (key == "--json") {
            jsonPath = value;
        } else if (key == "--plot-data") {
            plotPath = value;
        } else if (key == "--commit") {
            commit = value;
        } else if (key == "--date") {
            date = value;
        } else if ((key == "--startup" || key == "--idle" || key == "--input") &&
                   value.find('=') != std::string::npos) {
            // The condition above has made sure of an '=', so the label is always split off. The
            // same option without a label ends in the branch for unknown arguments.
            auto& list = key == "--startup" ? startups : (key == "--idle" ? idles : inputs);
            list.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
        } else {
            std::cerr << "vaelmoor-bench-report: unknown argument " << arg << '\n';
            return 2;
        }
    }
    // Only the two outputs are required. An input that is not given simply adds no figures.
    if (jsonPath.empty() || plotPath.empty()) {
        std::cerr << "usage: vaelmoor-bench-report [--load=[LABEL=]F]... [--frame=F]"
                     " [--startup=LABEL=F]... [--idle=LABEL=F]... [--input=LABEL=F]... [--wine=F]"
                     " [--target=FIGURE=RATIO]... --json=OUT --plot-data=OUT [--commit=T]"
                     " [--date=T]\n";
        return 2;
    }
    try {
        std::vector<Figure> figures;
        std::vector<std::string> notes;
        for (const auto& [label, loadPath] : loads) {
            const json load = ReadJson(loadPath);
            // Both medians must be there for a row; a file with only one of them adds nothing.
            // Times are taken in the benchmark's own unit, so the load runs must report
            // milliseconds for the "ms" label to be true.
            const auto ours = BenchMedian(load, "load/ours", "real_time");
            const auto floor = BenchMedian(load, "load/floor", "real_time");
            if (ours && floor) {
                // CPU of all threads beside it: what parallel loading costs the machine.
                const json details = {
                    {"game_process_cpu_ms", BenchMedian(load, "load/ours", "cpu_time").value()},
                    {"floor_process_cpu_ms", BenchMedian(load, "load/floor", "cpu_time").value()}};
                // The target of 0.75 asks LoadAll to finish in at most three quarters of the
                // serial loaders' time: 300 ms against 400 ms just passes.
                figures.push_back({"Load" + (label.empty() ? "" : " (" + label + ")") +
                                       ": LoadAll vs serial SFML loaders",
                                   "ms", "wall", *ours, *floor, 0.75, details});
            }
        }
        if (!reloadPath.empty()) {
            const json reload = ReadJson(reloadPath);
            // Google Benchmark puts a fixed iteration count into the name, and
            // bench/ReloadBench.cpp registers its benchmarks with Iterations(5). Change the count
            // there and these three names must follow, or the lookups find nothing and the rows
            // vanish without an error.
            const auto ours = BenchMedian(reload, "reload/ours/iterations:5", "real_time");
            const auto all = BenchMedian(reload, "reload/loadall/iterations:5", "real_time");
            const auto watched =
                BenchMedian(reload, "reload/with_watcher/iterations:5", "real_time");
            if (ours && all) {
                // The full LoadAll takes the floor's place here, so 0.05 means that a reload may
                // take a twentieth of it: 20 ms against 400 ms.
                figures.push_back(
                    {"Preview: one scene file saved to its new frame, vs LoadAll of the "
                     "load pack",
                     "ms", "wall", *ours, *all, 0.05});
            }
            if (watched && all) {
                figures.push_back(
                    {"Preview: the same, found by the watcher (100 ms of quiet "
                     "included), vs LoadAll",
                     "ms", "wall", *watched, *all, 0});
            }
        }
        // sprites -> {own ours, own floor, shared ours, shared floor}, in ms of main-thread CPU per
        // frame.
        std::map<int, std::array<double, 4>> curve;
        if (!framePath.empty()) {
            const json frame = ReadJson(framePath);
            // From layout ("own" or "shared") to the sprite counts measured in it, found in the
            // names so that the frame benchmark can change its counts without a change here.
            std::map<std::string, std::vector<int>> sizes;
            for (const json& b : frame.at("benchmarks")) {
                int n = 0;
                char layout[16] = {};
                const std::string name = BaseName(b.value("run_name", ""));
                // Only the game's runs are listed, so that each count enters once: the floor and
                // fixed runs have names of the same form. The size test keeps the subtraction from
                // wrapping.
                const bool ours = name.size() > 5 && name.compare(name.size() - 5, 5, "/ours") == 0;
                // "frame/own/100/ours" gives the layout "own" and n = 100. The width of 15 leaves
                // room for the terminating zero in the 16 bytes of layout.
                if (ours && std::sscanf(name.c_str(), "frame/%15[a-z]/%d/", layout, &n) == 2 &&
                    b.value("aggregate_name", "") == "median") {
                    sizes[layout].push_back(n);
                }
            }
            for (const std::string layout : {"own", "shared"}) {
                // Sorted by number, so the rows of the table rise with the sprite count whatever
                // the order of the runs in the file.
                std::sort(sizes[layout].begin(), sizes[layout].end());
                std::map<int, double> ratios;
                for (int n : sizes[layout]) {
                    const std::string prefix = "frame/" + layout + "/" + std::to_string(n) + "/";
                    const auto ours = BenchMedian(frame, prefix + "ours", "cpu_time");
                    const auto floor = BenchMedian(frame, prefix + "floor", "cpu_time");
                    // A count without a floor run has no ratio: it gets no row, no point on the
                    // curve and no part in the flatness figure.
                    if (!ours || !floor) {
                        continue;
                    }
                    // With a texture for each sprite the game may cost a tenth more than the
                    // floor; with shared textures it must cost no more than half.
                    const double target = layout == "own" ? 1.1 : 0.5;
                    json details;
                    details["game_min_cpu_time"] =
                        BenchMin(frame, prefix + "ours", "cpu_time").value_or(-1);
                    details["floor_min_cpu_time"] =
                        BenchMin(frame, prefix + "floor", "cpu_time").value_or(-1);
                    // The median entries must hold process_cpu_us, a counter of the frame
                    // benchmark and not one of the library's own time fields. The -1 stands in for
                    // a missing median only; a median entry without the field makes BenchMedian
                    // throw.
                    for (const char* field : {"real_time", "process_cpu_us"}) {
                        details[std::string("game_") + field] =
                            BenchMedian(frame, prefix + "ours", field).value_or(-1);
                        details[std::string("floor_") + field] =
                            BenchMedian(frame, prefix + "floor", field).value_or(-1);
                    }
                    figures.push_back(
                        {"Frame: " + std::to_string(n) + " sprites, " +
                             (layout == "own" ? "one texture each" : "shared textures in runs"),
                         "us", "CPU main thread", *ours, *floor, target, details});
                    // Without what both pay whatever the sprites (clear, background, labels,
                    // present): the sprites alone, game against floor.
                    if (const auto fixed = BenchMedian(frame, prefix + "fixed", "cpu_time");
                        fixed && *ours > *fixed && *floor > *fixed) {
                        // Both times are above the fixed cost here, so both differences are
                        // positive. With 300 us against 700 us and a fixed 100 us, the ratio is
                        // 200 / 600 = 0.333, where the whole frames give 0.429. The fixed cost is
                        // part of the name, so the name can change from one measurement to the
                        // next.
                        figures.push_back({"Frame: " + std::to_string(n) +
                                               " sprites, shared textures, beyond clear, "
                                               "background, labels and present (" +
                                               Format(*fixed, 0) + " us)",
                                           "us", "CPU main thread", *ours - *fixed, *floor - *fixed,
                                           0});
                    }
                    ratios[n] = *ours / *floor;
                    const std::size_t column = layout == "own" ? 0 : 2;
                    // The two layouts share a row for each count: try_emplace makes it on the
                    // first visit and returns the existing one on the second. "own" fills columns
                    // 0 and 1, "shared" 2 and 3, and a pair never filled stays at -1.
                    auto& row =
                        curve.try_emplace(n, std::array<double, 4>{-1, -1, -1, -1}).first->second;
                    // From microseconds, the unit of the frame runs, to the milliseconds of the
                    // plot file.
                    row[column] = *ours / 1000;
                    row[column + 1] = *floor / 1000;
                }
                // With a single count the smallest and the largest would be the same scene, and
                // the figure would always be 1.
                if (ratios.size() >= 2) {
                    // Flatness: the largest scene's ratio against the smallest's.
                    const auto& [small, smallRatio] = *ratios.begin();
                    const auto& [large, largeRatio] = *ratios.rbegin();
                    // The two ratios take the places of game and floor, so this figure is a ratio
                    // of ratios: 0.84 at the largest scene over 0.80 at the smallest is 1.05,
                    // within the 1.1 allowed.
                    figures.push_back({"Frame ratio at " + std::to_string(large) + " / at " +
                                           std::to_string(small) + " sprites (" + layout + ")",
                                       "ratio", "flatness", largeRatio, smallRatio, 1.1});
                }
            }
        }
        for (const auto& [label, path] : startups) {
            const json startup = ReadJson(path);
            auto median = [&](const char* role, const char* field) {
                // Throws when a role or field is missing, so each start-up file must have the
                // "game", "floor" and "drawing-floor" roles used below.
                return Median(startup.at(role).at(field).get<std::vector<double>>());
            };
            // Starts that died before their first frame were retried; they are still news.
            const json failures = {{"game_failed_starts", startup["game"].value("failures", 0)},
                                   {"floor_failed_starts", startup["floor"].value("failures", 0)}};
            for (const char* role : {"game", "floor"}) {
                if (const int n = startup[role].value("failures", 0); n > 0) {
                    notes.push_back(std::to_string(n) + " start(s) of the " + role + " on " +
                                    label + " died before the first frame and were retried");
                }
            }
            figures.push_back({"First frame: " + label, "ms", "wall", median("game", "ms"),
                               median("floor", "ms"), 1.1, failures});
            // Against a floor that draws a texture too: the first textured draw makes Mesa compile
            // a shader, which any program showing an image pays and an empty window does not.
            figures.push_back({"Peak memory: " + label + ", against a floor drawing one texture",
                               "MiB", "RSS", median("game", "rss_kb") / 1024,
                               median("drawing-floor", "rss_kb") / 1024, 1.05});
            // The same game median as in the row above, against the smaller floor and without a
            // target.
            figures.push_back({"Peak memory: " + label + ", against an empty window", "MiB", "RSS",
                               median("game", "rss_kb") / 1024, median("floor", "rss_kb") / 1024,
                               0});
            // An optional field, looked for in the game's role only: a file that has it there must
            // have it in the floor's too, or the median below throws.
            if (startup.at("game").contains("load_rss_kb")) {
                figures.push_back({"Peak memory during loading: " + label, "MiB", "RSS",
                                   median("game", "load_rss_kb") / 1024,
                                   median("floor", "load_rss_kb") / 1024, 1.1});
            }
        }
        for (const auto& [label, path] : idles) {
            const json idle = ReadJson(path);
            // Per run, CPU time over wall time: the share of one core the loop kept busy.
            auto share = [&](const char* role, const char* field) {
                // The median of the runs' shares, not the ratio of two medians, so each run's CPU
                // time is divided by its own wall time.
                return Median(PerRun(idle.at(role).at(field), idle.at(role).at("wall_ms"), 100));
            };
            auto perSecond = [&](const char* role) {
                return Median(
                    PerRun(idle.at(role).at("frames"), idle.at(role).at("wall_ms"), 1000));
            };
            const json details = {{"seconds", idle.at("seconds")},
                                  {"runs", idle.at("game").at("cpu_ms").size()},
                                  {"game_main_thread_percent", share("game", "main_cpu_ms")},
                                  {"floor_main_thread_percent", share("floor", "main_cpu_ms")},
                                  {"game_frames_per_second", perSecond("game")},
                                  {"floor_frames_per_second", perSecond("floor")}};
            // Without audio the figure is the loops' own cost, for information: players hear the
            // track, and the game's cost at rest includes playing it.
            const double target = idle.value("audio", true) ? 0.05 : 0;
            // A file that does not say whether it had audio counts as having it. The target bounds
            // the ratio, not the percentage: 0.05 lets the game use a twentieth of the floor's CPU
            // time.
            figures.push_back({"Idle CPU: " + label, "% of a core", "CPU all threads",
                               share("game", "cpu_ms"), share("floor", "cpu_ms"), target, details});
        }
        for (const auto& [label, path] : inputs) {
            const json input = ReadJson(path);
            const auto game = input.at("game").at("ms").get<std::vector<double>>();
            const auto floor = input.at("floor").at("ms").get<std::vector<double>>();
            // The 10th and 90th percentiles show the spread of the repetitions around the median,
            // in the JSON only.
            const json details = {{"repetitions", game.size()},
                                  {"game_p10_ms", Quantile(game, 0.1)},
                                  {"game_p90_ms", Quantile(game, 0.9)},
                                  {"floor_p10_ms", Quantile(floor, 0.1)},
                                  {"floor_p90_ms", Quantile(floor, 0.9)}};
            // A target of 1.0 asks the game to answer an input at least as fast as the floor does,
            // at the median.
            figures.push_back({"Input to frame: " + label, "ms", "wall", Median(game),
                               Median(floor), 1.0, details});
        }
        if (!winePath.empty()) {
            // A run a line, each role's alternating with the other's: the Windows build under
            // Wine in the game's column, the Linux build in the floor's. For information.
            std::map<std::string, std::map<std::string, std::vector<double>>> runs;
            // A file that cannot be opened gives no lines, and so ends in the "no runs of both
            // builds" error below.
            std::ifstream in(winePath);
            for (std::string line; std::getline(in, line);) {
                const json run = json::parse(line);
                for (const auto& [key, value] : run.items()) {
                    // Every numeric field is collected under its own name; the role, a string,
                    // only chooses the list.
                    if (value.is_number()) {
                        runs[run.at("role").get<std::string>()][key].push_back(value.get<double>());
                    }
                }
            }
            const auto median = [&](const char* role, const char* key) {
                return Median(runs[role][key]);
            };
            // The [] operator creates a missing role or field as an empty list, so one test covers
            // both a build without runs and runs without a time. The other fields used below have
            // no such message: Quantile throws "no samples" for them.
            if (runs["wine"]["ms"].empty() || runs["linux"]["ms"].empty()) {
                throw std::runtime_error("no runs of both builds in " + winePath);
            }
            const json details = {{"runs", runs["wine"]["ms"].size()},
                                  {"wine_window_ms", median("wine", "window_ms")},
                                  {"linux_window_ms", median("linux", "window_ms")}};
            figures.push_back(
                {"Windows under Wine, against Linux: start to the main menu's first "
                 "frame, bundled game",
                 "ms", "wall, seen on the screen", median("wine", "ms"), median("linux", "ms"), 0,
                 details});
            figures.push_back(
                {"Windows under Wine, against Linux: idle CPU, bundled main menu "
                 "(the Wine server's share included)",
                 "% of a core", "CPU all threads", median("wine", "cpu_percent"),
                 median("linux", "cpu_percent"), 0});
            figures.push_back({"Windows under Wine, against Linux: peak memory, bundled game",
                               "MiB", "RSS", median("wine", "rss_kb") / 1024,
                               median("linux", "rss_kb") / 1024, 0});
        }

        // Returns a pointer into figures, or nullptr; of two figures with the same name, the
        // first. Adding a figure could move the vector's storage and leave such pointers dangling,
        // so all figures must be in place before this is used.
        const auto named = [&](const std::string& name) {
            const auto found = std::find_if(figures.begin(), figures.end(),
                                            [&](const Figure& f) { return f.name == name; });
            return found == figures.end() ? nullptr : &*found;
        };
        // Runs after the last figure is added, because a figure is found by its finished name,
        // label included. A positive target also gives a verdict to a figure that was for
        // information, and a target of 0 takes the verdict away.
        for (const auto& [name, target] : targets) {
            Figure* figure = named(name);
            if (figure == nullptr) {
                // A name that matches nothing stops the report, so a misspelt target is not
                // silently dropped in favour of the default.
                throw std::runtime_error("--target names no figure: " + name);
            }
            figure->target = target;
        }
        // The mixed pack is made to start as real content does: their ratios should agree.
        const Figure* mixedStart = named("First frame: mixed pack");
        // Found only when the --startup labels were exactly "mixed pack" and "real content".
        // Without both, the note below is left out.
        const Figure* realStart = named("First frame: real content");
        if (mixedStart != nullptr && realStart != nullptr) {
            // The plain difference of the two ratios, in either direction: 1.08 and 1.05 are 0.03
            // apart, which passes.
            const double apart = std::abs(realStart->Ratio() - mixedStart->Ratio());
            notes.push_back("first frame: real content at " + Format(realStart->Ratio(), 3) +
                            ", the mixed pack at " + Format(mixedStart->Ratio(), 3) + ", " +
                            Format(apart, 3) +
                            " apart (target: within 0.05): " + (apart <= 0.05 ? "PASS" : "FAIL"));
        }
        // Nothing goes to standard output or to the files before this point, so an input that
        // cannot be used leaves no half-written table behind.
        std::cout << "| figure | measure | game | floor | ratio | target | result |\n"
                     "|---|---|--:|--:|--:|--:|---|\n";
        json out = {{"commit", commit}, {"date", date}, {"figures", json::array()}};
        for (const Figure& f : figures) {
            const bool isRatio = f.unit == "ratio";
            // Decimals follow the unit: three for ratios, none for microseconds, two for the small
            // idle percentages, one for milliseconds and MiB.
            const int decimals =
                isRatio ? 3 : (f.unit == "us" ? 0 : (f.unit == "% of a core" ? 2 : 1));
            std::cout << "| " << f.name << " | " << f.measure << (isRatio ? "" : ", " + f.unit)
                      << " | " << Format(f.ours, decimals) << " | " << Format(f.floor, decimals)
                      << " | " << Format(f.Ratio(), 3) << " | "
                      << (f.HasTarget() ? "<= " + Format(f.target, 2) : "-") << " | "
                      << (!f.HasTarget() ? "info"
                          : f.Pass()     ? "PASS"
                                         : "FAIL")
                      << " |\n";
            // Without a target, "target" and "pass" are null, so a reader of the JSON can tell a
            // figure for information from one that failed.
            out["figures"].push_back({{"figure", f.name},
                                      {"measure", f.measure},
                                      {"unit", f.unit},
                                      {"game", f.ours},
                                      {"floor", f.floor},
                                      {"ratio", f.Ratio()},
                                      {"target", f.HasTarget() ? json(f.target) : json()},
                                      {"pass", f.HasTarget() ? json(f.Pass()) : json()},
                                      {"details", f.details}});
        }
        for (const std::string& note : notes) {
            // The empty line in front ends the Markdown table, which would otherwise take the note
            // in as another row.
            std::cout << "\nNote: " << note << '\n';
        }
        out["notes"] = notes;
        std::ofstream(jsonPath) << out.dump(2) << '\n';

        // Written even when no --frame file was given; it then holds the header alone.
        std::ofstream plot(plotPath);
        // gnuplot skips lines that start with '#', so the header can name the columns. Their order
        // must match that of the values in each row.
        plot << "# sprites  own_game_ms  own_floor_ms  shared_game_ms  shared_floor_ms"
                "  (main thread CPU per frame; -1: not measured)\n";
        // The map is ordered by sprite count, so the points come out from left to right and the
        // lines drawn through them do not double back.
        for (const auto& [n, row] : curve) {
            plot << n << ' ' << row[0] << ' ' << row[1] << ' ' << row[2] << ' ' << row[3] << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-bench-report: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
