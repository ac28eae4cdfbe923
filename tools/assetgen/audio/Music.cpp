/** @file Music.cpp The theme tune, the splash jingle, the celebration tune and the picture motifs.
 *
 * The theme is a bouncy march in A minor: a reed melody over an oom-pah of bass and
 * organ, like a band of friendly ghosts. The celebration tune is its major-key cousin.
 */
#include <functional>

#include "tools/assetgen/audio/Instruments.h"
#include "tools/assetgen/audio/Sounds.h"

namespace synth {
namespace {

constexpr double kRest = -1.0;

struct Note {
    double midi;   ///< MIDI note number; kRest for silence
    double beats;  ///< length in beats
};
using Line = std::vector<Note>;

/// One bar of harmony: the bass root and the three tones of the chord stab.
struct Chord {
    double root;
    double tones[3];
};

using Voice = std::function<Track(double hz, double holdSeconds, size_t index)>;

/// Renders a melody line with `voice`, each note held for `legato` of its length.
Track renderLine(const Line& line, double bpm, const Voice& voice, double legato = 0.9) {
    const double beat = 60.0 / bpm;
    Track out;
    double at = 0.0;
    size_t index = 0;
    for (const Note& n : line) {
        if (n.midi != kRest) mixInto(out, voice(frequencyOf(n.midi), n.beats * beat * legato, index), at);
        at += n.beats * beat;
        ++index;
    }
    if (out.size() < samplesOf(at)) out.resize(samplesOf(at), 0.0f);
    return out;
}

Line transpose(Line line, double semitones) {
    for (Note& n : line)
        if (n.midi != kRest) n.midi += semitones;
    return line;
}

Line join(std::initializer_list<Line> parts) {
    Line all;
    for (const Line& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

/// Oom-pah accompaniment: bass on beats 1 and 3, chord stabs on 2 and 4, one chord per bar.
Track renderOomPah(const std::vector<Chord>& bars, double bpm) {
    const double beat = 60.0 / bpm;
    Track out;
    for (size_t b = 0; b < bars.size(); ++b) {
        const Chord& c = bars[b];
        const double bar = b * 4 * beat;
        mixInto(out, bass(frequencyOf(c.root), beat * 0.8), bar);
        mixInto(out, bass(frequencyOf(c.root + 7), beat * 0.8), bar + 2 * beat);
        for (const double tone : c.tones) {
            mixInto(out, organ(frequencyOf(tone), beat * 0.45), bar + beat);
            mixInto(out, organ(frequencyOf(tone), beat * 0.45), bar + 3 * beat);
        }
    }
    return out;
}

/// Kick on 1 and 3, a light snare on 2 and 4, hats on every eighth.
Track renderDrums(size_t barCount, double bpm, uint64_t seed) {
    const double beat = 60.0 / bpm;
    Track out;
    const Track snare = noiseHit(seed, 1800.0, 0.8, 0.18, 22.0);
    for (size_t b = 0; b < barCount; ++b) {
        for (int e = 0; e < 8; ++e) {
            const double at = (b * 4 + e * 0.5) * beat;
            if (e == 0 || e == 4) mixInto(out, kick(), at, 0.7f);
            if (e == 2 || e == 6) mixInto(out, snare, at, 0.35f);
            mixInto(out, noiseHit(seed + b * 8 + e, 8000.0, 1.5, 0.05, 80.0), at, e % 2 ? 0.12f : 0.2f);
        }
    }
    return out;
}

/// Folds everything past `loopSeconds` back onto the start, so the echo tails of the last
/// bar ring on into the first one when the music loops, without a gap or a click.
void foldLoop(Track& t, double loopSeconds) {
    const size_t n = samplesOf(loopSeconds);
    if (t.size() < n) t.resize(n, 0.0f);
    for (size_t i = n; i < t.size(); ++i) t[i % n] += t[i];
    t.resize(n);
}

// Melody of the theme, section A (A minor, 8 bars) and section B (the relative major side).
const Line kThemeA = {
    {76, 1},  {69, .5},   {71, .5}, {72, 1},  {76, 1},           // Am
    {74, .5}, {72, .5},   {71, 1},  {69, 2},                     // Am
    {77, 1},  {74, .5},   {76, .5}, {77, 1},  {81, 1},           // Dm
    {80, .5}, {77, .5},   {76, 1},  {71, 2},                     // E
    {76, 1},  {69, .5},   {71, .5}, {72, 1},  {76, 1},           // Am
    {77, .5}, {76, .5},   {74, .5}, {72, .5}, {69, 2},           // F
    {71, .5}, {72, .5},   {74, .5}, {71, .5}, {68, 1}, {76, 1},  // E
    {69, 3},  {kRest, 1},                                        // Am
};
const Line kThemeB = {
    {72, .5}, {72, .5}, {77, 1},  {81, 1},    {77, 1},                      // F
    {74, .5}, {74, .5}, {79, 1},  {83, 1},    {79, 1},                      // G
    {76, .5}, {79, .5}, {84, 1},  {83, .5},   {81, .5}, {79, 1},            // C
    {81, 1},  {76, 1},  {72, 2},                                            // Am
    {74, .5}, {76, .5}, {77, 1},  {74, .5},   {77, .5}, {81, 1},            // Dm
    {80, 1},  {83, 1},  {76, 2},                                            // E
    {84, .5}, {83, .5}, {81, .5}, {76, .5},   {77, .5}, {76, .5}, {72, 1},  // Am
    {71, 1},  {68, 1},  {64, 1},  {kRest, 1},                               // E
};
const std::vector<Chord> kChordsA = {
    {45, {57, 60, 64}}, {45, {57, 60, 64}}, {50, {57, 62, 65}}, {52, {56, 59, 64}},
    {45, {57, 60, 64}}, {53, {57, 60, 65}}, {52, {56, 59, 64}}, {45, {57, 60, 64}},
};
const std::vector<Chord> kChordsB = {
    {53, {57, 60, 65}}, {55, {59, 62, 67}}, {48, {60, 64, 67}}, {45, {57, 60, 64}},
    {50, {57, 62, 65}}, {52, {56, 59, 64}}, {45, {57, 60, 64}}, {52, {56, 59, 62}},
};

constexpr double kThemeBpm = 136.0;

}  // namespace

Track renderTheme() {
    const double bpm = kThemeBpm;
    const Line melody = join({kThemeA, kThemeA, kThemeB, kThemeA});
    std::vector<Chord> chords;
    for (const auto* part : {&kChordsA, &kChordsA, &kChordsB, &kChordsA})
        chords.insert(chords.end(), part->begin(), part->end());
    const double barSeconds = 4 * 60.0 / bpm;
    const double loopSeconds = chords.size() * barSeconds;

    Track mix = renderLine(melody, bpm, [](double hz, double hold, size_t) { return reed(hz, hold); });
    mixInto(mix,
            renderLine(melody, bpm,
                       [](double hz, double hold, size_t i) { return pluck(hz, hold + 0.3, 100 + i); }),
            0.0, 0.6f);
    // The glockenspiel joins for the second A and the last A, an octave up.
    const Track glock =
        renderLine(transpose(kThemeA, 12), bpm, [](double hz, double, size_t) { return bell(hz, 0.9, 0.6); });
    mixInto(mix, glock, 8 * barSeconds, 0.35f);
    mixInto(mix, glock, 24 * barSeconds, 0.35f);
    // Section B answers in a low pizzicato an octave down.
    mixInto(mix,
            renderLine(transpose(kThemeB, -12), bpm,
                       [](double hz, double hold, size_t i) { return pluck(hz, hold + 0.2, 500 + i); }),
            16 * barSeconds, 0.5f);
    mixInto(mix, renderOomPah(chords, bpm), 0.0, 0.9f);
    mixInto(mix, renderDrums(chords.size(), bpm, 7), 0.0, 0.8f);
    addEcho(mix, 60.0 / bpm * 0.75, 0.3f, 0.18f);
    foldLoop(mix, loopSeconds);
    normalise(mix);
    return mix;
}

Track renderJingle() {
    // A rising A-minor arpeggio of bells that lands on a bright A-major chord.
    Track mix;
    const double arpeggio[] = {57, 60, 64, 69, 72, 76};
    for (int i = 0; i < 6; ++i) mixInto(mix, bell(frequencyOf(arpeggio[i] + 12), 1.4), 0.11 * i, 0.5f);
    const double landing = 0.11 * 6 + 0.1;
    for (const double tone : {57.0, 61.0, 64.0, 69.0}) {
        mixInto(mix, organ(frequencyOf(tone), 1.6), landing, 0.9f);
        mixInto(mix, pluck(frequencyOf(tone + 12), 2.0, uint64_t(tone)), landing, 0.5f);
    }
    mixInto(mix, bass(frequencyOf(45), 1.2), landing, 1.0f);
    mixInto(mix, kick(), landing, 0.8f);
    for (int i = 0; i < 5; ++i)
        mixInto(mix, bell(frequencyOf(93 + 3 * i), 0.8, 0.3), landing + 0.5 + 0.09 * i, 0.25f);
    addEcho(mix, 0.23, 0.35f, 0.25f);
    mix.resize(samplesOf(3.4), 0.0f);
    fadeEdges(mix, 0.0, 0.6);
    normalise(mix);
    return mix;
}

Track renderCelebration() {
    constexpr double bpm = 150.0;
    const Line a = {
        {76, .5}, {79, .5}, {84, 1},  {79, .5}, {76, .5}, {79, 1},   // C
        {74, .5}, {79, .5}, {83, 1},  {81, .5}, {79, .5}, {74, 1},   // G
        {72, .5}, {76, .5}, {81, 1},  {79, .5}, {76, .5}, {72, 1},   // Am
        {77, 1},  {81, 1},  {79, .5}, {77, .5}, {76, .5}, {74, .5},  // F
    };
    const Line b = {
        {76, .5}, {79, .5}, {84, 1},  {79, .5}, {76, .5}, {79, 1},  // C
        {83, .5}, {81, .5}, {79, .5}, {77, .5}, {76, 1},  {74, 1},  // G
        {72, .5}, {74, .5}, {76, .5}, {77, .5}, {81, 1},  {77, 1},  // F
        {76, 1},  {74, .5}, {71, .5}, {72, 2},                      // C
    };
    const Line c = {
        {76, .5}, {79, .5},   {84, 1}, {79, .5}, {76, .5}, {79, 1},             // C
        {77, .5}, {81, .5},   {84, 1}, {81, .5}, {77, .5}, {81, 1},             // F
        {79, .5}, {83, .5},   {86, 1}, {83, .5}, {79, .5}, {77, .5}, {74, .5},  // G
        {84, 3},  {kRest, 1},                                                   // C
    };
    const std::vector<Chord> chords = {
        {48, {60, 64, 67}}, {55, {59, 62, 67}}, {45, {57, 60, 64}}, {53, {57, 60, 65}},
        {48, {60, 64, 67}}, {55, {59, 62, 67}}, {53, {57, 60, 65}}, {48, {60, 64, 67}},
        {48, {60, 64, 67}}, {53, {57, 60, 65}}, {55, {59, 62, 67}}, {48, {60, 64, 67}},
    };
    const Line melody = join({a, b, c});
    Track mix = renderLine(melody, bpm, [](double hz, double, size_t) { return bell(hz, 0.8, 0.8); });
    mixInto(mix,
            renderLine(melody, bpm,
                       [](double hz, double hold, size_t i) { return pluck(hz, hold + 0.25, 900 + i); }),
            0.0, 0.8f);
    mixInto(mix,
            renderLine(
                transpose(melody, -12), bpm,
                [](double hz, double hold, size_t) { return reed(hz, hold, 0.004); }, 0.8),
            0.0, 0.35f);
    mixInto(mix, renderOomPah(chords, bpm), 0.0, 0.9f);
    mixInto(mix, renderDrums(chords.size(), bpm, 11), 0.0, 0.9f);
    addEcho(mix, 60.0 / bpm * 0.5, 0.25f, 0.15f);
    fadeEdges(mix, 0.0, 0.8);
    normalise(mix);
    return mix;
}

Track renderPictureTune(int picture) {
    // Each picture has its own little tune, so a child recognises the picture by ear.
    static const Line kMotifs[] = {
        {{69, .5}, {72, .5}, {76, .5}, {81, 1.5}},                          // rising A minor
        {{72, .5}, {76, .5}, {79, .5}, {76, .5}, {84, 2}},                  // C major fanfare
        {{81, .25}, {79, .25}, {77, .25}, {76, .25}, {74, .5}, {76, 1.5}},  // tumbling run
        {{64, 1}, {68, .5}, {71, .5}, {76, 2}},                             // E major, slow
        {{74, .5}, {74, .5}, {81, .5}, {77, .5}, {74, 2}},                  // D minor knock
        {{79, .5}, {84, .5}, {83, .5}, {79, .5}, {76, .5}, {79, 1.5}},      // G lilt
        {{67, .5}, {71, .5}, {74, .5}, {79, .5}, {83, .5}, {86, 1.5}},      // climbing G
        {{76, .25}, {80, .25}, {83, .25}, {88, .25}, {83, .5}, {88, 1.5}},  // sparkle in E
    };
    constexpr int kMotifCount = int(sizeof(kMotifs) / sizeof(kMotifs[0]));
    const int motif = picture % kMotifCount;
    const Line line = transpose(kMotifs[motif], (picture / kMotifCount) * 2);
    constexpr double bpm = 132.0;
    Track mix;
    switch (motif % 3) {
        case 0:
            mix = renderLine(line, bpm, [](double hz, double, size_t) { return bell(hz, 1.2); });
            break;
        case 1:
            mix = renderLine(line, bpm, [picture](double hz, double hold, size_t i) {
                return pluck(hz, hold + 0.5, 2000 + picture * 16 + i);
            });
            break;
        default:
            mix = renderLine(line, bpm, [](double hz, double hold, size_t) { return reed(hz, hold); });
            mixInto(mix,
                    renderLine(transpose(line, 12), bpm,
                               [](double hz, double, size_t) { return bell(hz, 0.9, 0.5); }),
                    0.0, 0.3f);
            break;
    }
    mixInto(mix, bass(frequencyOf(line.front().midi - 24), 0.6), 0.0, 0.6f);
    addEcho(mix, 0.18, 0.3f, 0.2f);
    fadeEdges(mix, 0.0, 0.3);
    normalise(mix);
    return mix;
}

}  // namespace synth
