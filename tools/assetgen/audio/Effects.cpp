/** @file Effects.cpp The short sound effects, and the table that finds any sound by name.
 *
 * Lengths follow how the game uses each sound: taps and pops are over before the next
 * tap can come, the scenery sounds last as long as the animation they go with (the witch
 * and the clouds fly for 3 s, the lollipop spins for 3.2 s, the cuckoo-clock monster
 * shows itself 2.55 s after the tap), and the celebration tune outlasts the balloons.
 */
#include <functional>
#include <map>

#include "tools/assetgen/audio/Instruments.h"
#include "tools/assetgen/audio/Sounds.h"

namespace synth {
namespace {

/// Sine whose frequency glides exponentially from `fromHz` to `toHz` while `level(t)` shapes it.
Track glide(double fromHz, double toHz, double seconds, const std::function<double(double)>& level,
            double harmonic2 = 0.0) {
    Track t(samplesOf(seconds), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        phase += kTwoPi * fromHz * std::pow(toHz / fromHz, time / seconds) / kSampleRate;
        t[i] = float((std::sin(phase) + harmonic2 * std::sin(2.0 * phase)) * level(time));
    }
    return t;
}

double decaying(double t, double rate) {
    return std::exp(-t * rate);
}

Track woodKnock(uint64_t seed, double bodyHz, double length = 0.16) {
    Track t = noiseHit(seed, bodyHz * 3.0, 4.0, length, 45.0);
    mixInto(t, glide(bodyHz * 1.3, bodyHz, length, [](double x) { return 0.6 * decaying(x, 35.0); }), 0.0);
    return t;
}

Track tap(double hz) {
    Track t =
        glide(hz * 1.2, hz, 0.07, [](double x) { return decaying(x, 70.0) * std::fmin(1.0, x / 0.001); });
    mixInto(t, noiseHit(31, hz * 2.5, 2.0, 0.02, 200.0), 0.0, 0.5f);
    fadeEdges(t, 0.0, 0.01);
    return t;
}

Track pop() {
    Track t = glide(
        380.0, 1500.0, 0.14, [](double x) { return decaying(x, 32.0) * std::fmin(1.0, x / 0.002); }, 0.2);
    mixInto(t, noiseHit(5, 3000.0, 1.0, 0.01, 300.0), 0.0, 0.4f);
    fadeEdges(t, 0.0, 0.02);
    return t;
}

Track boing() {
    // A spring: the pitch wobbles fast around a slowly falling centre, the wobble dying away.
    Track t(samplesOf(0.75), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double centre = 150.0 + 110.0 * decaying(time, 3.0);
        const double hz = centre * (1.0 + 0.35 * decaying(time, 4.0) * std::sin(kTwoPi * 13.0 * time));
        phase += kTwoPi * hz / kSampleRate;
        const double s = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
        t[i] = float(s * decaying(time, 3.5) * std::fmin(1.0, time / 0.004));
    }
    fadeEdges(t, 0.0, 0.05);
    return t;
}

Track whoosh(double seconds, double lowHz, double highHz, uint64_t seed) {
    // Noise through a band that sweeps up to the middle of the sound and back down.
    Rng rng(seed);
    Svf band(Svf::Mode::bandPass);
    Track t(samplesOf(seconds), 0.0f);
    for (size_t i = 0; i < t.size(); ++i) {
        const double x = double(i) / t.size();
        const double shape = std::sin(kPi * x);
        const double hz = lowHz * std::pow(highHz / lowHz, shape);
        t[i] = band.process(rng.noise(), hz, 2.5) * float(shape * shape);
    }
    return t;
}

Track transition() {
    Track t = whoosh(1.25, 250.0, 2400.0, 17);
    // The two curtains meet after one second.
    mixInto(t, glide(110.0, 60.0, 0.25, [](double x) { return decaying(x, 18.0); }), 1.0, 0.5f);
    fadeEdges(t, 0.01, 0.05);
    return t;
}

Track applause(double seconds, uint64_t seed) {
    // A crowd of clappers, each at its own pace, swelling in and dying away.
    Rng rng(seed);
    Track t(samplesOf(seconds), 0.0f);
    constexpr int kClappers = 18;
    for (int c = 0; c < kClappers; ++c) {
        const double rate = rng.range(3.5, 6.0);
        const double centre = rng.range(900.0, 2200.0);
        double at = rng.range(0.0, 0.25);
        const double stop = seconds - rng.range(0.2, 1.0);
        while (at < stop) {
            const double fade = std::fmin(1.0, (stop - at) / 0.8) * std::fmin(1.0, at / 0.3 + 0.2);
            mixInto(t, noiseHit(rng.next(), centre * rng.range(0.8, 1.25), 1.6, 0.04, 110.0), at,
                    float(fade * rng.range(0.5, 1.0)));
            at += 1.0 / rate * rng.range(0.85, 1.15);
        }
    }
    fadeEdges(t, 0.005, 0.3);
    return t;
}

Track balloonPop(int variant) {
    const uint64_t seed = 40 + variant;
    Rng rng(seed);
    Track t(samplesOf(0.4), 0.0f);
    Svf high(Svf::Mode::highPass);
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        t[i] = high.process(rng.noise(), 900.0 + 500.0 * variant, 0.7) *
               float(decaying(time, 38.0 - 6.0 * variant));
    }
    mixInto(t, glide(130.0 - 15.0 * variant, 55.0, 0.3, [](double x) { return 0.9 * decaying(x, 16.0); }),
            0.0);
    // A few flecks of rubber after the bang.
    for (int k = 0; k < 4 + variant; ++k)
        mixInto(t, noiseHit(rng.next(), rng.range(2000.0, 5000.0), 3.0, 0.015, 250.0), rng.range(0.04, 0.2),
                0.2f);
    fadeEdges(t, 0.0, 0.05);
    return t;
}

Track balloonDeflate(int variant) {
    // Air escaping through rubber: a buzzing pulse falling in pitch, fluttering, with a hiss.
    const double seconds = 1.1 + 0.3 * variant;
    const double fromHz = 380.0 + 60.0 * variant;
    Rng rng(60 + variant);
    Svf formant(Svf::Mode::bandPass);
    Track t(samplesOf(seconds), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double x = time / seconds;
        const double hz =
            fromHz * std::pow(0.3, x) * (1.0 + 0.08 * std::sin(kTwoPi * (22.0 + 6 * variant) * time));
        phase += hz / kSampleRate;
        const double pulse = (phase - std::floor(phase)) < 0.3 ? 1.0 : -0.4;
        const double level = std::fmin(1.0, time / 0.03) * (1.0 - x * x);
        const float raw = float(pulse + 0.3 * rng.noise());
        t[i] = (formant.process(raw, 1100.0 - 300.0 * x, 1.2) + 0.15f * raw) * float(level);
    }
    fadeEdges(t, 0.0, 0.08);
    return t;
}

Track wind() {
    Rng rng(23);
    Svf band(Svf::Mode::bandPass);
    Svf low(Svf::Mode::lowPass);
    Track t(samplesOf(3.2), 0.0f);
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double gust = 0.6 + 0.4 * std::sin(kTwoPi * 0.55 * time) * std::sin(kTwoPi * 0.9 * time + 1.0);
        const double hz =
            450.0 + 300.0 * std::sin(kTwoPi * 0.4 * time) + 120.0 * std::sin(kTwoPi * 1.3 * time);
        const float n = rng.noise();
        t[i] = float((band.process(n, hz, 7.0) + 0.3 * low.process(n, 300.0, 0.7)) * gust);
    }
    fadeEdges(t, 0.6, 0.9);
    return t;
}

