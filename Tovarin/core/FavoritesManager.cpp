/*
 * Holds the favourite set that is loaded from the store at construction. loadFavorites replaces
 * the set only when every stored element is a string. It emits objectWillChange before the
 * assignment and favoriteQuestionsChanged after it.
 */
#include "FavoritesManager.h"

#include "StoredKeys.h"
#include "UserDefaults.h"

FavoritesManager::FavoritesManager(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_userDefaults(defaults)
{
    loadFavorites();
}

QStringList FavoritesManager::favoriteQuestionList() const
{
    // A QSet has no order, so the list is sorted for a stable result.
    QStringList list(m_favoriteQuestions.cbegin(), m_favoriteQuestions.cend());
    list.sort();
    return list;
}

void FavoritesManager::loadFavorites()
{
    const std::optional<QVariantList> stored = m_userDefaults.value(StoredKeys::favoriteQuestions);
    // A missing value leaves the set empty and emits nothing.
    if (!stored)
        return;
    QSet<QString> questions;
    questions.reserve(stored->size());
    for (const QVariant &element : *stored) {
        // One element of another type makes the whole stored value unusable.
        if (element.typeId() != QMetaType::QString)
            return;
        // Duplicate strings in the stored list collapse into one entry.
        questions.insert(element.toString());
    }
    setFavoriteQuestions(std::move(questions));
}

void FavoritesManager::setFavoriteQuestions(QSet<QString> questions)
{
    emit objectWillChange();
    m_favoriteQuestions = std::move(questions);
    emit favoriteQuestionsChanged();
}
