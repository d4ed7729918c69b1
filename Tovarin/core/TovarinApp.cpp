#include "TovarinApp.h"

#include "FavoritesManager.h"
#include "Services.h"
#include "UserDefaults.h"

using namespace Qt::StringLiterals;

TovarinApp::TovarinApp(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_favoritesManager(new FavoritesManager(defaults, this))
    , m_hasCompletedOnboarding(defaults.boolValue(onboardingKey()))
{ }

TovarinApp::TovarinApp(QObject *parent)
    : TovarinApp(Services::defaults(), parent)
{ }

TovarinApp::~TovarinApp() = default;

QString TovarinApp::onboardingKey()
{
    return u"hasCompletedOnboarding"_s;
}

void TovarinApp::setHasCompletedOnboarding(bool completed)
{
    // The introduction is done once and for all; nothing may bring it back.
    if (!completed || m_hasCompletedOnboarding)
        return;
    m_hasCompletedOnboarding = true;
    emit hasCompletedOnboardingChanged();
}
