#pragma once

#include <QString>

// Every key the game keeps in the settings store. The names are the file's format: players'
// stored files hold them, so they never change. Each key is read with the typed read of its type
// (UserDefaults): a value of another type reads as the key's absence.
namespace StoredKeys {

// The introduction is done; a bool, absent = false; written true once, read at launch.
inline const QString hasCompletedOnboarding = QStringLiteral("hasCompletedOnboarding");
// Only a stored bool false switches haptics off (absent = true); never written.
inline const QString hapticsEnabled = QStringLiteral("hapticsEnabled");
// Favourite statement texts, an array of strings, absent = none; read at launch, never written.
inline const QString favoriteQuestions = QStringLiteral("FavoriteQuestions");
// The review scheduler's first use: a date, absent = none.
inline const QString reviewInstallDate = QStringLiteral("review_installDate");
// Forward moves made in decks, all time: an integer, absent = 0.
inline const QString reviewQuestionCount = QStringLiteral("review_questionCount");
// Each rating trigger once used: bools, absent = false.
inline const QString reviewPromptedAfterOnboarding
    = QStringLiteral("review_promptedAfterOnboarding");
inline const QString reviewPromptedAfterTenQuestions
    = QStringLiteral("review_promptedAfterTenQuestions");
inline const QString reviewPromptedOnSecondDay = QStringLiteral("review_promptedOnSecondDay");
// The instant of the latest rating request: a date, absent = none.
inline const QString reviewLastPromptDate = QStringLiteral("review_lastPromptDate");

} // namespace StoredKeys
