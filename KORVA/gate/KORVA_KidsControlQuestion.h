/** @file KORVA_KidsControlQuestion.h What the parental gate asks and how it judges each tap, apart
 * from any drawing, so that its odds can be measured over many gates.
 *
 * A question is a row of distinct numbers to tap in order; a tap of the wrong number, or one made
 * while another finger is down, spends an attempt and the row starts again. A plain value object;
 * main thread only, like the gate that owns it.
 */
#pragma once

#include <cstdint>
#include <random>
#include <vector>

class KORVA_KidsControlQuestion final {
public:
    enum class Tap {
        Counted,    ///< the right number, more to come
        Passed,     ///< the last number of the row: the gate opens
        Wrong,      ///< an attempt spent; ask() again for the next one
        Exhausted,  ///< the last attempt spent
        Ignored     ///< already passed or exhausted
    };

    /// `length` numbers from 1 to `largest` (length ≤ largest), `attempts` tries, numbers drawn
    /// from `seed`; the first row is asked at once.
    KORVA_KidsControlQuestion(int length, int largest, int attempts, uint32_t seed);

    void ask();                                 ///< a new row of numbers; progress cleared
    void setNumbers(std::vector<int> numbers);  ///< a row chosen by the caller; progress cleared
    int draw(int largest);                      ///< a number from 1 to `largest`, from this generator
    Tap tap(int number, bool singleFinger);

    const std::vector<int>& getNumbers() const { return m_numbers; }
    int getEntered() const { return m_entered; }  ///< right numbers tapped so far in this row
    int getAttemptsLeft() const { return m_attemptsLeft; }
    void setAttemptsLeft(int attempts) { m_attemptsLeft = attempts; }
    bool isPassed() const { return m_passed; }
    bool isExhausted() const { return m_attemptsLeft <= 0; }

private:
    int m_length;
    int m_largest;
    int m_attemptsLeft;
    int m_entered = 0;
    bool m_passed = false;
    std::vector<int> m_numbers;
    std::mt19937 m_generator;
};
