/** @file main.cpp The image generator: runs every drawing job on a few threads, then the contact sheet.
 *
 * Usage: assetgen <assets folder> <check folder> [<web site pictures folder>]
 */
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/PictureAssets.h"
#include "tools/assetgen/src/Pictures.h"

namespace assetgen {

void addPictureJobs(std::vector<Job>& jobs) {
    for (int n = 0; n < kPictureCount; ++n) {
        jobs.push_back(
            {"picture " + std::to_string(n), [n](const Output& out) { return writePictureAssets(n, out); }});
    }
}

}  // namespace assetgen

namespace {

/// Jobs are independent and write distinct files, so order of completion does not matter.
bool runAll(const std::vector<assetgen::Job>& jobs, const assetgen::Output& out) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                if (!jobs[i].run(out)) {
                    std::fprintf(stderr, "assetgen: %s failed to write its files\n", jobs[i].name.c_str());
                    ok = false;
                }
            }
        });
    }
    for (auto& t : pool) t.join();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: assetgen <assets folder> <check folder> [<web site pictures folder>]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    // Fontconfig builds its cache once here rather than racing in every thread.
    FcInit();
    const assetgen::Output out{argv[1], argv[2], argc == 4 ? argv[3] : ""};
    std::vector<assetgen::Job> jobs;
    assetgen::addPictureJobs(jobs);
    assetgen::addBackgroundJobs(jobs);
    assetgen::addUiJobs(jobs);
    assetgen::addSceneryJobs(jobs);
    assetgen::addSkeletonJobs(jobs);
    assetgen::addPaperToyJobs(jobs);
    assetgen::addMenuLayoutJobs(jobs);
    assetgen::addPuzzleSizeJobs(jobs);
    assetgen::addFamilyJobs(jobs);
    bool ok = runAll(jobs, out);
    ok &= assetgen::writeContactSheet(out);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu jobs in %.1f s\n", jobs.size(), secs);
    return ok ? 0 : 1;
}
