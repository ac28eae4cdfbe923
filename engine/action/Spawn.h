/** @file Spawn.h Runs actions at the same time; its length is that of the longest.
 *
 * Shorter actions finish (exact end state) when their own time is up and hold it while the longer
 * ones go on.
 */
#pragma once

#include <vector>

#include "engine/action/IntervalAction.h"

namespace engine {

class Spawn final : public IntervalAction {
public:
    /// Null entries are skipped (logged); nullptr when nothing is left. Autoreleased.
    static Spawn* create(const std::vector<TimedAction*>& actions);
    template <typename... Actions>
    static Spawn* create(TimedAction* first, Actions*... rest) {
        return create(std::vector<TimedAction*>{first, rest...});
    }
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    /// Each action reversed and delayed so that all of them end together; nullptr if one has no reverse.
    Spawn* reverse() const override;

private:
    Spawn(std::vector<TimedAction*> actions, float duration);

    std::vector<TimedAction*> m_actions;  // retained
    std::vector<bool> m_finished;
};

}  // namespace engine