Track creak(double seconds, uint64_t seed) {
    // A door hinge: a train of tiny clicks whose rate wanders, ringing the wood's resonances.
    Rng rng(seed);
    Svf r1(Svf::Mode::bandPass), r2(Svf::Mode::bandPass), r3(Svf::Mode::bandPass);
    Track t(samplesOf(seconds), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double x = time / seconds;
        const double rate = 45.0 + 40.0 * std::sin(kPi * x) + 15.0 * std::sin(kTwoPi * 3.0 * x);
        phase += rate * (1.0 + 0.2 * rng.noise()) / kSampleRate;
        float click = 0.0f;
        if (phase >= 1.0) {
            phase -= 1.0;
            click = 1.0f;
        }
        const double bend = 1.0 + 0.15 * std::sin(kPi * x);
        const float s = r1.process(click, 650.0 * bend, 14.0) +
                        0.7f * r2.process(click, 1350.0 * bend, 14.0) +
                        0.4f * r3.process(click, 2300.0 * bend, 12.0);
        t[i] = s * float(std::fmin(1.0, time / 0.05));
    }
    fadeEdges(t, 0.0, 0.15);
    return t;
}

Track door() {
    Track t = creak(1.7, 29);
    mixInto(t, woodKnock(30, 120.0, 0.3), 1.65, 0.7f);
    return t;
}

