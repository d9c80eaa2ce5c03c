/*
 * Builds sound by adding enveloped sine waves into a mono buffer of floats. AddNote, AddBell and
 * AddDrum lengthen the buffer when a sound runs past its end and add to what is already there, so
 * voices can overlap freely. Reverb, Fade and Normalise then rework the whole buffer, and Save
 * turns it into 16-bit samples. Reverb lengthens the buffer, so a closing fade has to come after
 * it, and normalising last sets the level that Save receives.
 */
#include "tools/make_assets/Synth.hpp"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Negative times count as 0 and fractions of a sample are dropped: 0.5 s gives 11025.
std::size_t ToSample(float seconds) {
    return static_cast<std::size_t>(std::max(0.f, seconds) * static_cast<float>(kRate));
}

// A smooth step from 0 to 1 that is level at both ends. The two edges must differ, since their
// distance is the divisor.
float Ramp(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// A fixed pseudo-random number in [0, 1) for a key (splitmix64 finaliser).
double UnitHash(std::uint64_t key) {
    key += 0x9e3779b97f4a7c15ULL;
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
    key ^= key >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, so the quotient cannot round up to
    // 1.
    return static_cast<double>(key >> 11) / static_cast<double>(1ULL << 53);
}

// Harmonic k gets k to the power of -exponent, so a larger exponent sounds duller: at 1.7 the
// second harmonic has about 0.31 of the first.
std::vector<float> PowerLaw(int count, float exponent) {
    std::vector<float> amps;
    for (int k = 1; k <= count; ++k) {
        amps.push_back(std::pow(static_cast<float>(k), -exponent));
    }
    return amps;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz. Fractional notes work too.
float MidiHz(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

Timbre PadTimbre() {
    Timbre t;
    t.amps = PowerLaw(10, 1.7f);
    // One decay for each amplitude, as AddNote reads both lists by the same index. Zero holds the
    // harmonic until the release.
    t.decays.assign(10, 0.f);
    t.attack = 1.4f;
    t.release = 2.f;
    t.vibratoDepth = 0.0015f;
    t.vibratoRate = 0.4f;
    t.vibratoDelay = 0.f;
    t.detune = {-7.f, 0.f, 6.f};
    return t;
}

Timbre HarpTimbre() {
    Timbre t;
    t.amps = PowerLaw(12, 1.25f);
    for (int k = 1; k <= 12; ++k) {
        // Higher harmonics die faster, as on a plucked string: from 1.7 per second for the first
        // to 10.5 for the twelfth.
        t.decays.push_back(0.9f + 0.8f * static_cast<float>(k));
    }
    t.attack = 0.004f;
    t.release = 0.4f;
    return t;
}

Timbre FluteTimbre() {
    Timbre t;
    t.amps = {1.f, 0.22f, 0.1f, 0.04f};
    t.decays.assign(4, 0.f);
    t.attack = 0.14f;
    t.release = 0.35f;
    t.vibratoDepth = 0.005f;
    t.vibratoRate = 4.8f;
    t.vibratoDelay = 0.3f;
    return t;
}

Timbre WhistleTimbre() {
    Timbre t;
    t.amps = {1.f, 0.14f, 0.05f};
    t.decays.assign(3, 0.f);
    t.attack = 0.035f;
    t.release = 0.12f;
    t.vibratoDepth = 0.004f;
    t.vibratoRate = 5.5f;
    t.vibratoDelay = 0.18f;
    return t;
}

Timbre MandolinTimbre() {
    Timbre t;
    t.amps = PowerLaw(14, 1.05f);
    for (int k = 1; k <= 14; ++k) {
        t.decays.push_back(2.5f + 1.1f * static_cast<float>(k));
    }
    t.attack = 0.003f;
    t.release = 0.15f;
    // The 8 cents between the two voices make them beat, about twice a second at 440 Hz.
    t.detune = {-4.f, 4.f};  // a pair of strings
    return t;
}

Timbre BassTimbre() {
    Timbre t;
    t.amps = {1.f, 0.45f, 0.18f, 0.07f};
    t.decays = {1.6f, 2.6f, 3.6f, 5.f};
    t.attack = 0.008f;
    t.release = 0.2f;
    return t;
}

void AddNote(Buffer& out, const Timbre& timbre, float start, float length, float note, float gain) {
    const float total = length + timbre.release;
    const std::size_t first = ToSample(start);
    const std::size_t count = ToSample(total);
    // The release rings on after the note's length, so the buffer must cover both.
    if (first + count > out.size()) {
        out.resize(first + count, 0.f);
    }
    const float base = MidiHz(note);
    // Shares the gain among the detuned voices, so adding a voice thickens the sound without
    // raising its nominal level.
    const float voiceGain = gain / static_cast<float>(timbre.detune.size());
    for (float cents : timbre.detune) {
        const double freq = base * std::pow(2.0, cents / 1200.0);
        // Only harmonics well below Nyquist, so nothing folds back.
        const std::size_t harmonics = std::min<std::size_t>(
            timbre.amps.size(), static_cast<std::size_t>(0.45 * kRate / freq));
        // Starts from the amplitudes of the harmonics that fit below 0.45 of the sample rate,
        // about 9922 Hz. A voice at 1760 Hz keeps 5 at most.
        std::vector<double> level(timbre.amps.begin(),
                                  timbre.amps.begin() + static_cast<std::ptrdiff_t>(harmonics));
        std::vector<double> fall(harmonics);
        for (std::size_t k = 0; k < harmonics; ++k) {
            // The decay per sample. Multiplying by it at every step gives the exponential fall
            // without calling exp for each harmonic and sample.
            fall[k] = std::exp(-timbre.decays[k] / kRate);
        }
        // Each note starts at its own phase, so that a chord played twice is not twice the same
        // waveform: a repeat then sounds the same but cannot be mistaken for the other one
        // when a recording is matched against the track.
        double phase = kTwoPi * UnitHash(first * 131u + static_cast<std::size_t>(note * 8.f) +
                                         static_cast<std::size_t>(cents + 100.f) * 7919u);
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            float env = std::min(1.f, t / timbre.attack);
            if (t > length) {
                // Falls from 1 at the note's length to 0 at the end of the release. It multiplies
                // the attack, so a note shorter than its attack fades from the level it has
                // reached, without a jump.
                const float r = 1.f - (t - length) / timbre.release;
                env *= r * r;
            }
            double f = freq;
            if (timbre.vibratoDepth > 0.f) {
                // The vibrato grows over 0.4 s after its delay, so the note begins on a steady
                // pitch.
                const float onset = Ramp(timbre.vibratoDelay, timbre.vibratoDelay + 0.4f, t);
                f *= 1.0 + timbre.vibratoDepth * onset * std::sin(kTwoPi * timbre.vibratoRate * t);
            }
            // The phase is summed step by step because f changes; working it out from t and the
            // current f would make the wave jump.
            phase += kTwoPi * f / kRate;
            // sin(k x) by the Chebyshev recurrence: one sine and one cosine per sample.
            const double s1 = std::sin(phase);
            const double twoCos = 2.0 * std::cos(phase);
            double prev = 0.0;
            double cur = s1;
            double sum = 0.0;
            for (std::size_t k = 0; k < harmonics; ++k) {
                sum += level[k] * cur;
                level[k] *= fall[k];
                // sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x). The start values are sin(0) = 0
                // and sin(x).
                const double next = twoCos * cur - prev;
                prev = cur;
                cur = next;
            }
            out[first + i] += static_cast<float>(sum) * env * voiceGain;
        }
    }
}

void AddBell(Buffer& out, float start, float note, float gain) {
    const float ratios[] = {1.f, 2.f, 2.76f, 5.4f};
    const float amps[] = {1.f, 0.35f, 0.25f, 0.08f};
    const float decays[] = {0.7f, 1.3f, 1.9f, 3.5f};
    const std::size_t first = ToSample(start);
    const std::size_t count = ToSample(5.f);
    if (first + count > out.size()) {
        out.resize(first + count, 0.f);
    }
    const float f = MidiHz(note);
    for (int p = 0; p < 4; ++p) {
        // Drops a partial too close to half the sample rate. For note 96, about 2093 Hz, the ratio
        // 5.4 is left out and 2.76 is kept.
        if (f * ratios[p] > 0.45f * kRate) {
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The 2 ms rise avoids a click at the start of the strike.
            const float env = std::min(1.f, t / 0.002f) * std::exp(-decays[p] * t);
            out[first + i] +=
                gain * amps[p] * env * static_cast<float>(std::sin(kTwoPi * f * ratios[p] * t));
        }
    }
}

void AddDrum(Buffer& out, float start, float gain) {
    const std::size_t first = ToSample(start);
    const std::size_t count = ToSample(0.5f);
    if (first + count > out.size()) {
        out.resize(first + count, 0.f);
    }
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch drops from 125 Hz towards 55 Hz and is near 58 Hz after 0.1 s, which gives the
        // thump of a struck skin.
        const float f = 55.f + 70.f * std::exp(-t * 30.f);
        phase += kTwoPi * f / kRate;
        const float env = std::min(1.f, t / 0.003f) * std::exp(-t * 9.f);
        out[first + i] += gain * env * static_cast<float>(std::sin(phase));
    }
}

void Reverb(Buffer& buffer, float wet) {
    // A small Schroeder hall: four damped combs in parallel, two allpasses in series.
    const std::size_t combs[] = {1116 / 2, 1188 / 2, 1277 / 2, 1356 / 2};
    const std::size_t allpasses[] = {556 / 2, 441 / 2};
    // The extra 2.5 s give the echoes room to ring out after the last sound. This must precede the
    // creation of tail, which takes its length from the buffer.
    buffer.resize(buffer.size() + ToSample(2.5f), 0.f);
    Buffer tail(buffer.size(), 0.f);
    for (std::size_t length : combs) {
        std::vector<float> line(length, 0.f);
        std::size_t pos = 0;
        float low = 0.f;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            // The line is a ring: the slot at pos holds what was written length samples ago, so it
            // is read before it is overwritten.
            const float delayed = line[pos];
            // Averages with the previous value, so each trip round the loop loses some treble. The
            // factor 0.82 below keeps the feedback under 1, so the echoes die away.
            low = delayed * 0.7f + low * 0.3f;
            line[pos] = buffer[i] * 0.25f + low * 0.82f;
            tail[i] += delayed;
            pos = (pos + 1) % length;
        }
    }
    for (std::size_t length : allpasses) {
        std::vector<float> line(length, 0.f);
        std::size_t pos = 0;
        for (float& sample : tail) {
            const float delayed = line[pos];
            const float input = sample;
            // Works on tail in place, so the second pass takes the first one's output. Each echo
            // is spread into a denser series.
            line[pos] = input + delayed * 0.5f;
            sample = delayed - input;
            pos = (pos + 1) % length;
        }
    }
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // The dry sound gives way by half the wet amount: wet 0.3 mixes 0.85 of the buffer with
        // 0.3 of the tail.
        buffer[i] = buffer[i] * (1.f - wet * 0.5f) + tail[i] * wet;
    }
}

