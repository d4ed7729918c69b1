#pragma once

#include "ReviewRequestManager.h"
#include "StoredKeys.h"

#include <QString>

// The review scheduler's stored keys and its three triggers, as the tests name them.
namespace ReviewTriggers {

inline const QString &installKey = StoredKeys::reviewInstallDate;
inline const QString &countKey = StoredKeys::reviewQuestionCount;
inline const QString &onboardingKey = StoredKeys::reviewPromptedAfterOnboarding;
inline const QString &tenMovesKey = StoredKeys::reviewPromptedAfterTenQuestions;
inline const QString &secondDayKey = StoredKeys::reviewPromptedOnSecondDay;
inline const QString &lastPromptKey = StoredKeys::reviewLastPromptDate;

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
