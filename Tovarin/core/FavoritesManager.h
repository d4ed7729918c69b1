#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

class UserDefaults;

// The player's favourite statements, read once from the store when the app starts.
// Nothing in the game changes them; the store's value is never written.
class FavoritesManager : public QObject
{
    Q_OBJECT
    // Sorted, so that the same set always reads the same.
    Q_PROPERTY(
        QStringList favoriteQuestions READ favoriteQuestionList NOTIFY favoriteQuestionsChanged)

public:
    explicit FavoritesManager(UserDefaults &defaults, QObject *parent = nullptr);

    [[nodiscard]] const QSet<QString> &favoriteQuestions() const { return m_favoriteQuestions; }
    [[nodiscard]] QStringList favoriteQuestionList() const;

signals:
    // Before each assignment of the set: subscribers still read the old one.
    void objectWillChange();
    // After it.
    void favoriteQuestionsChanged();

private:
    friend class TestFavoritesManager;

    void loadFavorites();
    void setFavoriteQuestions(QSet<QString> questions);

    QSet<QString> m_favoriteQuestions;
    UserDefaults &m_userDefaults;
};
