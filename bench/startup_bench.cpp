/** @file startup_bench.cpp The game's start to its first frame beside the minimal window program.
 *
 * Runs `moonfable --headless --frames 1` and the minimal GLES 2 program (minimal_window, built
 * alongside) as whole processes, in pairs whose order alternates so the machine's noise falls on
 * both alike, and prints the medians of wall time, CPU time (user + system, every thread) and peak
 * resident memory, with the game's ratio against its peer. The peer draws one textured quad, the
 * least a program does to show a picture; the ratios against a frame that is only a clear follow.
 * The game runs as a player's relaunch: its settings folder is made by a first, untimed run.
 *
 * With valgrind installed, each of the three also runs once under callgrind, with the rasteriser on
 * the main thread, and the instructions of the whole process (the dynamic loader's symbol lookups
 * included) are printed beside the times: they repeat from run to run whatever the machine's load.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultPairs = 11;
/// The start-up goals: time within 1.5 times the peer's, peak memory within 1.3 times.
constexpr double kTimeGoal = 1.5;
constexpr double kMemoryGoal = 1.3;

struct Run {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    double peakMb = 0.0;
    bool ok = false;
};

double msOf(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

/// Runs `argv` to its end with its output discarded; its own resource use only (wait4).
Run runOnce(const std::vector<std::string>& argv, const std::string& home, bool rasteriseInline = false) {
    Run run;
    // The child's freopen would write out whatever the parent has printed but not flushed yet.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (rasteriseInline) setenv("LP_NUM_THREADS", "0", 1);
        if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.cpuMs = msOf(usage.ru_utime) + msOf(usage.ru_stime);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Medians {
    double wallMs, cpuMs, peakMb;
};

Medians mediansOf(const std::vector<Run>& runs) {
    std::vector<double> wall, cpu, peak;
    for (const Run& r : runs) {
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        peak.push_back(r.peakMb);
    }
    return {median(wall), median(cpu), median(peak)};
}

void printRatios(const char* label, const Medians& game, const Medians& peer) {
    std::printf("%-30s wall %5.2f  cpu %5.2f  peak memory %5.2f   (goals <= %.1f, %.1f, %.1f)\n", label,
                game.wallMs / peer.wallMs, game.cpuMs / peer.cpuMs, game.peakMb / peer.peakMb, kTimeGoal,
                kTimeGoal, kMemoryGoal);
}

void printMedians(const char* label, const Medians& m) {
    std::printf("  %-28s %8.1f ms wall %8.1f ms cpu %8.1f MB peak\n", label, m.wallMs, m.cpuMs, m.peakMb);
}

bool haveValgrind() {
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

/// The instructions `argv` runs from exec to exit, counted by callgrind; 0 when it failed.
double instructionsOf(const std::vector<std::string>& argv, const std::string& home) {
    const std::string out = home + "/callgrind.out";
    std::vector<std::string> counted{"/usr/bin/env", "valgrind", "--tool=callgrind",
                                     "--callgrind-out-file=" + out};
    counted.insert(counted.end(), argv.begin(), argv.end());
    if (!runOnce(counted, home, true).ok) return 0.0;
    std::ifstream file(out);
    std::string line;
    double total = 0.0;
    while (std::getline(file, line)) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            total = std::atof(line.substr(line.find(':') + 1).c_str());
    }
    std::remove(out.c_str());
    return total;
}

void printInstructions(const std::string& home, const std::vector<std::string>& game,
                       const std::vector<std::string>& quad, const std::vector<std::string>& clear) {
    if (!haveValgrind()) {
        std::printf("instructions: valgrind not installed, skipped\n");
        return;
    }
    const double g = instructionsOf(game, home), q = instructionsOf(quad, home),
                 c = instructionsOf(clear, home);
    if (g <= 0.0 || q <= 0.0 || c <= 0.0) {
        std::printf("instructions: a run under callgrind failed\n");
        return;
    }
    std::printf("instructions, start to exit after the first frame (callgrind)\n");
    std::printf("  %-28s %8.1fM\n", "moonfable --frames 1", g / 1e6);
    std::printf("  %-28s %8.1fM\n", "minimal window, one quad", q / 1e6);
    std::printf("  %-28s %8.1fM\n", "minimal window, clear only", c / 1e6);
    std::printf("%-30s %5.2f   (goal <= %.1f)\n", "ratio game / one-quad peer", g / q, kTimeGoal);
    std::printf("%-30s %5.2f   (goal <= %.1f)\n", "ratio game / clear-only peer", g / c, kTimeGoal);
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultPairs;
    char folder[] = "/tmp/moonfable-startup-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "startup_bench: no scratch folder\n");
        return 1;
    }
    const std::string home = folder;
    const std::vector<std::string> game{MOONFABLE_GAME_PATH, "--headless", "--frames", "1"};
    const std::vector<std::string> quad{MOONFABLE_MINIMAL_WINDOW_PATH};
    const std::vector<std::string> clear{MOONFABLE_MINIMAL_WINDOW_PATH, "--clear-only"};

    // Untimed: the game's first run writes its settings, and every file reaches the page cache.
    if (!runOnce(game, home).ok || !runOnce(quad, home).ok) {
        std::fprintf(stderr, "startup_bench: the game or the minimal program failed to run\n");
        return 1;
    }
    std::vector<Run> games, quads, clears;
    for (int i = 0; i < pairs; ++i) {
        // Alternating order: neither side always runs right after the other.
        if (i % 2 == 0) {
            games.push_back(runOnce(game, home));
            quads.push_back(runOnce(quad, home));
        } else {
            quads.push_back(runOnce(quad, home));
            games.push_back(runOnce(game, home));
        }
        clears.push_back(runOnce(clear, home));
    }
    const bool allOk = std::all_of(games.begin(), games.end(), [](const Run& r) { return r.ok; });
    const Medians g = mediansOf(games), q = mediansOf(quads), c = mediansOf(clears);
    std::printf("start to first frame, 1280x720 headless, median of %d paired runs\n", pairs);
    printMedians("moonfable --frames 1", g);
    printMedians("minimal window, one quad", q);
    printMedians("minimal window, clear only", c);
    printRatios("ratio game / one-quad peer", g, q);
    printRatios("ratio game / clear-only peer", g, c);
    printInstructions(home, game, quad, clear);
    std::string cleanup = "rm -rf '" + home + "'";
    if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "startup_bench: %s left behind\n", folder);
    return allOk ? 0 : 1;
}
