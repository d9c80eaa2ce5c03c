#pragma once

#include <filesystem>
#include <vector>

// A small additive synthesiser: every voice is a sum of harmonics with its own envelope, mixed
// into a mono buffer at kRate. Everything is computed, nothing sampled, so the output is the same
// on every run.
inline constexpr int kRate = 22050;

using Buffer = std::vector<float>;

float MidiHz(float note);

// How one voice sounds. Harmonic k (1-based) has amplitude amps[k-1] and dies away at
// decays[k-1] per second (0 keeps it).
struct Timbre {
    std::vector<float> amps;
    std::vector<float> decays;
    float attack = 0.01f;            // seconds to full level
    float release = 0.2f;            // seconds to silence after the note's length
    float vibratoDepth = 0.f;        // fraction of the frequency
    float vibratoRate = 5.f;         // Hz
    float vibratoDelay = 0.3f;       // seconds before the vibrato sets in
    std::vector<float> detune{0.f};  // cents, one voice per entry
};

Timbre PadTimbre();
Timbre HarpTimbre();
Timbre FluteTimbre();
Timbre WhistleTimbre();
Timbre MandolinTimbre();
Timbre BassTimbre();

// Adds one note: start and length in seconds, pitch as a MIDI number.
void AddNote(Buffer& out, const Timbre& timbre, float start, float length, float note, float gain);
// A struck bell with inharmonic partials.
void AddBell(Buffer& out, float start, float note, float gain);
// A soft frame drum.
void AddDrum(Buffer& out, float start, float gain);

void Reverb(Buffer& buffer, float wet);
// Fades in over fadeIn seconds and out over the last fadeOut seconds.
void Fade(Buffer& buffer, float fadeIn, float fadeOut);
// Scales to the given peak; returns the RMS level afterwards.
float Normalise(Buffer& buffer, float peak);
// Writes a mono file at kRate; the format follows the extension (.ogg is Vorbis). Throws
// when the file cannot be opened.
void Save(const Buffer& buffer, const std::filesystem::path& path);