void Fade(Buffer& buffer, float fadeIn, float fadeOut) {
    const std::size_t in = ToSample(fadeIn);
    const std::size_t out = ToSample(fadeOut);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        float g = 1.f;
        if (i < in) {
            g *= static_cast<float>(i) / static_cast<float>(in);
        }
        // Runs from the buffer's size down to 1, so the final sample has the smallest gain. Where
        // both fades overlap, their gains multiply.
        const std::size_t fromEnd = buffer.size() - i;
        if (fromEnd < out) {
            // Squaring makes the level drop quickly at first and settle gently: halfway through
            // the fade the gain is 0.25.
            const float k = static_cast<float>(fromEnd) / static_cast<float>(out);
            g *= k * k;
        }
        buffer[i] *= g;
    }
}

float Normalise(Buffer& buffer, float peak) {
    float top = 0.f;
    for (float s : buffer) {
        top = std::max(top, std::fabs(s));
    }
    double energy = 0.0;
    for (float& s : buffer) {
        // With a top of 0.5 and a peak of 0.9, every sample is multiplied by 1.8. The energy is
        // summed after scaling, so the returned level is that of the new buffer.
        s *= peak / top;
        energy += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(energy / static_cast<double>(buffer.size())));
}

void Save(const Buffer& buffer, const std::filesystem::path& path) {
    std::vector<sf::Int16> samples(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Samples beyond full scale are cut off at ±1, since they would not fit into 16 bits.
        const float s = std::max(-1.f, std::min(1.f, buffer[i]));
        samples[i] = static_cast<sf::Int16>(std::lround(s * 32767.f));
    }
    std::filesystem::create_directories(path.parent_path());
    // Written straight to the file: no audio device needed.
    sf::OutputSoundFile file;
    // The Vorbis writer numbers its stream with std::rand(): seed it so that runs agree.
    std::srand(1);
    // The last argument is the channel count. With one channel, the number of samples written
    // equals the length of the buffer.
    if (!file.openFromFile(path.string(), kRate, 1)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    file.write(samples.data(), samples.size());
}
