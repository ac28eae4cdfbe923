/** @file headless_memory_bench.cpp Peak memory of the game headless after 300 and after 3000 frames
 * of the main menu.
 *
 * Runs the real executable twice, headless at its default size with a fresh home folder, for the
 * frames the splash takes to hand over to the menu plus 300, then plus 3000, and prints each run's
 * peak resident memory (the kernel's count for the finished child) and their ratio. A frame end
 * that keeps the driver's work queued shows as a second peak many times the first; flat memory
 * gives a ratio near 1 (the goal: within 1.10).
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
/// The splash, its jingle and the curtains take about eight seconds at 60 frames a second; the
/// menu has finished its entrance by this frame.
constexpr int kMenuArrivesFrame = 600;
constexpr int kShortMenuFrames = 300;
constexpr int kLongMenuFrames = 3000;
constexpr double kGoalRatio = 1.10;

/// Peak resident memory in MB of one headless run of `frames` frames; negative when it failed.
double peakMegabytesOfRun(int frames) {
    char pattern[] = "/tmp/moonfable-bench-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    if (home == nullptr) return -1.0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOME", home, 1);
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The game's own log (no network here) would bury the figures.
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        const std::string count = std::to_string(frames);
        ::execl(MOONFABLE_BINARY, MOONFABLE_BINARY, "--headless", "--frames", count.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    const bool waited = child > 0 && ::wait4(child, &status, 0, &usage) == child;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB on Linux
}
}  // namespace

int main() {
    const double shortPeak = peakMegabytesOfRun(kMenuArrivesFrame + kShortMenuFrames);
    const double longPeak = peakMegabytesOfRun(kMenuArrivesFrame + kLongMenuFrames);
    if (shortPeak <= 0.0 || longPeak <= 0.0) {
        std::fprintf(stderr, "headless_memory_bench: a run of %s failed\n", MOONFABLE_BINARY);
        return 1;
    }
    const double ratio = longPeak / shortPeak;
    std::printf("peak memory after %5d menu frames: %7.1f MB\n", kShortMenuFrames, shortPeak);
    std::printf("peak memory after %5d menu frames: %7.1f MB\n", kLongMenuFrames, longPeak);
    std::printf("ratio %.3f (goal: at most %.2f) %s\n", ratio, kGoalRatio,
                ratio <= kGoalRatio ? "met" : "MISSED");
    return 0;
}
