#pragma once

#include "ReviewRequestManager.h"

#include <QString>

// The review scheduler's stored keys and its three triggers, as the tests name them. The key
// names are what a stored file already holds, so they are spelled out rather than borrowed.
namespace ReviewTriggers {

inline const QString installKey = QStringLiteral("review_installDate");
inline const QString countKey = QStringLiteral("review_questionCount");
inline const QString onboardingKey = QStringLiteral("review_promptedAfterOnboarding");
inline const QString tenMovesKey = QStringLiteral("review_promptedAfterTenQuestions");
inline const QString secondDayKey = QStringLiteral("review_promptedOnSecondDay");
inline const QString lastPromptKey = QStringLiteral("review_lastPromptDate");

enum class Trigger { Onboarding, TenMoves, SecondDay };

inline const char *name(Trigger trigger)
{
    switch (trigger) {
    case Trigger::Onboarding:
        return "introduction";
    case Trigger::TenMoves:
        return "tenth move";
    case Trigger::SecondDay:
        return "second day";
    }
    return "";
}

inline QString flagKey(Trigger trigger)
{
    switch (trigger) {
    case Trigger::Onboarding:
        return onboardingKey;
    case Trigger::TenMoves:
        return tenMovesKey;
    case Trigger::SecondDay:
        return secondDayKey;
    }
    return {};
}

// The call each trigger's screen makes.
inline void fire(ReviewRequestManager &manager, Trigger trigger)
{
    switch (trigger) {
    case Trigger::Onboarding:
        manager.promptAfterOnboardingIfNeeded();
        break;
    case Trigger::TenMoves:
        manager.incrementQuestionCount();
        break;
    case Trigger::SecondDay:
        manager.promptOnSecondDayIfNeeded();
        break;
    }
}

} // namespace ReviewTriggers
