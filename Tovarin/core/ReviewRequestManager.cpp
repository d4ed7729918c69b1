#include "ReviewRequestManager.h"

#include "Calendar.h"
#include "Clock.h"
#include "Scenes.h"
#include "Services.h"
#include "StoredKeys.h"
#include "UserDefaults.h"

#include <limits>
#include <memory>

ReviewRequestManager &ReviewRequestManager::shared()
{
    // Made by the first report, which records the install date: on a first launch that is the
    // end of the introduction, so leaving the introduction early stores nothing. Made again only
    // for another store, which tests put in place: the app puts one in place, once, at start.
    static std::unique_ptr<ReviewRequestManager> instance;
    static unsigned long long madeFor = 0;
    const unsigned long long generation = Services::defaultsGeneration();
    if (!instance || madeFor != generation) {
        madeFor = generation;
        instance = std::make_unique<ReviewRequestManager>();
    }
    return *instance;
}

ReviewRequestManager::ReviewRequestManager()
    : installDateKey(StoredKeys::reviewInstallDate)
    , questionCountKey(StoredKeys::reviewQuestionCount)
    , promptedOnboardingKey(StoredKeys::reviewPromptedAfterOnboarding)
    , promptedTenQuestionsKey(StoredKeys::reviewPromptedAfterTenQuestions)
    , promptedSecondDayKey(StoredKeys::reviewPromptedOnSecondDay)
    , lastPromptDateKey(StoredKeys::reviewLastPromptDate)
{
    recordInstallDateIfNeeded();
}

void ReviewRequestManager::recordInstallDateIfNeeded()
{
    UserDefaults &defaults = Services::defaults();
    if (defaults.date(installDateKey))
        return;
    // Absent, or a value of another type: either way there is no install date yet.
    defaults.setDate(installDateKey, Services::clock().now());
}

void ReviewRequestManager::promptOnSecondDayIfNeeded()
{
    UserDefaults &defaults = Services::defaults();
    if (defaults.boolValue(promptedSecondDayKey))
        return;
    const std::optional<QDateTime> installDate = defaults.date(installDateKey);
    if (!installDate)
        return;
    const Clock &clock = Services::clock();
    if (Calendar::wholeDays(*installDate, clock.now(), clock.timeZone()) < 1)
        return;
    requestReviewIfAllowed([this] { Services::defaults().setBool(promptedSecondDayKey, true); });
}

void ReviewRequestManager::incrementQuestionCount()
{
    UserDefaults &defaults = Services::defaults();
    // Stored before any test: the count is kept whether or not anything is requested. A
    // hand-edited count at the top of the range stays there rather than wrapping negative.
    const qint64 stored = defaults.integer(questionCountKey);
    const qint64 count = stored < std::numeric_limits<qint64>::max() ? stored + 1 : stored;
    defaults.setInteger(questionCountKey, count);
    if (count < 10)
        return;
    if (defaults.boolValue(promptedTenQuestionsKey))
        return;
    requestReviewIfAllowed([this] { Services::defaults().setBool(promptedTenQuestionsKey, true); });
}

void ReviewRequestManager::promptAfterOnboardingIfNeeded()
{
    if (Services::defaults().boolValue(promptedOnboardingKey))
        return;
    requestReviewIfAllowed([this] { Services::defaults().setBool(promptedOnboardingKey, true); });
}

void ReviewRequestManager::requestReviewIfAllowed(const std::function<void()> &onPrompted)
{
    UserDefaults &defaults = Services::defaults();
    const Clock &clock = Services::clock();
    const std::optional<QDateTime> lastPrompt = defaults.date(lastPromptDateKey);
    if (lastPrompt && Calendar::isSameDay(*lastPrompt, clock.now(), clock.timeZone()))
        return;

    const QList<Scene> scenes = Services::scenes().connectedScenes();
    const auto active = std::find_if(scenes.cbegin(), scenes.cend(), [](const Scene &scene) {
        return scene.isWindowScene && scene.activationState == Scene::ForegroundActive;
    });
    if (active == scenes.cend())
        return;

    Services::ratingPrompt().requestReview(*active);
    defaults.setDate(lastPromptDateKey, clock.now());
    onPrompted();
}