Track knockAndDoorbell() {
    Track t;
    mixInto(t, woodKnock(71, 170.0), 0.0, 1.0f);
    mixInto(t, woodKnock(72, 160.0), 0.22, 1.0f);
    mixInto(t, bell(frequencyOf(76), 1.4, 0.5), 0.7, 0.8f);  // ding
    mixInto(t, bell(frequencyOf(72), 1.6, 0.5), 1.2, 0.8f);  // dong
    t.resize(samplesOf(2.8), 0.0f);
    fadeEdges(t, 0.0, 0.3);
    return t;
}

Track snakeHiss() {
    Rng rng(81);
    Svf band(Svf::Mode::bandPass);
    Track t(samplesOf(3.0), 0.0f);
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        // Two long hisses, going down and coming back like the spider, with a rattle between.
        const double hiss = std::pow(std::sin(kPi * std::fmod(time, 1.5) / 1.5), 0.7);
        const double rattle = (time > 1.2 && time < 1.8) ? 0.5 * (std::sin(kTwoPi * 28.0 * time) > 0.3) : 0.0;
        t[i] = band.process(rng.noise(), 5500.0, 1.2) * float(hiss * 0.8 + rattle);
    }
    fadeEdges(t, 0.05, 0.1);
    return t;
}

Track cuckooNote(double hz, double seconds) {
    return glide(
        hz * 1.02, hz, seconds,
        [seconds](double x) { return std::fmin(1.0, x / 0.02) * std::fmin(1.0, (seconds - x) / 0.06) * 0.8; },
        0.15);
}

Track cuckooClock() {
    // The clock ticks until the monster bursts out at 2.55 s, then it calls three times.
    Track t;
    for (int k = 0; k < 5; ++k) mixInto(t, woodKnock(90 + k, k % 2 ? 900.0 : 1200.0, 0.06), 0.5 * k, 0.5f);
    for (int call = 0; call < 3; ++call) {
        const double at = 2.55 + 0.8 * call;
        mixInto(t, cuckooNote(frequencyOf(88), 0.26), at);
        mixInto(t, cuckooNote(frequencyOf(84), 0.34), at + 0.3);
    }
    addEcho(t, 0.12, 0.2f, 0.15f);
    t.resize(samplesOf(5.2), 0.0f);
    fadeEdges(t, 0.0, 0.2);
    return t;
}

Track happyPumpkin() {
    // Three quick rising hops and a sparkle: a pumpkin that is glad to be found.
    Track t;
    const double hops[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) {
        mixInto(t,
                glide(
                    frequencyOf(hops[k] - 3), frequencyOf(hops[k] + 2), 0.14,
                    [](double x) { return std::fmin(1.0, x / 0.01) * decaying(x, 14.0); }, 0.3),
                0.13 * k);
    }
    mixInto(t, bell(frequencyOf(91), 0.8, 0.5), 0.42, 0.5f);
    mixInto(t, bell(frequencyOf(96), 0.7, 0.5), 0.5, 0.35f);
    t.resize(samplesOf(1.2), 0.0f);
    fadeEdges(t, 0.0, 0.15);
    return t;
}

