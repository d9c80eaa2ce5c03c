/*
 * Composes two tunes and two interface sounds as sample buffers and writes them below the asset
 * root. Chords and melodies are tables of MIDI notes, lengths are counted in beats, and Moor and
 * Village turn both into seconds before adding notes to one shared buffer. Parts are laid over
 * each other by start time, not by call order, so the melodies can be added after the whole
 * accompaniment. Reverb and fade follow once all notes are in, then the level is normalised and
 * the buffer saved.
 */
#include "tools/make_assets/Music.hpp"

#include <cmath>
#include <iostream>
#include <vector>

#include "tools/make_assets/Canvas.hpp"
#include "tools/make_assets/Synth.hpp"

namespace fs = std::filesystem;

namespace {

// Stored and compared as the same literal, so the exact float comparison in Play is reliable.
constexpr float kRest = -1.f;

struct Chord {
    float root;  // MIDI
    bool minor;
};

// A melody as (MIDI note or kRest, length in beats), played one after the other.
struct Step {
    float note;
    float beats;
};

// Semitones from the root to the third of the chord: root 50 with a minor third gives 53, root 46
// with a major third gives 50.
float Third(const Chord& chord) {
    return chord.minor ? 3.f : 4.f;
}

// Returns the time after the last note.
float Play(Buffer& out, const Timbre& timbre, const std::vector<Step>& melody, float start,
           float beat, float gain, float legato = 0.92f) {
    // legato shortens the sounding part of a note but not the step to the next, which leaves a
    // small gap. At 66 beats a minute a two-beat note sounds for 1.67 s and the next one starts
    // after 1.82 s.
    float t = start;
    for (const Step& step : melody) {
        if (step.note != kRest) {
            AddNote(out, timbre, t, step.beats * beat * legato, step.note, gain);
        }
        t += step.beats * beat;
    }
    return t;
}

// "Mist over Vaelmoor": D minor, 66 beats a minute, four beats a bar. Pads and a low drone
// from the start, a harp from bar 3, a flute melody from bar 5, bells in its second half.
Buffer Moor() {
    // A beat is 0.909 s and a bar 3.636 s, so the 22 bars below last 80 s.
    const float beat = 60.f / 66.f;
    const float bar = 4.f * beat;
    const std::vector<Chord> cycle = {{50, true}, {46, false}, {53, false}, {48, false},
                                      {50, true}, {55, true},  {46, false}, {45, false}};
    // The lengths add up to 32 beats, eight bars. Starting at bar index 4, the melody ends just
    // where melodyB comes in at index 12; a changed length shifts every later note against the
    // chords.
    const std::vector<Step> melodyA = {{69, 2}, {74, 1}, {72, 1}, {70, 1},   {69, 1}, {65, 2},
                                       {69, 2}, {72, 1}, {69, 1}, {67, 3},   {64, 1}, {65, 2},
                                       {69, 1}, {74, 1}, {74, 2}, {70, 1},   {67, 1}, {65, 2},
                                       {62, 1}, {65, 1}, {64, 3}, {kRest, 1}};
    // 32 beats lead up to the final D, which starts at bar index 20 and is held for six beats over
    // the closing chord.
    const std::vector<Step> melodyB = {{74, 2}, {76, 1}, {77, 1}, {74, 2}, {72, 1}, {70, 1},
                                       {72, 2}, {69, 1}, {65, 1}, {67, 2}, {69, 1}, {67, 1},
                                       {69, 2}, {74, 1}, {69, 1}, {70, 2}, {67, 1}, {70, 1},
                                       {69, 2}, {65, 1}, {64, 1}, {64, 2}, {69, 2}, {62, 6}};
    const int bars = 22;
    Buffer out;
    const Timbre pad = PadTimbre();
    const Timbre harp = HarpTimbre();
    for (int b = 0; b < bars; ++b) {
        // The last two bars stay on D minor. The cycle alone would put G minor in bar index 21,
        // since 21 % 8 = 5.
        const Chord chord = b >= 20 ? Chord{50, true} : cycle[static_cast<std::size_t>(b % 8)];
        const float t = static_cast<float>(b) * bar;
        if (b == 21) {
            // The last chord rings on into the fade.
            for (float offset : {0.f, 7.f, 12.f + Third(chord)}) {
                AddNote(out, pad, t, bar * 1.2f, chord.root + offset, 0.11f);
            }
            AddNote(out, pad, t, bar * 1.2f, chord.root - 12.f, 0.12f);
            AddBell(out, t, 74.f, 0.05f);
            continue;
        }
        // An open voicing: root, fifth, and the third an octave higher, with the root an octave
        // lower added after the loop. D minor on 50 sounds 38, 50, 57 and 65.
        for (float offset : {0.f, 7.f, 12.f + Third(chord)}) {
            AddNote(out, pad, t, bar, chord.root + offset, 0.11f);
        }
        AddNote(out, pad, t, bar, chord.root - 12.f, 0.12f);
        if (b >= 2) {
            const float third = 12.f + Third(chord);
            // Up and down the chord in eight half-beat steps. Each note is held for a beat and a
            // half, so up to three ring together.
            const float pattern[] = {0.f, 7.f, 12.f, third, 19.f, third, 12.f, 7.f};
            for (int i = 0; i < 8; ++i) {
                const float accent = i == 0 ? 1.f : 0.75f;
                AddNote(out, harp, t + static_cast<float>(i) * beat * 0.5f, beat * 1.5f,
                        chord.root + pattern[i], 0.085f * accent);
            }
        }
        // Bells at bar indices 12, 14, 16 and 18, alternating between notes 86 and 81.
        if (b >= 12 && b < 20 && b % 2 == 0) {
            AddBell(out, t, b % 4 == 0 ? 86.f : 81.f, 0.035f);
        }
    }
    Play(out, FluteTimbre(), melodyA, 4.f * bar, beat, 0.2f);
    Play(out, FluteTimbre(), melodyB, 12.f * bar, beat, 0.2f);
    // The fade comes after the reverb so that it shapes the echoes too and the track does not end
    // on a cut-off tail.
    Reverb(out, 0.35f);
    Fade(out, 1.5f, 5.f);
    return out;
}

// "Lanterns of Lande": G major, 132 beats a minute, three beats a bar; bass on the first beat,
// strummed chords on the other two, the tune passed between whistle and mandolin.
Buffer Village() {
    // A beat is 0.4545 s and a bar 1.364 s. Four bars of introduction, six sections of eight and
    // two closing bars make 54 bars, about 73.6 s.
    const float beat = 60.f / 132.f;
    const float bar = 3.f * beat;
    const std::vector<Chord> chordsA = {{43, false}, {48, false}, {50, false}, {43, false},
                                        {52, true},  {48, false}, {50, false}, {43, false}};
    const std::vector<Chord> chordsB = {{52, true},  {47, true},  {48, false}, {43, false},
                                        {48, false}, {43, false}, {45, true},  {50, false}};
    // Both tunes last 24 beats, as long as the eight three-beat bars of a chord list. Nothing
    // checks this, and a longer tune would run into the next section.
    const std::vector<Step> tuneA = {{71, 1}, {74, 1}, {79, 1}, {76, 2}, {72, 1},
                                     {74, 1}, {72, 1}, {69, 1}, {71, 2}, {67, 1},
                                     {76, 1}, {79, 1}, {76, 1}, {72, 2}, {76, 1},
                                     {74, 1}, {78, 1}, {81, 1}, {79, 2}, {kRest, 1}};
    const std::vector<Step> tuneB = {{79, 1}, {78, 1}, {76, 1}, {74, 2}, {71, 1}, {72, 1}, {76, 1},
                                     {79, 1}, {71, 2}, {74, 1}, {76, 1}, {74, 1}, {72, 1}, {71, 1},
                                     {69, 1}, {67, 1}, {69, 1}, {72, 1}, {76, 1}, {74, 2}, {72, 1}};
    // Sections after the four-bar introduction, and who carries the tune.
    struct Section {
        bool b;
        bool whistle;
        bool mandolin;
        bool drum;
    };
    const std::vector<Section> form = {{false, true, false, false}, {false, false, true, false},
                                       {true, true, false, true},   {false, true, true, true},
                                       {true, false, true, true},   {false, true, true, true}};
    Buffer out;
    const Timbre bass = BassTimbre();
    const Timbre strum = HarpTimbre();
    const Timbre mandolin = MandolinTimbre();
    const Timbre whistle = WhistleTimbre();
    // Adds one bar of accompaniment at time t. It captures the buffer and the instruments by
    // reference and is called only while Village runs.
    auto accompany = [&](const Chord& chord, float t, bool drum) {
        AddNote(out, bass, t, beat * 0.9f, chord.root, 0.3f);
        for (int k = 1; k <= 2; ++k) {
            const float at = t + static_cast<float>(k) * beat;
            int n = 0;
            for (float offset : {12.f, 12.f + Third(chord), 19.f}) {
                // Each string a little after the last, like a strum.
                AddNote(out, strum, at + 0.012f * static_cast<float>(n++), beat * 0.8f,
                        chord.root + offset, 0.07f);
            }
        }
        if (drum) {
            AddDrum(out, t, 0.22f);
        }
    };
    float t = 0.f;
    for (int b = 0; b < 4; ++b, t += bar) {
        // The introduction plays G, C, D and G, without the drum.
        accompany(chordsA[static_cast<std::size_t>(b % 4 == 3 ? 7 : b)], t, false);
    }
    for (const Section& section : form) {
        const std::vector<Chord>& chords = section.b ? chordsB : chordsA;
        const std::vector<Step>& tune = section.b ? tuneB : tuneA;
        if (section.whistle) {
            // The whistle gives way a little when the mandolin doubles it. Play's return value is
            // not used: t must stay at the start of the section for the mandolin and the chords.
            Play(out, whistle, tune, t, beat, section.mandolin ? 0.16f : 0.2f, 0.95f);
        }
        if (section.mandolin) {
            Play(out, mandolin, tune, t, beat, 0.2f, 0.9f);
        }
        for (const Chord& chord : chords) {
            accompany(chord, t, section.drum);
            t += bar;
        }
    }
    // Close on a G major chord held over two bars.
    AddNote(out, bass, t, bar * 2.f, 43.f, 0.3f);
    // Higher strings come later: offset 12 starts after 45 ms and offset 24 after 90 ms.
    for (float offset : {12.f, 16.f, 19.f, 24.f}) {
        AddNote(out, strum, t + 0.015f * offset / 4.f, bar * 2.f, 43.f + offset, 0.08f);
    }
    AddNote(out, whistle, t, bar * 1.8f, 79.f, 0.18f);
    Reverb(out, 0.25f);
    Fade(out, 0.3f, 3.f);
    return out;
}

// A short bright tick.
Buffer Click() {
    Buffer out(static_cast<std::size_t>(kRate * 0.06f), 0.f);
    // A fixed seed gives the same noise, and so the same sound, on each run.
    Random random(17);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The tone is down to about 1.5 % when the buffer ends at 0.06 s, so the cut is hard to
        // hear. The noise below fades much faster, to about 2 % after 10 ms, and only sharpens the
        // attack.
        const float tone = std::sin(6.2831853f * 1850.f * t) * std::exp(-t * 70.f);
        const float noise = random.Uniform(-1.f, 1.f) * std::exp(-t * 400.f);
        out[i] = 0.6f * tone + 0.3f * noise;
    }
    return out;
}

