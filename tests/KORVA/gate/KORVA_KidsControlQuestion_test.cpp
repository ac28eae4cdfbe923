/** @file KORVA_KidsControlQuestion_test.cpp The gate's rules on their own: the odds of a child
 * tapping at random, the order of the numbers, the second finger and the attempts. */
#include "KORVA/gate/KORVA_KidsControlQuestion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>

namespace {

using Tap = KORVA_KidsControlQuestion::Tap;

TEST(KidsControlQuestion, RandomSingleTapsPassAboutOneGateIn240) {
    // A child tapping keys at random, one finger at a time, until each gate opens or gives up.
    constexpr int kGates = 10000;
    // The fixed seed repeats the same key sequence on each run. The distribution's results may
    // differ between standard libraries, which is one reason to check a range and not an exact
    // count.
    std::mt19937 child(20261225);
    std::uniform_int_distribution<int> anyKey(1, 9);
    int passed = 0;
    for (int g = 0; g < kGates; ++g) {
        // Three numbers out of nine keys, three attempts, and a seed of its own for each gate.
        KORVA_KidsControlQuestion question(3, 9, 3, child());
        Tap tap = Tap::Counted;
        // The loop ends because each tap either moves on in the row or spends one of three
        // attempts. After a wrong tap that leaves attempts, a new row is asked for before the next
        // tap.
        while (tap != Tap::Passed && tap != Tap::Exhausted) {
            tap = question.tap(anyKey(child), true);
            if (tap == Tap::Wrong) question.ask();
        }
        passed += tap == Tap::Passed ? 1 : 0;
    }
    // Three attempts at 1 in 729 each: 1 - (728/729)^3, about 1 in 243, so about 41 of 10,000.
    std::printf("random single taps passed %d of %d gates (1 in %.0f)\n", passed, kGates,
                passed > 0 ? static_cast<double>(kGates) / passed : 0.0);
    // With about 41 passes expected, chance spreads the count by roughly 6 either way (the square
    // root of 41), so both limits lie more than three such steps off.
    EXPECT_GE(passed, 20);
    EXPECT_LE(passed, 65);
}

TEST(KidsControlQuestion, EachRowIsThreeDifferentNumbersFromOneToNine) {
    KORVA_KidsControlQuestion question(3, 9, 3, 7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        question.ask();
        const std::vector<int>& numbers = question.getNumbers();
        ASSERT_EQ(numbers.size(), 3u);
        // A set drops repeats, so a size of 3 means that all three numbers differ.
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 3u) << "no number twice";
        for (const int n : numbers) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 9);
            seen.insert(n);
        }
    }
    // 200 rows give 600 numbers, ample for each of the nine keys to turn up.
    EXPECT_EQ(seen.size(), 9u) << "every key is asked for sooner or later";
}

TEST(KidsControlQuestion, TapsAreJudgedInOrder) {
    // One row of taps with the outcome of each tap. The taps are positions, as the numbers are
    // drawn: for a row 4, 9, 2 the taps {0, 1, 0} press 4, 9, 4, and the last is wrong because 2
    // was due.
    struct Case {
        const char* name;
        std::vector<int> taps;  // indices into the row; -1 a number not in it at that place
        std::vector<bool> fingers;
        std::vector<Tap> expected;
        int attemptsLeft;
    };
    const Case cases[] = {
        {"right order", {0, 1, 2}, {true, true, true}, {Tap::Counted, Tap::Counted, Tap::Passed}, 3},
        {"wrong order", {1}, {true}, {Tap::Wrong}, 2},
        {"last one wrong", {0, 1, 0}, {true, true, true}, {Tap::Counted, Tap::Counted, Tap::Wrong}, 2},
        {"right key, second finger down", {0}, {false}, {Tap::Wrong}, 2},
        {"after passing nothing counts",
         {0, 1, 2, 0},
         {true, true, true, true},
         {Tap::Counted, Tap::Counted, Tap::Passed, Tap::Ignored},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh question for each case, so attempts spent in one case do not reach the next.
        KORVA_KidsControlQuestion question(3, 9, 3, 11);
        const std::vector<int> row = question.getNumbers();
        for (size_t i = 0; i < c.taps.size(); ++i)
            EXPECT_EQ(question.tap(row[static_cast<size_t>(c.taps[i])], c.fingers[i]), c.expected[i]) << i;
        EXPECT_EQ(question.getAttemptsLeft(), c.attemptsLeft);
    }
}

TEST(KidsControlQuestion, AWrongTapStartsTheRowAgainAndTheLastAttemptEndsIt) {
    KORVA_KidsControlQuestion question(3, 9, 3, 5);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const std::vector<int> row = question.getNumbers();
        EXPECT_EQ(question.tap(row[0], true), Tap::Counted);
        EXPECT_EQ(question.getEntered(), 1);
        // The same number again is wrong here, because the numbers of a row differ and row[1] is
        // due. The third such mistake reports Exhausted in place of Wrong.
        EXPECT_EQ(question.tap(row[0], true), attempt < 3 ? Tap::Wrong : Tap::Exhausted);
        EXPECT_EQ(question.getEntered(), 0);
        // Also called after the last attempt, which shows that a new row does not bring the
        // question back to life.
        question.ask();
    }
    EXPECT_TRUE(question.isExhausted());
    EXPECT_EQ(question.tap(question.getNumbers()[0], true), Tap::Ignored)
        << "no answer after the last attempt";
}

}  // namespace
