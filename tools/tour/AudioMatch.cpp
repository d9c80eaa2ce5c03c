/*
 * Reduces sound files to mono samples at a low rate and finds the place in a track that a recorded
 * stretch fits best. LoadMono prepares both sides, and BestMatch correlates them at every offset
 * at once through Fft, then divides by the energies so that volume does not matter. Both inputs of
 * BestMatch must have the same rate, because it turns an index into seconds with kAnalysisRate.
 */
#include "tools/tour/AudioMatch.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>

namespace {

using Complex = std::complex<double>;

// Transforms in place with the radix-2 method, so the size must be a power of two, which BestMatch
// ensures. The inverse turns the other way and divides by n, so that a forward and an inverse pass
// restore the input.
void Fft(std::vector<Complex>& a, bool inverse) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, with j as the reversal of i: for n = 8, i = 1 pairs
    // with j = 4 and i = 3 with j = 6. Testing i < j swaps each pair once instead of swapping it
    // back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle =
            2.0 * 3.141592653589793 / static_cast<double>(len) * (inverse ? 1 : -1);
        const Complex step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            Complex w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    if (inverse) {
        for (Complex& x : a) {
            x /= static_cast<double>(n);
        }
    }
}

}  // namespace

std::vector<float> LoadMono(const std::string& path) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        throw std::runtime_error("cannot read " + path);
    }
    const unsigned channels = file.getChannelCount();
    const double rate = file.getSampleRate();
    std::vector<float> mono;
    // SFML counts the samples of all channels together, hence the division.
    mono.reserve(static_cast<std::size_t>(file.getSampleCount() / channels));
    std::vector<sf::Int16> block(4096 * channels);
    sf::Uint64 read = 0;
    while ((read = file.read(block.data(), block.size())) > 0) {
        for (sf::Uint64 i = 0; i + channels <= read; i += channels) {
            float sum = 0.f;
            for (unsigned c = 0; c < channels; ++c) {
                sum += static_cast<float>(block[i + c]);
            }
            // Averages the channels and scales 16-bit values to -1..1.
            mono.push_back(sum / (32768.f * static_cast<float>(channels)));
        }
    }
    // Average over each analysis period (a crude low-pass), then pick by linear interpolation.
    const double ratio = rate / kAnalysisRate;
    // At 44100 Hz the ratio is 11.025 and the width 11. t advances by the unrounded ratio, so
    // cutting it to an index does not add up to drift. The minimum of 1 serves files slower than
    // the analysis rate.
    const std::size_t width = std::max<std::size_t>(1, static_cast<std::size_t>(ratio));
    std::vector<double> prefix(mono.size() + 1, 0.0);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        prefix[i + 1] = prefix[i] + mono[i];
    }
    std::vector<float> out;
    for (double t = 0.0; t + static_cast<double>(width) < static_cast<double>(mono.size());
         t += ratio) {
        const std::size_t i = static_cast<std::size_t>(t);
        out.push_back(
            static_cast<float>((prefix[i + width] - prefix[i]) / static_cast<double>(width)));
    }
    return out;
}

TrackMatch BestMatch(const std::vector<float>& stretch, const std::vector<float>& track) {
    TrackMatch best;
    if (stretch.empty() || track.size() < stretch.size()) {
        return best;
    }
    // With room for both lengths the circular correlation cannot wrap into the offsets read below:
    // 5 track and 3 stretch samples give n = 8.
    std::size_t n = 1;
    while (n < track.size() + stretch.size()) {
        n <<= 1;
    }
    std::vector<Complex> x(n), y(n);
    double stretchEnergy = 0.0;
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        x[i] = stretch[i];
        stretchEnergy += static_cast<double>(stretch[i]) * stretch[i];
    }
    for (std::size_t i = 0; i < track.size(); ++i) {
        y[i] = track[i];
    }
    Fft(x, false);
    Fft(y, false);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = std::conj(x[i]) * y[i];
    }
    Fft(x, true);  // x[k] = sum over i of stretch[i] * track[i + k]
    std::vector<double> prefix(track.size() + 1, 0.0);
    for (std::size_t i = 0; i < track.size(); ++i) {
        prefix[i + 1] = prefix[i] + static_cast<double>(track[i]) * track[i];
    }
    // Near-silence, with a mean square under 1e-9, is skipped, as dividing by its energy would
    // blow up rounding noise.
    const double floor = 1e-9 * static_cast<double>(stretch.size());
    for (std::size_t k = 0; k + stretch.size() <= track.size(); ++k) {
        const double windowEnergy = prefix[k + stretch.size()] - prefix[k];
        if (windowEnergy < floor || stretchEnergy < floor) {
            continue;
        }
        const double c = x[k].real() / std::sqrt(windowEnergy * stretchEnergy);
        // Starting from 0, only a positive correlation can win, and the earliest offset keeps a
        // tie.
        if (c > best.correlation) {
            best.correlation = c;
            best.offset = static_cast<double>(k) / kAnalysisRate;
        }
    }
    return best;
}

double Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}
