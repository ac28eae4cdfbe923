/** @file KORVA_PopupHost.h What the pop-up scheduler asks of the page it shows a pop-up on.
 *
 * The page base implements it; the scheduler (KORVA_PopupManager) finds the running page through
 * it, so the scheduler and the page base do not include each other. Main thread only.
 */
#pragma once

class KORVA_PopupHost {
public:
    virtual ~KORVA_PopupHost() = default;
    /// The rating pop-up; nothing while one is shown.
    virtual void showPopupVote() = 0;
    /// The current promotion's pop-up when it is due; true when it was added.
    virtual bool showPopupPromoBanner() = 0;
};
