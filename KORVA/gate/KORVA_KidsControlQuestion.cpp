/** @file KORVA_KidsControlQuestion.cpp */
#include "KORVA/gate/KORVA_KidsControlQuestion.h"

#include <algorithm>
#include <numeric>

// Draws a row of distinct numbers and judges taps against it, with m_entered marking the next
// number expected; a miss rewinds that mark but keeps the row until ask() or setNumbers() replaces
// it.
KORVA_KidsControlQuestion::KORVA_KidsControlQuestion(int length, int largest, int attempts, uint32_t seed)
    : m_length(std::max(1, length)),
      m_largest(std::max(m_length, largest)),
      m_attemptsLeft(attempts),
      m_generator(seed) {
    ask();
}

void KORVA_KidsControlQuestion::ask() {
    // Distinct numbers: "seven, seven, seven" reads like a mistake to a parent.
    std::vector<int> pool(static_cast<size_t>(m_largest));
    std::iota(pool.begin(), pool.end(), 1);
    std::shuffle(pool.begin(), pool.end(), m_generator);
    // With largest 9 and length 3, this keeps the first three of a shuffled 1 to 9. The
    // constructor holds m_largest at or above m_length, so resizing never pads the row with zeros.
    pool.resize(static_cast<size_t>(m_length));
    setNumbers(std::move(pool));
}

void KORVA_KidsControlQuestion::setNumbers(std::vector<int> numbers) {
    m_numbers = std::move(numbers);
    m_entered = 0;
}

int KORVA_KidsControlQuestion::draw(int largest) {
    return std::uniform_int_distribution<int>(1, std::max(1, largest))(m_generator);
}

KORVA_KidsControlQuestion::Tap KORVA_KidsControlQuestion::tap(int number, bool singleFinger) {
    if (m_passed || isExhausted() || m_numbers.empty()) return Tap::Ignored;
    // The right number tapped with a second finger down fails this test and costs an attempt
    // below.
    if (singleFinger && number == m_numbers[static_cast<size_t>(m_entered)]) {
        ++m_entered;
        if (m_entered < static_cast<int>(m_numbers.size())) return Tap::Counted;
        m_passed = true;
        return Tap::Passed;
    }
    m_entered = 0;
    --m_attemptsLeft;
    return isExhausted() ? Tap::Exhausted : Tap::Wrong;
}
