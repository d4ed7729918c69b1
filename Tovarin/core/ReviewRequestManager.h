#pragma once

#include <QString>

#include <functional>

// Decides when to ask for a rating: after the introduction, after ten forward moves in the decks,
// and from the second day after first use; each at most once, never twice on one calendar day,
// and only into a window that is in the foreground and active. All of its state is in the store.
class ReviewRequestManager
{
public:
    // The app's one instance, made on its first use.
    [[nodiscard]] static ReviewRequestManager &shared();

    // For tests; the app uses shared(). Records the install date on first use of the store.
    ReviewRequestManager();

    ReviewRequestManager(const ReviewRequestManager &) = delete;
    ReviewRequestManager &operator=(const ReviewRequestManager &) = delete;

    // The theme list, each time it appears.
    void promptOnSecondDayIfNeeded();
    // The deck, once per forward move and once per finish.
    void incrementQuestionCount();
    // The introduction, when it completes.
    void promptAfterOnboardingIfNeeded();

    const QString installDateKey;
    const QString questionCountKey;
    const QString promptedOnboardingKey;
    const QString promptedTenQuestionsKey;
    const QString promptedSecondDayKey;
    const QString lastPromptDateKey;

private:
    void recordInstallDateIfNeeded();
    void requestReviewIfAllowed(const std::function<void()> &onPrompted);
};