Track growl() {
    Rng rng(101);
    Svf rough(Svf::Mode::lowPass);
    Svf throat(Svf::Mode::bandPass);
    Svf low(Svf::Mode::lowPass);
    Track t(samplesOf(1.3), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double hz = 80.0 + 15.0 * std::sin(kTwoPi * 2.0 * time);
        phase += hz / kSampleRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        const double am = 0.6 + 0.4 * std::fabs(rough.process(rng.noise(), 35.0, 0.7)) * 6.0;
        const double level = std::fmin(1.0, time / 0.15) * std::fmin(1.0, (1.3 - time) / 0.4);
        const float s = float(saw * am);
        t[i] = (throat.process(s, 520.0, 2.0) + 0.5f * low.process(s, 700.0, 0.7)) * float(level);
    }
    return t;
}

Track slideWhistleDown() {
    Track t(samplesOf(0.9), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double hz =
            1500.0 * std::pow(350.0 / 1500.0, time / 0.9) * (1.0 + 0.01 * std::sin(kTwoPi * 6.0 * time));
        phase += kTwoPi * hz / kSampleRate;
        t[i] =
            float(std::sin(phase) * std::fmin(1.0, time / 0.03) * std::fmin(1.0, (0.9 - time) / 0.15) * 0.7);
    }
    return t;
}

Track lollipopSpin() {
    // A whirl that speeds up and slows down with the spin, over a ratchet of soft clicks.
    constexpr double seconds = 3.2;
    Track t(samplesOf(seconds), 0.0f);
    double phase = 0.0, spin = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double x = time / seconds;
        spin += (2.0 + 9.0 * std::sin(kPi * x)) / kSampleRate;
        const double hz = 520.0 + 280.0 * std::sin(kPi * x) + 120.0 * std::sin(kTwoPi * spin);
        phase += kTwoPi * hz / kSampleRate;
        t[i] = float(std::sin(phase) * 0.4 * std::fmin(1.0, time / 0.05) *
                     std::fmin(1.0, (seconds - time) / 0.3));
    }
    double at = 0.0;
    int k = 0;
    while (at < seconds - 0.2) {
        const double x = at / seconds;
        mixInto(t, noiseHit(200 + k++, 3500.0, 3.0, 0.02, 220.0), at, 0.3f);
        at += 1.0 / (6.0 + 30.0 * std::sin(kPi * x));
    }
    return t;
}

Track bats() {
    Rng rng(131);
    Track t(samplesOf(3.0), 0.0f);
    // Squeaks come in small bursts, like a little colony waking up.
    double at = 0.05;
    while (at < 2.7) {
        const int burst = 2 + int(rng.uniform() * 3);
        for (int k = 0; k < burst; ++k) {
            const double len = rng.range(0.035, 0.07);
            const double top = rng.range(3800.0, 5200.0);
            mixInto(t,
                    glide(
                        top, top * 0.55, len, [len](double x) { return std::sin(kPi * x / len); }, 0.1),
                    at + k * rng.range(0.06, 0.09), 0.5f);
        }
        at += rng.range(0.3, 0.55);
    }
    // Wing flaps: soft low thumps of air.
    for (double f = 0.0; f < 2.9; f += 0.12)
        mixInto(t, noiseHit(rng.next(), 350.0, 0.8, 0.08, 40.0), f, 0.35f);
    fadeEdges(t, 0.02, 0.2);
    return t;
}

Track sunShimmer() {
    // Magic on: a quick rising run of bells up a major pentatonic scale, then a glow.
    Track t;
    const double steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    for (int k = 0; k < 11; ++k) mixInto(t, bell(frequencyOf(72 + steps[k]), 0.9, 0.5), 0.06 * k, 0.45f);
    for (const double tone : {84.0, 88.0, 91.0})
        mixInto(t,
                glide(frequencyOf(tone), frequencyOf(tone), 0.8,
                      [](double x) { return 0.15 * std::sin(kPi * x / 0.8); }),
                0.5, 1.0f);
    t.resize(samplesOf(1.5), 0.0f);
    fadeEdges(t, 0.0, 0.2);
    return t;
}

