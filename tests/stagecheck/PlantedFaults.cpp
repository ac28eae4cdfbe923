/** @file PlantedFaults.cpp Faults planted on purpose, to prove that the sanitizer stage fails on them.
 *
 * Built only in sanitizer builds and labelled "stage-check", so the stage's own run leaves them out;
 * scripts/check-sanitizer-stage runs them through the stage's runner. They plant their faults only
 * when MOONFABLE_PLANTED_FAULTS names a folder for their marks; without it they pass, which is the
 * check's control run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
/// The folder the planted faults keep their marks in; empty when no fault was asked for.
std::string markFolder() {
    const char* folder = std::getenv("MOONFABLE_PLANTED_FAULTS");
    return folder == nullptr ? std::string() : std::string(folder);
}

/// Whether `name` is tried for the first time in this planted run: the first try leaves a mark.
bool isFirstTry(const std::string& folder, const char* name) {
    const std::string mark = folder + "/" + name;
    const int fd = ::open(mark.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

/// Reads a heap block after freeing it, through a pointer the compiler cannot see through.
int readAfterFree() {
    int* block = new int[4]{1, 2, 3, 4};
    int* volatile alias = block;
    delete[] block;
    return alias[2];
}
}  // namespace

// Intermittent the way a race is: the fault shows on the first try and hides on the next, which is
// exactly what a stage that retries failed tests and believes the retry would let through.
TEST(PlantedFault, UseAfterFreeOnTheFirstTryOnly) {
    const std::string folder = markFolder();
    if (!folder.empty() && isFirstTry(folder, "first-try")) {
        EXPECT_EQ(readAfterFree(), 3);
    }
}

// The test passes whatever its child did: only the child's own report tells of the fault.
TEST(PlantedFault, UseAfterFreeInAChildWhoseEndIsIgnored) {
    if (markFolder().empty()) return;
    const pid_t child = ::fork();
    if (child == 0) _exit(readAfterFree() == 3 ? 0 : 1);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
}
