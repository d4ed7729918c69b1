#pragma once

#include "ReviewRequestManager.h"
#include "StoredKeys.h"

#include <QString>

// The review scheduler's three triggers, as the tests name them, with the flag each one sets.
namespace ReviewTriggers {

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
        return StoredKeys::reviewPromptedAfterOnboarding.key;
    case Trigger::TenMoves:
        return StoredKeys::reviewPromptedAfterTenQuestions.key;
    case Trigger::SecondDay:
        return StoredKeys::reviewPromptedOnSecondDay.key;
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