Track flyingWitch() {
    // A broom sweeping across the sky, trailing sparkles. The cackle is a voice laid on top.
    Track t = whoosh(3.0, 200.0, 1500.0, 141);
    Rng rng(142);
    for (double at = 0.3; at < 2.6; at += rng.range(0.1, 0.2))
        mixInto(t, bell(frequencyOf(84 + std::floor(rng.uniform() * 12)), 0.5, 0.3), at, 0.15f);
    fadeEdges(t, 0.05, 0.3);
    return t;
}

Track wowSparkle() {
    Track t;
    for (int k = 0; k < 6; ++k)
        mixInto(t, bell(frequencyOf(84 + 4 * (k % 3) + 12 * (k / 3)), 0.8, 0.4), 0.07 * k, 0.3f);
    t.resize(samplesOf(1.3), 0.0f);
    fadeEdges(t, 0.0, 0.2);
    return t;
}

Track menuBloop(int variant) {
    // A button popping up on the main menu: a short rising bubble with a bell on top.
    static const double kRoots[] = {72, 74, 76, 79};
    const double hz = frequencyOf(kRoots[variant % 4]);
    Track t = glide(
        hz * 0.6, hz * 1.5, 0.12, [](double x) { return std::fmin(1.0, x / 0.004) * decaying(x, 18.0); },
        0.2);
    mixInto(t, bell(hz * 2.0, 0.3, 0.4), 0.05, 0.3f);
    fadeEdges(t, 0.0, 0.04);
    return t;
}

Track ghostWhoo() {
    // "Whoooo": a soft hollow voice rising and falling, with a slow wobble.
    constexpr double seconds = 1.6;
    Track t(samplesOf(seconds), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double time = double(i) / kSampleRate;
        const double x = time / seconds;
        const double hz = (330.0 + 160.0 * std::sin(kPi * x)) * (1.0 + 0.02 * std::sin(kTwoPi * 5.0 * time));
        phase += kTwoPi * hz / kSampleRate;
        const double s = std::sin(phase) + 0.2 * std::sin(2.0 * phase);
        t[i] = float(s * std::pow(std::sin(kPi * x), 0.8) * 0.6);
    }
    return t;
}

Track owlHoots() {
    // Hoo ... hoo-hoo: low breathy notes falling slightly at their ends.
    Track t;
    const double starts[] = {0.0, 0.55, 0.8};
    const double lengths[] = {0.4, 0.2, 0.35};
    for (int k = 0; k < 3; ++k) {
        const double len = lengths[k];
        mixInto(t,
                glide(400.0, 360.0, len,
                      [len](double x) {
                          return std::fmin(1.0, x / 0.05) * std::fmin(1.0, (len - x) / 0.08) * 0.7;
                      }),
                starts[k]);
        mixInto(t, noiseHit(300 + k, 800.0, 1.0, len, 6.0), starts[k], 0.08f);
    }
    return t;
}

Track cauldronBubbles() {
    // A brew bubbling: low blips rising in pitch at uneven moments.
    Rng rng(311);
    Track t;
    for (double at = 0.0; at < 1.3; at += rng.range(0.05, 0.14)) {
        const double hz = rng.range(180.0, 420.0);
        const double len = rng.range(0.05, 0.1);
        mixInto(t, glide(hz, hz * 2.2, len, [len](double x) { return std::sin(kPi * x / len); }), at,
                float(rng.range(0.3, 0.7)));
    }
    return t;
}

Track partyDrumRoll() {
    // A snare roll that swells into a cymbal-like splash.
    Track t;
    for (int k = 0; k < 16; ++k)
        mixInto(t, noiseHit(400 + k, 1800.0, 0.8, 0.08, 30.0), 0.045 * k, float(0.2 + 0.04 * k));
    mixInto(t, noiseHit(420, 7000.0, 0.6, 0.9, 4.5), 0.72, 0.7f);
    mixInto(t, kick(), 0.72, 0.8f);
    return t;
}

