#include "TovarinApp.h"

#include "FavoritesManager.h"
#include "Services.h"
#include "StoredKeys.h"
#include "UserDefaults.h"

TovarinApp::TovarinApp(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_favoritesManager(new FavoritesManager(defaults, this))
    , m_hasCompletedOnboarding(defaults.boolValue(StoredKeys::hasCompletedOnboarding))
{ }

TovarinApp::TovarinApp(QObject *parent)
    : TovarinApp(Services::defaults(), parent)
{ }

TovarinApp::~TovarinApp() = default;

void TovarinApp::setHasCompletedOnboarding(bool completed)
{
    // The introduction is done once and for all; nothing may bring it back.
    if (!completed || m_hasCompletedOnboarding)
        return;
    m_hasCompletedOnboarding = true;
    emit hasCompletedOnboardingChanged();
}
