/** @file Dsp.h The small sound toolkit the music and effect renderers share.
 *
 * Everything works on one mono float track at kSampleRate. Nothing reads the clock or
 * the system's random source: noise comes from Rng with a seed fixed by the caller,
 * so a sound renders to the same samples on every run.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;  ///< Hz; what the encoder and SDL2_mixer expect by default
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// Mono samples in [-1, 1] (before normalising), kSampleRate per second.
using Track = std::vector<float>;

/// Seeded xorshift generator: the only source of randomness in the renderers.
class Rng final {
public:
    explicit Rng(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  ///< [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    float noise() { return float(uniform() * 2.0 - 1.0); }  ///< white noise sample in [-1, 1)

private:
    uint64_t m_state;
};

/// Track of `seconds` of silence.
inline Track silence(double seconds) {
    return Track(size_t(std::lround(seconds * kSampleRate)), 0.0f);
}
inline size_t samplesOf(double seconds) {
    return size_t(std::lround(seconds * kSampleRate));
}
inline double frequencyOf(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

/// Adds `src` × gain into `dst` starting at `atSeconds`, growing `dst` when needed.
inline void mixInto(Track& dst, const Track& src, double atSeconds, float gain = 1.0f) {
    const size_t start = samplesOf(atSeconds);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

/// Scales the track so that its loudest sample reaches `peak`; a silent track stays silent.
inline void normalise(Track& t, float peak = 0.89f) {
    float m = 0.0f;
    for (const float s : t) m = std::fmax(m, std::fabs(s));
    if (m <= 0.0f) return;
    for (float& s : t) s *= peak / m;
}

/// Linear fades at both ends, so no sound starts or stops with a click.
inline void fadeEdges(Track& t, double inSeconds, double outSeconds) {
    const size_t in = std::min(t.size(), samplesOf(inSeconds));
    const size_t out = std::min(t.size(), samplesOf(outSeconds));
    for (size_t i = 0; i < in; ++i) t[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) t[t.size() - 1 - i] *= float(i) / float(out);
}

/// Attack-decay-sustain-release level at time `t` of a note held for `hold` seconds.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double level(double t, double hold) const {
        if (t < 0.0) return 0.0;
        double held;
        if (t < attack) {
            held = t / attack;
        } else if (t < attack + decay) {
            held = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        } else {
            held = sustain;
        }
        if (t <= hold) return held;
        const double r = (t - hold) / release;
        return r >= 1.0 ? 0.0 : levelAt(hold) * (1.0 - r);
    }

private:
    double levelAt(double t) const {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        return sustain;
    }
};

/// Resonant state-variable filter (Chamberlin); one instance per signal path.
class Svf final {
public:
    enum class Mode { lowPass, bandPass, highPass };
    explicit Svf(Mode mode) : m_mode(mode) {}
    /// Filters one sample at centre `hz` with resonance `q` (0.5 gentle … 10 ringing).
    float process(float in, double hz, double q) {
        const double f = 2.0 * std::sin(kPi * std::fmin(hz, kSampleRate / 6.0) / kSampleRate);
        const double damp = 1.0 / q;
        m_low += f * m_band;
        const double high = in - m_low - damp * m_band;
        m_band += f * high;
        switch (m_mode) {
            case Mode::lowPass:
                return float(m_low);
            case Mode::bandPass:
                return float(m_band);
            case Mode::highPass:
                return float(high);
        }
        return 0.0f;
    }

private:
    Mode m_mode;
    double m_low = 0.0, m_band = 0.0;
};

/// Feedback echo with a soft low-pass in the loop: a cheap room for the music.
inline void addEcho(Track& t, double delaySeconds, float feedback, float wet) {
    const size_t d = samplesOf(delaySeconds);
    if (d == 0) return;
    t.resize(t.size() + d * 4, 0.0f);
    std::vector<float> line(d, 0.0f);
    float smooth = 0.0f;
    for (size_t i = 0; i < t.size(); ++i) {
        const float delayed = line[i % d];
        smooth += 0.4f * (delayed - smooth);
        line[i % d] = t[i] + smooth * feedback;
        t[i] += wet * delayed;
    }
}

/// Writes 16-bit mono PCM WAV. Returns false when the file cannot be written.
bool writeWav(const std::string& path, const Track& t);

}  // namespace synth
