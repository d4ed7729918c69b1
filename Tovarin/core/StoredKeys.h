#pragma once

#include "UserDefaults.h"

// Every setting the game keeps in the store: its stored name, its type, and what it reads as
// when absent or of another type (UserDefaults::value). The rules, the benchmarks and the tests
// all take them from here. The names are the file's format: players' stored files hold them, so
// they never change.
namespace StoredKeys {

// The introduction is done: written true once, when it completes; read at launch.
inline const BoolSetting hasCompletedOnboarding { QStringLiteral("hasCompletedOnboarding"), false };
// Only a stored false switches haptics off; never written, read at each tap.
inline const BoolSetting hapticsEnabled { QStringLiteral("hapticsEnabled"), true };
// Favourite statement texts, strings; read at launch, never written.
inline const ArraySetting favoriteQuestions { QStringLiteral("FavoriteQuestions") };
// The review scheduler's first use.
inline const DateSetting reviewInstallDate { QStringLiteral("review_installDate") };
// Forward moves made in decks, and finishes, all time.
inline const IntegerSetting reviewQuestionCount { QStringLiteral("review_questionCount"), 0 };
// Each rating trigger, once used.
inline const BoolSetting reviewPromptedAfterOnboarding {
    QStringLiteral("review_promptedAfterOnboarding"), false
};
inline const BoolSetting reviewPromptedAfterTenQuestions {
    QStringLiteral("review_promptedAfterTenQuestions"), false
};
inline const BoolSetting reviewPromptedOnSecondDay { QStringLiteral("review_promptedOnSecondDay"),
    false };
// The instant of the latest rating request.
inline const DateSetting reviewLastPromptDate { QStringLiteral("review_lastPromptDate") };

} // namespace StoredKeys
