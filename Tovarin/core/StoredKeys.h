#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every key the game keeps in the settings store, with the type it is stored as and what its
// absence (or a value of another type) reads as. The names are the file's format: players'
// stored files hold them, so they never change.
//
//  X(name in code, stored name, stored type, what absence reads as; an invalid date is none)
#define TOVARIN_STORED_KEYS(X)                                                                     \
    /* The introduction is done; written true once, read at launch. */                             \
    X(hasCompletedOnboarding, "hasCompletedOnboarding", bool, false)                               \
    /* Only a stored false switches haptics off; never written. */                                 \
    X(hapticsEnabled, "hapticsEnabled", bool, true)                                                \
    /* Favourite statement texts, read at launch; never written. */                                \
    X(favoriteQuestions, "FavoriteQuestions", QStringList, QStringList())                          \
    /* The review scheduler's first use. */                                                        \
    X(reviewInstallDate, "review_installDate", QDateTime, QDateTime())                             \
    /* Forward moves made in decks, all time. */                                                   \
    X(reviewQuestionCount, "review_questionCount", qint64, 0)                                      \
    X(reviewPromptedAfterOnboarding, "review_promptedAfterOnboarding", bool, false)                \
    X(reviewPromptedAfterTenQuestions, "review_promptedAfterTenQuestions", bool, false)            \
    X(reviewPromptedOnSecondDay, "review_promptedOnSecondDay", bool, false)                        \
    /* The instant of the latest rating request. */                                                \
    X(reviewLastPromptDate, "review_lastPromptDate", QDateTime, QDateTime())

namespace StoredKeys {

#define TOVARIN_STORED_KEY_NAME(name, stored, type, absent)                                        \
    inline const QString name = QStringLiteral(stored);
TOVARIN_STORED_KEYS(TOVARIN_STORED_KEY_NAME)
#undef TOVARIN_STORED_KEY_NAME

struct Key
{
    QString name;
    QMetaType type;
    // What the game reads when the key is absent.
    QVariant absent;
};

// The whole list, in the order above.
[[nodiscard]] inline QList<Key> all()
{
    return {
#define TOVARIN_STORED_KEY_ENTRY(name, stored, type, absent)                                       \
    Key { QStringLiteral(stored), QMetaType::fromType<type>(), QVariant::fromValue<type>(absent) },
        TOVARIN_STORED_KEYS(TOVARIN_STORED_KEY_ENTRY)
#undef TOVARIN_STORED_KEY_ENTRY
    };
}

} // namespace StoredKeys
