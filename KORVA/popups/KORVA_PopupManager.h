/** @file KORVA_PopupManager.h The scheduler of the rating and promotion pop-ups over the main menu.
 *
 * Game pages count down two action counters in the settings store (this session's and the
 * overall one); each time the main menu has finished its entrance the scheduler decides whether a
 * pop-up is due: only after a game page was opened since the last decision, with both counters
 * spent, and more than a day after the last pop-up. A due promotion goes first; the rating pop-up
 * comes only when no promotion was shown and its own due time has come. The page shows them.
 *
 * A singleton (sharedInstance(), made on first use, never destroyed): the page base counts into
 * it and the main menu asks it, on different pages. Whether a game page was opened lives only in
 * memory, so a fresh launch shows nothing until one has been. Main thread only.
 */
#pragma once

#include <cstdint>

class KORVA_PopupHost;

class KORVA_PopupManager final {
public:
    /// Minutes after a pop-up during which no other appears: one day.
    static constexpr int32_t kQuietMinutes = 1440;
    /// The counters' values after a pop-up: actions overall and in a session before the next one.
    static constexpr int32_t kActionsTotalAfterPopup = 8;
    static constexpr int32_t kActionsSessionAfterPopup = 2;
    static constexpr int32_t kMinutesPerHour = 60;

    static KORVA_PopupManager* sharedInstance();

    /// One game page was built: both counters go down by one (they may go below zero), flushed.
    void actionEvent();
    /// The main menu has finished its entrance: shows a due pop-up on the running scene's page.
    void chooseAndShowPopup();

    bool getActionPending() const { return actionPending; }
    void setActionPending(bool pending) { actionPending = pending; }

private:
    KORVA_PopupManager() = default;
    /// The first page among the running scene's children, or nullptr.
    static KORVA_PopupHost* runningPage();
    static bool countersAllowAPopup(int32_t now);
    static void resetCountersAfterPromotion(int32_t now, int32_t repeatHours);
    static void offerTheRatingPopup(KORVA_PopupHost& page, int32_t now);

    bool actionPending = false;
};
