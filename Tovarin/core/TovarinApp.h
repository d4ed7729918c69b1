#pragma once

#include <QObject>

#include "FavoritesManager.h"
class UserDefaults;

// The app's launch state: the one favourites store, and whether the introduction is done.
class TovarinApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(FavoritesManager *favoritesManager READ favoritesManager CONSTANT)
    // Written by the introduction when it finishes; it never goes back to false.
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE
            setHasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)

public:
    explicit TovarinApp(UserDefaults &defaults, QObject *parent = nullptr);
    // On the app's store.
    explicit TovarinApp(QObject *parent = nullptr);
    ~TovarinApp() override;

    [[nodiscard]] FavoritesManager *favoritesManager() const { return m_favoritesManager; }
    [[nodiscard]] bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    void setHasCompletedOnboarding(bool completed);

signals:
    void hasCompletedOnboardingChanged();

private:
    FavoritesManager *m_favoritesManager;
    bool m_hasCompletedOnboarding;
};
