#pragma once

#include "FavoritesManager.h"
#include "HapticFeedback.h"
#include "OnboardingViewModel.h"
#include "QuestionViewModel.h"
#include "Services.h"

#include <QObject>
#include <QVariantList>

#include <memory>

class ReviewRequestManager;

// The game: its launch state (the favourites store, whether the introduction is done), and the
// screens' models, each handed the services it acts through, made from the platform's services
// given here. Those services must outlive it.
class TovarinApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(FavoritesManager *favoritesManager READ favoritesManager CONSTANT)
    // Written by the introduction when it finishes; it never goes back to false.
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE
            setHasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)

public:
    explicit TovarinApp(const Services &services, QObject *parent = nullptr);
    ~TovarinApp() override;

    [[nodiscard]] FavoritesManager *favoritesManager() const { return m_favoritesManager; }
    [[nodiscard]] bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    // Also stores the flag, so that later launches open on the theme list.
    void setHasCompletedOnboarding(bool completed);

    // Made on its first use, which records the install date: on a first launch that is the end
    // of the introduction, so leaving the introduction early stores nothing.
    [[nodiscard]] ReviewRequestManager &reviewRequestManager();

    // The introduction; its last press completes the game's. Owned by `owner`, its screen (or,
    // without one, by the caller).
    Q_INVOKABLE OnboardingViewModel *startIntroduction(QObject *owner);
    // The deck of `theme`. Owned by `owner`, its screen (or, without one, by the caller).
    Q_INVOKABLE QuestionViewModel *openDeck(const Theme &theme, QObject *owner);
    // The eight themes; the first call builds the catalogue.
    Q_INVOKABLE QVariantList themes() const;

    // A control's tap, as the theme list's cards make it.
    Q_INVOKABLE void softImpact();
    // Each time the theme list becomes the visible screen.
    Q_INVOKABLE void themeListAppeared();

signals:
    void hasCompletedOnboardingChanged();

private:
    void completeOnboarding();

    const Services m_services;
    HapticFeedback m_haptics;
    std::unique_ptr<ReviewRequestManager> m_reviewRequestManager;
    FavoritesManager *m_favoritesManager;
    bool m_hasCompletedOnboarding;
};
