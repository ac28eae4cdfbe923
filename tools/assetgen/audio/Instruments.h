/** @file Instruments.h One-note voices: each renders a single note into a fresh Track.
 *
 * Frequencies in Hz, lengths in seconds. `hold` is how long the key is held; the
 * returned track also holds the release tail, so it is usually longer than `hold`.
 */
#pragma once

#include "tools/assetgen/audio/Dsp.h"

namespace synth {

/// Struck metal: inharmonic partials, each fading at its own rate (bells, glockenspiel).
inline Track bell(double hz, double seconds, double brightness = 1.0) {
    static const double kRatio[] = {1.0, 2.0, 2.76, 4.07, 5.4, 8.93};
    static const double kGain[] = {1.0, 0.55, 0.45, 0.2, 0.25, 0.1};
    static const double kDecay[] = {1.0, 1.6, 2.2, 3.0, 3.5, 5.0};
    Track t(samplesOf(seconds), 0.0f);
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        double s = 0.0;
        for (int p = 0; p < 6; ++p) {
            if (hz * kRatio[p] > kSampleRate * 0.45) continue;
            const double g = p == 0 ? 1.0 : kGain[p] * brightness;
            s += g * std::exp(-time * kDecay[p] * 3.0 / seconds) * std::sin(kTwoPi * hz * kRatio[p] * time);
        }
        const double strike = std::fmin(1.0, time / 0.002);
        t[i] = float(s * strike * 0.4);
    }
    return t;
}

/// Plucked string (Karplus-Strong): pizzicato and harpsichord colours. `seed` varies the pluck.
inline Track pluck(double hz, double seconds, uint64_t seed, double damping = 0.996) {
    Rng rng(seed);
    const size_t period = std::max<size_t>(2, size_t(std::lround(kSampleRate / hz)));
    std::vector<float> ring(period);
    for (float& s : ring) s = rng.noise();
    Track t(samplesOf(seconds), 0.0f);
    float prev = 0.0f;
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t k = i % period;
        const float next = ring[(k + 1) % period];
        const float out = ring[k];
        ring[k] = float(damping * 0.5 * (out + next));
        prev += 0.6f * (out - prev);  // soften the initial noise burst
        t[i] = prev * 0.5f;
    }
    fadeEdges(t, 0.0, std::fmin(0.03, seconds / 2));
    return t;
}

/// Reedy lead (odd harmonics, delayed vibrato): carries the melodies.
inline Track reed(double hz, double hold, double vibratoDepth = 0.006) {
    const Adsr env{0.02, 0.12, 0.75, 0.08};
    Track t(samplesOf(hold + env.release), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double vib = 1.0 + vibratoDepth * std::fmin(1.0, std::fmax(0.0, time - 0.12) / 0.2) *
                                     std::sin(kTwoPi * 5.5 * time);
        phase += kTwoPi * hz * vib / kSampleRate;
        double s = 0.0;
        for (int h = 1; h <= 9; h += 2) {
            if (hz * h > kSampleRate * 0.4) break;
            s += std::sin(phase * h) / (h * (h > 1 ? 1.3 : 1.0));
        }
        s += 0.25 * std::sin(phase * 2.0);
        t[i] = float(s * env.level(time, hold) * 0.35);
    }
    return t;
}

/// Round, short bass note: the "oom" of the march.
inline Track bass(double hz, double hold) {
    const Adsr env{0.008, 0.25, 0.35, 0.06};
    Track t(samplesOf(hold + env.release), 0.0f);
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double ph = kTwoPi * hz * time;
        const double s = std::sin(ph) + 0.45 * std::sin(2.0 * ph) + 0.2 * std::sin(3.0 * ph);
        t[i] = float(s * env.level(time, hold) * 0.45);
    }
    return t;
}

/// Soft organ chord tone with a slow tremolo: the haunted-house colour under the tune.
inline Track organ(double hz, double hold) {
    const Adsr env{0.04, 0.1, 0.8, 0.15};
    Track t(samplesOf(hold + env.release), 0.0f);
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double ph = kTwoPi * hz * time;
        const double s =
            std::sin(ph) + 0.5 * std::sin(2.0 * ph) + 0.3 * std::sin(3.0 * ph) + 0.15 * std::sin(4.0 * ph);
        const double trem = 1.0 - 0.15 * (0.5 + 0.5 * std::sin(kTwoPi * 6.0 * time));
        t[i] = float(s * trem * env.level(time, hold) * 0.18);
    }
    return t;
}

/// Kick drum: a sine falling quickly in pitch.
inline Track kick() {
    Track t(samplesOf(0.25), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        phase += kTwoPi * (50.0 + 90.0 * std::exp(-time * 30.0)) / kSampleRate;
        t[i] = float(std::sin(phase) * std::exp(-time * 14.0) * 0.8);
    }
    return t;
}

/// Noise hit through a band-pass: hats (high, short) and snares (mid, longer).
inline Track noiseHit(uint64_t seed, double centreHz, double q, double seconds, double decayRate) {
    Rng rng(seed);
    Svf band(Svf::Mode::bandPass);
    Track t(samplesOf(seconds), 0.0f);
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        t[i] = band.process(rng.noise(), centreHz, q) * float(std::exp(-time * decayRate));
    }
    return t;
}

}  // namespace synth
