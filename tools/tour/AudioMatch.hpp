#pragma once

#include <string>
#include <vector>

// Finds where in a music track a stretch of recorded game audio comes from. Both are reduced to
// mono at a low analysis rate; the stretch is slid along the whole track and the best normalised
// cross-correlation wins. A recording of the track itself scores close to 1 whatever the volume;
// another track or silence scores far lower.
inline constexpr double kAnalysisRate = 4000.0;

// The file's samples as mono floats at kAnalysisRate. Throws when it cannot be read.
std::vector<float> LoadMono(const std::string& path);

struct TrackMatch {
    double correlation = 0.0;  // normalised, -1..1
    double offset = 0.0;       // seconds into the track where the stretch starts
};

TrackMatch BestMatch(const std::vector<float>& stretch, const std::vector<float>& track);

double Rms(const std::vector<float>& samples);
