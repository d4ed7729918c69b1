#include "ReviewRequestManager.h"

#include "Calendar.h"
#include "Clock.h"
#include "Scenes.h"
#include "StoredKeys.h"
#include "UserDefaults.h"

#include <algorithm>
#include <limits>

ReviewRequestManager::ReviewRequestManager(
    UserDefaults &defaults, const Clock &clock, const SceneProvider &scenes, RatingPrompt &prompt)
    : installDateKey(StoredKeys::reviewInstallDate)
    , questionCountKey(StoredKeys::reviewQuestionCount)
    , promptedOnboardingKey(StoredKeys::reviewPromptedAfterOnboarding)
    , promptedTenQuestionsKey(StoredKeys::reviewPromptedAfterTenQuestions)
    , promptedSecondDayKey(StoredKeys::reviewPromptedOnSecondDay)
    , lastPromptDateKey(StoredKeys::reviewLastPromptDate)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_scenes(scenes)
    , m_prompt(prompt)
{
    recordInstallDateIfNeeded();
}

void ReviewRequestManager::recordInstallDateIfNeeded()
{
    if (m_defaults.date(installDateKey))
        return;
    // Absent, or a value of another type: either way there is no install date yet.
    m_defaults.setDate(installDateKey, m_clock.now());
}

void ReviewRequestManager::promptOnSecondDayIfNeeded()
{
    if (m_defaults.boolValue(promptedSecondDayKey))
        return;
    const std::optional<QDateTime> installDate = m_defaults.date(installDateKey);
    if (!installDate)
        return;
    if (Calendar::wholeDays(*installDate, m_clock.now(), m_clock.timeZone()) < 1)
        return;
    requestReviewIfAllowed([this] { m_defaults.setBool(promptedSecondDayKey, true); });
}

void ReviewRequestManager::incrementQuestionCount()
{
    // Stored before any test: the count is kept whether or not anything is requested. A
    // hand-edited count at the top of the range stays there rather than wrapping negative.
    const qint64 stored = m_defaults.integer(questionCountKey);
    const qint64 count = stored < std::numeric_limits<qint64>::max() ? stored + 1 : stored;
    m_defaults.setInteger(questionCountKey, count);
    if (count < 10)
        return;
    if (m_defaults.boolValue(promptedTenQuestionsKey))
        return;
    requestReviewIfAllowed([this] { m_defaults.setBool(promptedTenQuestionsKey, true); });
}

void ReviewRequestManager::promptAfterOnboardingIfNeeded()
{
    if (m_defaults.boolValue(promptedOnboardingKey))
        return;
    requestReviewIfAllowed([this] { m_defaults.setBool(promptedOnboardingKey, true); });
}

void ReviewRequestManager::requestReviewIfAllowed(const std::function<void()> &onPrompted)
{
    const std::optional<QDateTime> lastPrompt = m_defaults.date(lastPromptDateKey);
    if (lastPrompt && Calendar::isSameDay(*lastPrompt, m_clock.now(), m_clock.timeZone()))
        return;

    const QList<Scene> scenes = m_scenes.connectedScenes();
    const auto active = std::find_if(scenes.cbegin(), scenes.cend(), [](const Scene &scene) {
        return scene.isWindowScene && scene.activationState == Scene::ForegroundActive;
    });
    if (active == scenes.cend())
        return;

    m_prompt.requestReview(*active);
    m_defaults.setDate(lastPromptDateKey, m_clock.now());
    onPrompted();
}
