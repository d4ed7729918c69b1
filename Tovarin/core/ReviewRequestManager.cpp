/*
 * Every rating trigger is kept in the user defaults: the install date, the question count, one
 * used flag per trigger, and the date of the last ask. Each public entry tests its own condition
 * and its flag, then hands off to requestReviewIfAllowed. That method adds the once-a-day and
 * active-window checks and, only after asking, records the date and marks the flag.
 */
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
    : m_defaults(defaults)
    , m_clock(clock)
    , m_scenes(scenes)
    , m_prompt(prompt)
{
    recordInstallDateIfNeeded();
}

void ReviewRequestManager::recordInstallDateIfNeeded()
{
    if (m_defaults.value(StoredKeys::reviewInstallDate))
        return;
    // Absent, or a value of another type: either way there is no install date yet.
    m_defaults.setValue(StoredKeys::reviewInstallDate, m_clock.now());
}

void ReviewRequestManager::promptOnSecondDayIfNeeded()
{
    if (m_defaults.value(StoredKeys::reviewPromptedOnSecondDay))
        return;
    const std::optional<QDateTime> installDate = m_defaults.value(StoredKeys::reviewInstallDate);
    if (!installDate)
        return;
    // Nothing happens until wholeDays from the install date to now, measured in the clock's time
    // zone, reaches 1.
    if (Calendar::wholeDays(*installDate, m_clock.now(), m_clock.timeZone()) < 1)
        return;
    requestReviewIfAllowed(StoredKeys::reviewPromptedOnSecondDay);
}

void ReviewRequestManager::incrementQuestionCount()
{
    // Stored before any test: the count is kept whether or not anything is requested. A
    // hand-edited count at the top of the range stays there rather than wrapping negative.
    const qint64 stored = m_defaults.value(StoredKeys::reviewQuestionCount);
    const qint64 count = stored < std::numeric_limits<qint64>::max() ? stored + 1 : stored;
    m_defaults.setValue(StoredKeys::reviewQuestionCount, count);
    // The tenth count and every later one reach the flag check, so a trigger blocked for the day
    // or for lack of an active window is tried again at the next count.
    if (count < 10)
        return;
    if (m_defaults.value(StoredKeys::reviewPromptedAfterTenQuestions))
        return;
    requestReviewIfAllowed(StoredKeys::reviewPromptedAfterTenQuestions);
}

void ReviewRequestManager::promptAfterOnboardingIfNeeded()
{
    if (m_defaults.value(StoredKeys::reviewPromptedAfterOnboarding))
        return;
    requestReviewIfAllowed(StoredKeys::reviewPromptedAfterOnboarding);
}

void ReviewRequestManager::requestReviewIfAllowed(const BoolSetting &trigger)
{
    const std::optional<QDateTime> lastPrompt = m_defaults.value(StoredKeys::reviewLastPromptDate);
    // An ask earlier on the same calendar day blocks every trigger, not only the one that asked.
    if (lastPrompt && Calendar::isSameDay(*lastPrompt, m_clock.now(), m_clock.timeZone()))
        return;

    const QList<Scene> scenes = m_scenes.connectedScenes();
    // Takes the first scene, in the provider's order, that is a window scene and in the foreground
    // and active.
    const auto active = std::find_if(scenes.cbegin(), scenes.cend(), [](const Scene &scene) {
        return scene.isWindowScene && scene.activationState == Scene::ForegroundActive;
    });
    // With no such scene nothing is recorded, so the trigger stays unused and can fire on a later
    // call.
    if (active == scenes.cend())
        return;

    m_prompt.requestReview(*active);
    // The date and the flag are written once the prompt has been asked, whatever the player then
    // does.
    m_defaults.setValue(StoredKeys::reviewLastPromptDate, m_clock.now());
    m_defaults.setValue(trigger, true);
}