/// The picture's own sound: something of what it shows, then its little tune.
/// Pictures in order: the witch flying past the moon, the pumpkin patch, the haunted house,
/// the friendly ghosts, the black cat (whose miaow is a voice laid on top), the monster
/// party, the owl's tree and the cauldron. Later pictures, if any, have the tune alone.
Track pictureSound(int picture) {
    Track t;
    double tuneAt = 0.0;
    switch (picture) {
        case 0:
            t = whoosh(1.0, 300.0, 1800.0, 501);
            tuneAt = 0.5;
            break;
        case 1:
            t = happyPumpkin();
            tuneAt = 0.6;
            break;
        case 2:
            t = creak(1.0, 502);
            tuneAt = 0.8;
            break;
        case 3:
            t = ghostWhoo();
            tuneAt = 0.9;
            break;
        case 4:
            tuneAt = 0.8;
            break;
        case 5:
            t = partyDrumRoll();
            tuneAt = 0.72;
            break;
        case 6:
            t = owlHoots();
            tuneAt = 1.1;
            break;
        case 7:
            t = cauldronBubbles();
            tuneAt = 0.7;
            break;
        default:
            break;
    }
    normalise(t, 0.6f);
    mixInto(t, renderPictureTune(picture), tuneAt, 0.8f);
    return t;
}

/// Names that end in a number followed by a variant: "balloon_pop_" + 1..3 and the like.
bool numberedVariant(const std::string& name, const std::string& prefix, int first, int last, int& variant) {
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() != prefix.size() + 1) return false;
    variant = name.back() - '0';
    return variant >= first && variant <= last;
}

bool isPictureNumber(const std::string& name) {
    return !name.empty() && name.size() <= 4 && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool renderNamed(const std::string& name, Track& out) {
    static const std::map<std::string, std::function<Track()>> kSounds = {
        {"maintheme", renderTheme},
        {"logoSoundTrack", renderJingle},
        {"happy_win_long", renderCelebration},
        {"transition", transition},
        {"tap2_fase1", [] { return tap(1700.0); }},
        {"tap2_fase2", [] { return tap(1150.0); }},
        {"piecetap", [] { return woodKnock(3, 260.0); }},
        {"servicebell", [] { return bell(frequencyOf(96), 1.6, 0.8); }},
        {"ding", [] { return bell(frequencyOf(88), 1.2, 0.7); }},
        {"ding2", [] { return bell(frequencyOf(93), 1.2, 0.7); }},
        {"pop", pop},
        {"boing", boing},
        {"applausi", [] { return applause(3.2, 7); }},
        {"wow", wowSparkle},
        {"strega_volante", flyingWitch},
        {"vento", wind},
        {"porta", door},
        {"toctoc_dindon", knockAndDoorbell},
        {"serpente", snakeHiss},
        {"cucu", cuckooClock},
        {"zucca_buona", happyPumpkin},
        {"zucca_grr", growl},
        {"mano_giu", slideWhistleDown},
        {"leccalecca", lollipopSpin},
        {"pipistrelli", bats},
        {"sole", sunShimmer},
    };
    out.clear();
    int variant = 0;
    const auto found = kSounds.find(name);
    if (found != kSounds.end()) {
        out = found->second();
    } else if (numberedVariant(name, "balloon_pop_", 1, 3, variant)) {
        out = balloonPop(variant - 1);
    } else if (numberedVariant(name, "balloon_deflating_", 1, 3, variant)) {
        out = balloonDeflate(variant - 1);
    } else if (numberedVariant(name, "cunetta_up_", 0, 3, variant)) {
        out = menuBloop(variant);
    } else if (isPictureNumber(name)) {
        out = pictureSound(std::stoi(name));
    } else {
        return false;
    }
    normalise(out);
    return true;
}

}  // namespace synth
