#include "TovarinApp.h"

#include "FavoritesManager.h"
#include "ReviewRequestManager.h"
#include "StoredKeys.h"
#include "Theme.h"
#include "UserDefaults.h"

#include <QPointer>

TovarinApp::TovarinApp(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_haptics(services.defaults, services.impactSink)
    , m_favoritesManager(new FavoritesManager(services.defaults, this))
    , m_hasCompletedOnboarding(services.defaults.value(StoredKeys::hasCompletedOnboarding))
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
    m_services.defaults.setValue(StoredKeys::hasCompletedOnboarding, true);
}

ReviewRequestManager &TovarinApp::reviewRequestManager()
{
    if (!m_reviewRequestManager) {
        m_reviewRequestManager = std::make_unique<ReviewRequestManager>(
            m_services.defaults, m_services.clock, m_services.scenes, m_services.ratingPrompt);
    }
    return *m_reviewRequestManager;
}

OnboardingViewModel *TovarinApp::startIntroduction(QObject *owner)
{
    auto *introduction = new OnboardingViewModel(m_haptics, owner);
    connect(introduction, &OnboardingViewModel::completed, this, &TovarinApp::completeOnboarding);
    return introduction;
}

QuestionViewModel *TovarinApp::openDeck(const Theme &theme, QObject *owner)
{
    return new QuestionViewModel(theme,
        { m_haptics, m_services.mainQueue, m_services.random,
            [app = QPointer(this)] {
                // A step may land after its screen is gone, but not after the game.
                if (app)
                    app->reviewRequestManager().incrementQuestionCount();
            } },
        owner);
}

void TovarinApp::completeOnboarding()
{
    // The launch state and its stored key first, so the window turns to the theme list; then the
    // rating trigger.
    setHasCompletedOnboarding(true);
    reviewRequestManager().promptAfterOnboardingIfNeeded();
}

QVariantList TovarinApp::themes() const
{
    QVariantList list;
    for (const Theme &theme : Theme::allThemes())
        list.append(QVariant::fromValue(theme));
    return list;
}

void TovarinApp::softImpact()
{
    m_haptics.softImpact();
}

void TovarinApp::themeListAppeared()
{
    reviewRequestManager().promptOnSecondDayIfNeeded();
}
