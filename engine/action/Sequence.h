/** @file Sequence.h Runs actions one after another; its length is the sum of theirs.
 *
 * Each action finishes (its exact end state) before the next starts, even when one frame spans
 * several of them, and an instant action in the list acts exactly once. A step that stops the
 * sequence (a call that removes the target with cleanup) ends it there: later actions never start.
 */
#pragma once

#include <vector>

#include "engine/action/IntervalAction.h"

namespace engine {

class Sequence final : public IntervalAction {
public:
    /// Null entries are skipped (logged); nullptr when nothing is left. Autoreleased.
    static Sequence* create(const std::vector<TimedAction*>& actions);
    template <typename... Actions>
    static Sequence* create(TimedAction* first, Actions*... rest) {
        return create(std::vector<TimedAction*>{first, rest...});
    }
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;  ///< the reversed actions in reverse order; nullptr if one has none

private:
    Sequence(std::vector<TimedAction*> actions, float duration);
    bool finishCurrent();  ///< false when finishing it stopped the sequence

    std::vector<TimedAction*> m_actions;  // retained
    std::vector<double> m_startTimes;     // seconds from the start of the sequence
    size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace engine
