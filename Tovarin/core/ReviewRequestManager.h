#pragma once

class Clock;
class RatingPrompt;
class SceneProvider;
class UserDefaults;
struct BoolSetting;

// Decides when to ask for a rating: after the introduction, after ten forward moves in the decks,
// and from the second day after first use; each at most once, never twice on one calendar day,
// and only into a window that is in the foreground and active. All of its state is in the store.
class ReviewRequestManager
{
public:
    // Its making is its first use: it records the install date unless the store has one.
    ReviewRequestManager(UserDefaults &defaults, const Clock &clock, const SceneProvider &scenes,
        RatingPrompt &prompt);

    ReviewRequestManager(const ReviewRequestManager &) = delete;
    ReviewRequestManager &operator=(const ReviewRequestManager &) = delete;

    // The theme list, each time it appears.
    void promptOnSecondDayIfNeeded();
    // The deck, once per forward move and once per finish.
    void incrementQuestionCount();
    // The introduction, when it completes.
    void promptAfterOnboardingIfNeeded();

private:
    void recordInstallDateIfNeeded();
    // Asks, if allowed now; once asked, the trigger is marked used.
    void requestReviewIfAllowed(const BoolSetting &trigger);

    UserDefaults &m_defaults;
    const Clock &m_clock;
    const SceneProvider &m_scenes;
    RatingPrompt &m_prompt;
};
