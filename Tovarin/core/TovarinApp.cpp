#include "TovarinApp.h"

#include "FavoritesManager.h"
#include "ReviewRequestManager.h"
#include "StoredKeys.h"
#include "UserDefaults.h"

TovarinApp::TovarinApp(UserDefaults &defaults, ImpactSink &impactSink, const Clock &clock,
    MainQueue &mainQueue, const SceneProvider &scenes, RatingPrompt &ratingPrompt,
    RandomSource &random, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_mainQueue(mainQueue)
    , m_scenes(scenes)
    , m_ratingPrompt(ratingPrompt)
    , m_random(random)
    , m_haptics(defaults, impactSink)
    , m_favoritesManager(new FavoritesManager(defaults, this))
    , m_hasCompletedOnboarding(defaults.value(StoredKeys::hasCompletedOnboarding))
{ }

TovarinApp::~TovarinApp() = default;

void TovarinApp::setHasCompletedOnboarding(bool completed)
{
    // The introduction is done once and for all; nothing may bring it back.
    if (!completed || m_hasCompletedOnboarding)
        return;
    // The flag first, so the window turns to the theme list; then the stored key.
    m_hasCompletedOnboarding = true;
    emit hasCompletedOnboardingChanged();
    m_defaults.setValue(StoredKeys::hasCompletedOnboarding, true);
}

ReviewRequestManager &TovarinApp::reviewRequestManager()
{
    if (!m_reviewRequestManager) {
        m_reviewRequestManager
            = std::make_unique<ReviewRequestManager>(m_defaults, m_clock, m_scenes, m_ratingPrompt);
    }
    return *m_reviewRequestManager;
}

void TovarinApp::softImpact()
{
    m_haptics.softImpact();
}

void TovarinApp::themeListAppeared()
{
    reviewRequestManager().promptOnSecondDayIfNeeded();
}