// A soft wooden knock, for turning a page of the story.
Buffer Knock() {
    Buffer out(static_cast<std::size_t>(kRate * 0.12f), 0.f);
    Random random(19);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The higher partial dies away sooner than the lower one, so the knock darkens as it
        // fades.
        const float body = std::sin(6.2831853f * 420.f * t) * std::exp(-t * 38.f) +
                           0.5f * std::sin(6.2831853f * 1130.f * t) * std::exp(-t * 60.f);
        const float noise = random.Uniform(-1.f, 1.f) * std::exp(-t * 250.f);
        out[i] = 0.5f * body + 0.2f * noise;
    }
    return out;
}

// rms is a linear level where 1 is 0 dBFS, so 0.1 prints as -20. It must be above zero for the
// logarithm.
void Report(const fs::path& path, const Buffer& buffer, float rms) {
    std::cout << path.string() << ": " << static_cast<float>(buffer.size()) / kRate << " s, rms "
              << 20.f * std::log10(rms) << " dBFS\n";
}

}  // namespace

void MakeMusic(const fs::path& assetRoot) {
    const fs::path dir = assetRoot / "Music";
    Buffer moor = Moor();
    // Normalise runs inside the argument list, before Report and Save, so this line is more than a
    // log message: dropping it would drop the normalising as well.
    Report(dir / "moor.ogg", moor, Normalise(moor, 0.8f));
    Save(moor, dir / "moor.ogg");
    Buffer village = Village();
    Report(dir / "village.ogg", village, Normalise(village, 0.8f));
    Save(village, dir / "village.ogg");
}

void MakeSounds(const fs::path& assetRoot) {
    const fs::path dir = assetRoot / "Sounds" / "ui";
    Buffer click = Click();
    Normalise(click, 0.7f);
    Save(click, dir / "click.wav");
    Buffer knock = Knock();
    Normalise(knock, 0.7f);
    Save(knock, dir / "knock.wav");
}
