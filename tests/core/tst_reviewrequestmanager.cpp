/*
 * Pins down the review request rules one case at a time against fake services: the install date
 * written at first start, SecondDay measured in calendar days of the device's zone, the move
 * counter and its tenth move, the choice of window scene, one request per local date, and
 * Calendar::wholeDays across 23- and 25-hour days. Each test builds its own doubles, seeds the
 * store before constructing the manager where a stored value matters, then moves the fake clock
 * and fires occasions. Store contents and write counts are compared exactly, so any extra key or
 * write also fails.
 */
#include "Calendar.h"
#include "ReviewRequestManager.h"
#include "ReviewTriggers.h"
#include "ServiceDoubles.h"
#include "UserDefaults.h"

#include <QTest>

#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace ReviewTriggers;

// Puts every occasion within one call: nine moves made, installed two days ago.
void prepareAll(ServiceDoubles &services)
{
    // Nine stored moves make the next TenMoves call the tenth. insert seeds the store without
    // counting as a write, which installDateAtConstruction relies on when it expects no writes for
    // a kept date.
    services.defaults.insert(StoredKeys::reviewQuestionCount.key, QVariant::fromValue<qint64>(9));
    // Two calendar days back, in UTC, so SecondDay is due at once and the manager keeps this date
    // rather than writing its own.
    services.defaults.insert(
        StoredKeys::reviewInstallDate.key, services.time.now().addDays(-2).toUTC());
}

// Builds a local wall-clock time in the named zone. Every time used here lies outside the hour an
// offset change skips or repeats, so each names one instant.
QDateTime at(const char *zone, int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone(zone));
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The stored date, or an invalid one when the key holds anything else.
QDateTime storedDate(const ServiceDoubles &services, const QString &key)
{
    // object() returns the raw stored variant. Only a QDateTime counts, so a string or number
    // under the key compares as invalid.
    const QVariant value = services.defaults.object(key);
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
}

// The window stays null; tests that need to trace a request fill it in.
Scene scene(Scene::ActivationState state, bool isWindow = true)
{
    Scene result;
    result.activationState = state;
    result.isWindowScene = isWindow;
    return result;
}

} // namespace

// QFETCH needs these types registered with the meta-type system, including for the QList<Scene>
// column.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Scene)

class TestReviewRequestManager : public QObject
{
    Q_OBJECT

private slots:
    // Takes one install through its first day: the install date written at construction, the
    // introduction's request, then nothing more that day, and nothing more for the introduction on
    // later days.
    void firstLaunch()
    {
        ServiceDoubles services;
        // 18:30:05.250 in Berlin in June is 16:30:05.250 UTC, since the summer offset is +2. The
        // 250 ms must not reach the store.
        const QDateTime launch = at("Europe/Berlin", 2026, 6, 1, 18, 30, 5).addMSecs(250);
        services.time.setTimeZone(QTimeZone("Europe/Berlin"));
        services.time.setNow(launch);
        QObject window;
        // The test relies on the default scene list starting with an active window scene. Pointing
        // it at a local object lets the request be traced to it.
        services.scenes.scenes.first().window = &window;
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);

        // Kept as the store keeps every date: the whole second, in UTC.
        const QDateTime installed = storedDate(services, StoredKeys::reviewInstallDate.key);
        QCOMPARE(installed, utc(2026, 6, 1, 16, 30, 5));
        QCOMPARE(installed.timeSpec(), Qt::UTC);
        QCOMPARE(installed.time().msec(), 0);

        manager.promptAfterOnboardingIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QCOMPARE(services.ratingPrompt.requests.first().window, &window);
        QCOMPARE(
            storedDate(services, StoredKeys::reviewLastPromptDate.key), utc(2026, 6, 1, 16, 30, 5));
        QCOMPARE(services.defaults.object(StoredKeys::reviewPromptedAfterOnboarding.key),
            QVariant(true));

        // An hour later neither occasion may change the store: SecondDay is not yet due and the
        // date already has a request, and the introduction's flag is set.
        const QVariantMap afterRequest = services.defaults.values();
        services.time.setNow(launch.addSecs(3600));
        manager.promptOnSecondDayIfNeeded();
        manager.promptAfterOnboardingIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QCOMPARE(services.defaults.values(), afterRequest);

        // A later day: the introduction is done for good.
        services.time.setNow(launch.addDays(3));
        // Three days on, the date no longer blocks, so only the flag keeps the introduction from
        // asking again.
        manager.promptAfterOnboardingIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
    }

    // Only a QDateTime under the install key survives construction, even one later than now. Any
    // other value is replaced by the current time.
    void installDateAtConstruction_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("kept");
        QTest::addRow("absent") << QVariant() << false;
        QTest::addRow("a date") << QVariant(utc(2025, 12, 24, 20, 15)) << true;
        QTest::addRow("a date after now") << QVariant(utc(2027, 1, 1, 0, 0)) << true;
        QTest::addRow("a string") << QVariant(u"2025-12-24T20:15:00Z"_s) << false;
        QTest::addRow("an integer") << QVariant::fromValue<qint64>(1766607300) << false;
        QTest::addRow("a Boolean") << QVariant(true) << false;
        QTest::addRow("an array") << QVariant(QVariantList { utc(2025, 12, 24, 20, 15) }) << false;
    }

    // A kept date means no write at all; a replaced one means exactly one write.
    void installDateAtConstruction()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, kept);
        ServiceDoubles services;
        if (stored.isValid())
            services.defaults.insert(StoredKeys::reviewInstallDate.key, stored);
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        QCOMPARE(storedDate(services, StoredKeys::reviewInstallDate.key),
            kept ? stored.toDateTime() : services.time.now());
        QCOMPARE(services.defaults.writeCount(), kept ? 0 : 1);
        // Exactly one key, so a bad value is overwritten, not kept beside the new one.
        QCOMPARE(services.defaults.values().size(), 1);
    }

    // SecondDay becomes due at the install's local clock time on the next calendar date, so the
    // wait is 23 or 25 hours across an offset change. A clock set back before the install never
    // makes it due.
    void secondDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("install");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("requested");
        const char *berlin = "Europe/Berlin";
        const char *newYork = "America/New_York";
        const QDateTime evening = at(berlin, 2026, 6, 1, 23, 0);
        QTest::addRow("install day") << QByteArray(berlin) << at(berlin, 2026, 6, 1, 9, 0)
                                     << at(berlin, 2026, 6, 1, 23, 59, 59) << false;
        // The next date alone is not enough; this is only nine hours after an evening install.
        QTest::addRow("23:00 install, 08:00 the next date")
            << QByteArray(berlin) << evening << at(berlin, 2026, 6, 2, 8, 0) << false;
        QTest::addRow("one second short of a day")
            << QByteArray(berlin) << evening << at(berlin, 2026, 6, 2, 22, 59, 59) << false;
        QTest::addRow("a day to the second")
            << QByteArray(berlin) << evening << at(berlin, 2026, 6, 2, 23, 0) << true;
        QTest::addRow("a week on, at an earlier clock time")
            << QByteArray(berlin) << evening << at(berlin, 2026, 6, 8, 8, 0) << true;
        // Berlin's clocks go forward on 29 March 2026, so 23:00 on the 28th to 23:00 on the 29th
        // is 23 hours, and a second less is not yet due.
        QTest::addRow("23-hour day, one second short")
            << QByteArray(berlin) << at(berlin, 2026, 3, 28, 23, 0)
            << at(berlin, 2026, 3, 29, 22, 59, 59) << false;
        QTest::addRow("23-hour day, at the clock time")
            << QByteArray(berlin) << at(berlin, 2026, 3, 28, 23, 0)
            << at(berlin, 2026, 3, 29, 23, 0) << true;
        // On the 25-hour day, 24 elapsed hours reach only 22:00 local on the 25th, an hour before
        // the same clock time.
        QTest::addRow("25-hour day, 24 hours on")
            << QByteArray(berlin) << at(berlin, 2026, 10, 24, 23, 0)
            << at(berlin, 2026, 10, 25, 22, 0) << false;
        QTest::addRow("25-hour day, at the clock time")
            << QByteArray(berlin) << at(berlin, 2026, 10, 24, 23, 0)
            << at(berlin, 2026, 10, 25, 23, 0) << true;
        // New York's clocks go forward on 8 March 2026.
        QTest::addRow("New York 23-hour day, one second short")
            << QByteArray(newYork) << at(newYork, 2026, 3, 7, 23, 0)
            << at(newYork, 2026, 3, 8, 22, 59, 59) << false;
        QTest::addRow("New York 23-hour day, at the clock time")
            << QByteArray(newYork) << at(newYork, 2026, 3, 7, 23, 0)
            << at(newYork, 2026, 3, 8, 23, 0) << true;
        // The clock reads four days before the install.
        QTest::addRow("clock set back before the install")
            << QByteArray(berlin) << at(berlin, 2026, 6, 5, 12, 0) << at(berlin, 2026, 6, 1, 12, 0)
            << false;
        // Two days and an hour back is a distance of minus two days, which is not due.
        QTest::addRow("clock set back two days before the install")
            << QByteArray(berlin) << at(berlin, 2026, 6, 5, 12, 0) << at(berlin, 2026, 6, 3, 11, 0)
            << false;
    }

    // Installs at one instant, jumps straight to the other and calls SecondDay once. When it is
    // due, the flag and the last prompt date are written; otherwise the store must be exactly as
    // construction left it.
    void secondDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, install);
        QFETCH(QDateTime, now);
        QFETCH(bool, requested);
        ServiceDoubles services;
        services.time.setTimeZone(QTimeZone(zone));
        services.time.setNow(install);
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        const QVariantMap installed = services.defaults.values();

        services.time.setNow(now);
        manager.promptOnSecondDayIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), requested ? 1 : 0);
        if (requested) {
            QCOMPARE(services.defaults.object(StoredKeys::reviewPromptedOnSecondDay.key),
                QVariant(true));
            // now is a whole second in every row, so its stored form equals it; QDateTime equality
            // compares instants across zones.
            QCOMPARE(storedDate(services, StoredKeys::reviewLastPromptDate.key), now);
        } else {
            QCOMPARE(services.defaults.values(), installed);
        }
    }

    // Installed late in the evening: the theme list shown the next morning is too early, the
    // same evening is not, unless a request was already made that day.
    void secondDayAfterEveningInstall_data()
    {
        QTest::addColumn<bool>("introductionThatMorning");
        QTest::addRow("nothing else that day") << false;
        QTest::addRow("introduction finished that morning") << true;
    }

    // An 08:00 call the morning after a 23:00 install is too early, while 23:30 that evening is
    // due. If the introduction's 09:00 request already used that date, SecondDay waits until 00:10
    // on the next date.
    void secondDayAfterEveningInstall()
    {
        QFETCH(bool, introductionThatMorning);
        const char *berlin = "Europe/Berlin";
        ServiceDoubles services;
        services.time.setTimeZone(QTimeZone(berlin));
        services.time.setNow(at(berlin, 2026, 6, 1, 23, 0));
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);

        services.time.setNow(at(berlin, 2026, 6, 2, 8, 0));
        manager.promptOnSecondDayIfNeeded();
        QVERIFY(services.ratingPrompt.requests.isEmpty());
        if (introductionThatMorning) {
            services.time.setNow(at(berlin, 2026, 6, 2, 9, 0));
            manager.promptAfterOnboardingIfNeeded();
            QCOMPARE(services.ratingPrompt.requests.size(), 1);
        }
        services.time.setNow(at(berlin, 2026, 6, 2, 23, 30));
        manager.promptOnSecondDayIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        // The flag is set only when SecondDay itself got the request.
        QCOMPARE(services.defaults.value(StoredKeys::reviewPromptedOnSecondDay),
            !introductionThatMorning);

        // Held back, not dropped: just after midnight is a new day.
        services.time.setNow(at(berlin, 2026, 6, 3, 0, 10));
        manager.promptOnSecondDayIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), introductionThatMorning ? 2 : 1);
        QVERIFY(services.defaults.value(StoredKeys::reviewPromptedOnSecondDay));
    }

    // After its one request, SecondDay stays silent at once, a day later and a month later, and
    // writes nothing.
    void secondDayRequestsOnce()
    {
        ServiceDoubles services;
        prepareAll(services);
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        manager.promptOnSecondDayIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        const int writes = services.defaults.writeCount();

        manager.promptOnSecondDayIfNeeded();
        services.time.setNow(services.time.now().addDays(1));
        manager.promptOnSecondDayIfNeeded();
        services.time.setNow(services.time.now().addDays(30));
        manager.promptOnSecondDayIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QCOMPARE(services.defaults.writeCount(), writes);
    }

    // Makes one TenMoves call on a seeded store. A count that is not a 64-bit integer starts again
    // from zero, a flag that is not a stored true leaves the occasion armed, and a count at the
    // 64-bit maximum stays there.
    void moveFromStoredCount_data()
    {
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<qint64>("expectedCount");
        QTest::addColumn<bool>("requested");
        const auto n = [](qint64 value) { return QVariant::fromValue<qint64>(value); };
        QTest::addRow("first move") << QVariant() << QVariant() << qint64(1) << false;
        QTest::addRow("ninth move") << n(8) << QVariant() << qint64(9) << false;
        QTest::addRow("tenth move") << n(9) << QVariant() << qint64(10) << true;
        // With the flag false, a count past ten still gets the request, because the rule is ten or
        // more, not exactly ten.
        QTest::addRow("past ten, still armed") << n(42) << QVariant(false) << qint64(43) << true;
        QTest::addRow("tenth move, already done") << n(9) << QVariant(true) << qint64(10) << false;
        QTest::addRow("count stored as a string")
            << QVariant(u"9"_s) << QVariant() << qint64(1) << false;
        // Only a stored Boolean true counts as done; the string is replaced with true when the
        // request is made.
        QTest::addRow("flag stored as a string")
            << n(9) << QVariant(u"true"_s) << qint64(10) << true;
        // A hand-edited store: the count stays at the top instead of wrapping negative.
        constexpr qint64 top = std::numeric_limits<qint64>::max();
        QTest::addRow("count at the 64-bit limit") << n(top) << QVariant() << top << true;
        QTest::addRow("count one below the limit") << n(top - 1) << QVariant(true) << top << false;
        // A negative count goes up by one like any other and stays far from ten.
        QTest::addRow("negative count") << n(-5) << QVariant() << qint64(-4) << false;
    }

    // Seeds the count and the flag, constructs the manager and makes one move. The flag must
    // become true on a request, and otherwise stay exactly as seeded, absence included.
    void moveFromStoredCount()
    {
        QFETCH(QVariant, count);
        QFETCH(QVariant, flag);
        QFETCH(qint64, expectedCount);
        QFETCH(bool, requested);
        ServiceDoubles services;
        if (count.isValid())
            services.defaults.insert(StoredKeys::reviewQuestionCount.key, count);
        if (flag.isValid())
            services.defaults.insert(StoredKeys::reviewPromptedAfterTenQuestions.key, flag);
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        manager.incrementQuestionCount();
        // The comparison is with a qint64 QVariant, so the count must be stored as a 64-bit
        // integer.
        QCOMPARE(services.defaults.object(StoredKeys::reviewQuestionCount.key),
            QVariant::fromValue<qint64>(expectedCount));
        QCOMPARE(services.ratingPrompt.requests.size(), requested ? 1 : 0);
        QCOMPARE(services.defaults.object(StoredKeys::reviewPromptedAfterTenQuestions.key),
            requested ? QVariant(true) : flag);
    }

    // Moves one to nine give no request and no flag, and the tenth gets one. The count then keeps
    // rising, while SecondDay on day one and the introduction on day two each get a request, and
    // day three has nothing left.
    void counterKeepsCounting()
    {
        ServiceDoubles services;
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        for (qint64 move = 1; move <= 9; ++move) {
            manager.incrementQuestionCount();
            QCOMPARE(services.defaults.value(StoredKeys::reviewQuestionCount), move);
        }
        QVERIFY(services.ratingPrompt.requests.isEmpty());
        QVERIFY(
            !services.defaults.object(StoredKeys::reviewPromptedAfterTenQuestions.key).isValid());

        manager.incrementQuestionCount();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QCOMPARE(services.defaults.object(StoredKeys::reviewPromptedAfterTenQuestions.key),
            QVariant(true));

        // Other requests and new days leave the count alone.
        for (int day = 1; day <= 3; ++day) {
            services.time.setNow(services.time.now().addDays(1));
            manager.promptOnSecondDayIfNeeded();
            manager.promptAfterOnboardingIfNeeded();
            for (int i = 0; i < 5; ++i)
                manager.incrementQuestionCount();
        }
        // Ten moves plus three days of five each gives 25.
        QCOMPARE(services.defaults.value(StoredKeys::reviewQuestionCount), 25);
        QCOMPARE(services.ratingPrompt.requests.size(), 3);
    }

    // The introduction's request blocks the tenth move an hour later. The count still reaches 10
    // and the flag stays absent, and the eleventh move the next day gets the held-back request.
    void tenthMoveOnADayWithARequest()
    {
        ServiceDoubles services;
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        manager.promptAfterOnboardingIfNeeded();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        const QDateTime firstRequest = storedDate(services, StoredKeys::reviewLastPromptDate.key);

        services.time.setNow(services.time.now().addSecs(3600));
        for (int i = 0; i < 10; ++i)
            manager.incrementQuestionCount();
        QCOMPARE(services.defaults.value(StoredKeys::reviewQuestionCount), 10);
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QCOMPARE(
            services.defaults.object(StoredKeys::reviewPromptedAfterTenQuestions.key), QVariant());
        QCOMPARE(storedDate(services, StoredKeys::reviewLastPromptDate.key), firstRequest);

        services.time.setNow(services.time.now().addDays(1));
        manager.incrementQuestionCount();
        QCOMPARE(services.defaults.value(StoredKeys::reviewQuestionCount), 11);
        QCOMPARE(services.ratingPrompt.requests.size(), 2);
        QCOMPARE(services.defaults.object(StoredKeys::reviewPromptedAfterTenQuestions.key),
            QVariant(true));
        QCOMPARE(storedDate(services, StoredKeys::reviewLastPromptDate.key), services.time.now());
    }

    // Crosses ten scene lists with all three occasions. chosen is the index of the scene that
    // should receive the request, the first foreground-active window scene, or -1 when no scene
    // qualifies.
    void sceneChoice_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<QList<Scene>>("scenes");
        QTest::addColumn<int>("chosen");
        const struct
        {
            const char *name;
            QList<Scene> scenes;
            int chosen;
        } cases[] = {
            { "active", { scene(Scene::ForegroundActive) }, 0 },
            { "inactive, active",
                { scene(Scene::ForegroundInactive), scene(Scene::ForegroundActive) }, 1 },
            { "background, unattached, active",
                { scene(Scene::Background), scene(Scene::Unattached),
                    scene(Scene::ForegroundActive) },
                2 },
            { "active non-window, active window",
                { scene(Scene::ForegroundActive, false), scene(Scene::ForegroundActive) }, 1 },
            { "two active", { scene(Scene::ForegroundActive), scene(Scene::ForegroundActive) }, 0 },
            { "inactive", { scene(Scene::ForegroundInactive) }, -1 },
            { "background", { scene(Scene::Background) }, -1 },
            { "unattached", { scene(Scene::Unattached) }, -1 },
            { "no scenes", {}, -1 },
            { "active non-window", { scene(Scene::ForegroundActive, false) }, -1 },
        };
        for (Trigger trigger : { Trigger::Onboarding, Trigger::TenMoves, Trigger::SecondDay }) {
            for (const auto &c : cases)
                QTest::addRow("%s, %s", name(trigger), c.name) << trigger << c.scenes << c.chosen;
        }
    }

    // Each scene gets its own window object, so the request's window identifies the chosen scene.
    // With no eligible scene, nothing is written except the TenMoves count, and the occasion stays
    // armed for a later call with an active window.
    void sceneChoice()
    {
        QFETCH(Trigger, trigger);
        QFETCH(QList<Scene>, scenes);
        QFETCH(int, chosen);
        ServiceDoubles services;
        std::vector<std::unique_ptr<QObject>> windows;
        for (Scene &s : scenes) {
            windows.push_back(std::make_unique<QObject>());
            s.window = windows.back().get();
        }
        services.scenes.scenes = scenes;
        prepareAll(services);
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        const QVariantMap before = services.defaults.values();

        fire(manager, trigger);
        if (chosen >= 0) {
            QCOMPARE(services.ratingPrompt.requests.size(), 1);
            QCOMPARE(services.ratingPrompt.requests.first().window, windows[chosen].get());
            QCOMPARE(services.defaults.object(flagKey(trigger)), QVariant(true));
            QCOMPARE(
                storedDate(services, StoredKeys::reviewLastPromptDate.key), services.time.now());
            return;
        }

        QVERIFY(services.ratingPrompt.requests.isEmpty());
        QVariantMap expected = before;
        if (trigger == Trigger::TenMoves)
            expected.insert(StoredKeys::reviewQuestionCount.key, QVariant::fromValue<qint64>(10));
        QCOMPARE(services.defaults.values(), expected);

        // Still armed: the next occasion with an active window goes through.
        services.time.setNow(services.time.now().addSecs(60));
        services.scenes.setSingle(Scene::ForegroundActive);
        fire(manager, trigger);
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QCOMPARE(services.defaults.object(flagKey(trigger)), QVariant(true));
        QCOMPARE(storedDate(services, StoredKeys::reviewLastPromptDate.key), services.time.now());
    }

    // The last prompt date blocks only when it falls on today's date in the device's zone, whether
    // earlier or later that day. A different date, even one later in time, or any value that is
    // not a date lets the introduction through.
    void lastPromptDate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("blocks");
        const QByteArray utcZone("UTC");
        const QDateTime noon = utc(2026, 6, 2, 12, 0);
        QTest::addRow("absent") << utcZone << noon << QVariant() << false;
        QTest::addRow("same instant") << utcZone << noon << QVariant(noon) << true;
        QTest::addRow("midnight that day")
            << utcZone << noon << QVariant(utc(2026, 6, 2, 0, 0)) << true;
        // A last prompt later the same day, as after the clock was set back, still blocks.
        QTest::addRow("later that day, clock set back")
            << utcZone << noon << QVariant(utc(2026, 6, 2, 23, 59, 59)) << true;
        QTest::addRow("last second of the day before")
            << utcZone << noon << QVariant(utc(2026, 6, 1, 23, 59, 59)) << false;
        QTest::addRow("the next day, clock set back")
            << utcZone << noon << QVariant(utc(2026, 6, 3, 0, 0)) << false;
        // A date a year ahead is a different date, so it does not block.
        QTest::addRow("a year later, clock set back")
            << utcZone << noon << QVariant(utc(2027, 6, 2, 12, 0)) << false;
        // A string that holds a date is not read as one.
        QTest::addRow("a string") << utcZone << noon << QVariant(u"2026-06-02T11:00:00Z"_s)
                                  << false;
        QTest::addRow("an integer")
            << utcZone << noon << QVariant::fromValue<qint64>(1780398000) << false;
        // 23:30 on 1 June in New York is already 2 June in UTC, the same UTC date as now.
        QTest::addRow("New York, 23:30 the date before")
            << QByteArray("America/New_York") << at("America/New_York", 2026, 6, 2, 10, 0)
            << QVariant(utc(2026, 6, 2, 3, 30)) << false;
        // 00:30 on 2 June in Berlin is still 1 June in UTC.
        QTest::addRow("Berlin, 00:30 that date")
            << QByteArray("Europe/Berlin") << at("Europe/Berlin", 2026, 6, 2, 20, 0)
            << QVariant(utc(2026, 6, 1, 22, 30)) << true;
    }

    // A blocking row means no request and an untouched store. Otherwise the request overwrites the
    // stored value with now, a whole second in every row.
    void lastPromptDate()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QVariant, stored);
        QFETCH(bool, blocks);
        ServiceDoubles services;
        services.time.setTimeZone(QTimeZone(zone));
        services.time.setNow(now);
        if (stored.isValid())
            services.defaults.insert(StoredKeys::reviewLastPromptDate.key, stored);
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);
        const QVariantMap before = services.defaults.values();

        manager.promptAfterOnboardingIfNeeded();
        if (blocks) {
            QVERIFY(services.ratingPrompt.requests.isEmpty());
            QCOMPARE(services.defaults.values(), before);
        } else {
            QCOMPARE(services.ratingPrompt.requests.size(), 1);
            QCOMPARE(storedDate(services, StoredKeys::reviewLastPromptDate.key), now);
            QCOMPARE(services.defaults.object(StoredKeys::reviewPromptedAfterOnboarding.key),
                QVariant(true));
        }
    }

    // Builds the six ordered pairs of different occasions.
    void oneRequestPerDay_data()
    {
        QTest::addColumn<Trigger>("first");
        QTest::addColumn<Trigger>("second");
        const Trigger all[] = { Trigger::Onboarding, Trigger::TenMoves, Trigger::SecondDay };
        for (Trigger first : all) {
            for (Trigger second : all) {
                if (first != second)
                    QTest::addRow("%s, then %s", name(first), name(second)) << first << second;
            }
        }
    }

    // With every occasion due, the first request blocks the second five hours later, without
    // writing its flag or moving the last prompt date. A day later the second goes through.
    void oneRequestPerDay()
    {
        QFETCH(Trigger, first);
        QFETCH(Trigger, second);
        ServiceDoubles services;
        prepareAll(services);
        ReviewRequestManager manager(
            services.defaults, services.time, services.scenes, services.ratingPrompt);

        fire(manager, first);
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        const QDateTime firstRequest = storedDate(services, StoredKeys::reviewLastPromptDate.key);
        services.time.setNow(services.time.now().addSecs(5 * 3600));
        fire(manager, second);
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QVERIFY(!services.defaults.object(flagKey(second)).isValid());
        QCOMPARE(storedDate(services, StoredKeys::reviewLastPromptDate.key), firstRequest);

        services.time.setNow(services.time.now().addDays(1));
        fire(manager, second);
        QCOMPARE(services.ratingPrompt.requests.size(), 2);
        QCOMPARE(services.defaults.object(flagKey(second)), QVariant(true));
    }

    // Calendar::wholeDays counts days in the given zone's calendar, truncated toward zero in both
    // directions. A day is reached at the same local clock time on the next date, whatever the
    // elapsed hours.
    void wholeDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("days");
        const QByteArray u("UTC");
        const QByteArray berlin("Europe/Berlin");
        const QByteArray newYork("America/New_York");
        const QDateTime noon = utc(2026, 6, 1, 12, 0);
        QTest::addRow("same instant") << u << noon << noon << qint64(0);
        QTest::addRow("a day less a second") << u << noon << noon.addSecs(86399) << qint64(0);
        QTest::addRow("a day") << u << noon << noon.addSecs(86400) << qint64(1);
        QTest::addRow("ten days and an hour")
            << u << noon << noon.addSecs(10 * 86400 + 3600) << qint64(10);
        QTest::addRow("a day back") << u << noon << noon.addSecs(-86400) << qint64(-1);
        // Truncation toward zero: a day less a second back is zero, not minus one.
        QTest::addRow("a day less a second back") << u << noon << noon.addSecs(-86399) << qint64(0);
        QTest::addRow("three days and an hour back")
            << u << noon << noon.addSecs(-3 * 86400 - 3600) << qint64(-3);

        const QDateTime march28 = at(berlin, 2026, 3, 28, 12, 0);
        QTest::addRow("Berlin 23-hour day")
            << berlin << march28 << at(berlin, 2026, 3, 29, 12, 0) << qint64(1);
        QTest::addRow("Berlin 23-hour day, a second short")
            << berlin << march28 << at(berlin, 2026, 3, 29, 11, 59, 59) << qint64(0);
        QTest::addRow("Berlin 23-hour day back")
            << berlin << at(berlin, 2026, 3, 29, 12, 0) << march28 << qint64(-1);
        // One second less than a full day back across the short day is still zero.
        QTest::addRow("Berlin 23-hour day back, a second short")
            << berlin << at(berlin, 2026, 3, 29, 12, 0) << march28.addSecs(1) << qint64(0);
        const QDateTime october24 = at(berlin, 2026, 10, 24, 12, 0);
        QTest::addRow("Berlin 25-hour day")
            << berlin << october24 << at(berlin, 2026, 10, 25, 12, 0) << qint64(1);
        QTest::addRow("Berlin 25-hour day, 24 hours on")
            << berlin << october24 << at(berlin, 2026, 10, 25, 11, 0) << qint64(0);
        QTest::addRow("Berlin 25-hour day, a second short")
            << berlin << october24 << at(berlin, 2026, 10, 25, 11, 59, 59) << qint64(0);
        QTest::addRow("Berlin 25-hour day back")
            << berlin << at(berlin, 2026, 10, 25, 12, 0) << october24 << qint64(-1);
        // Going back 24 hours across the long day stays within one day.
        QTest::addRow("Berlin 25-hour day back, 24 hours")
            << berlin << at(berlin, 2026, 10, 25, 12, 0) << october24.addSecs(3600) << qint64(0);
        // Four months into summer time are an hour short of 122 days of 24 hours.
        QTest::addRow("Berlin March to July") << berlin << at(berlin, 2026, 3, 1, 12, 0)
                                              << at(berlin, 2026, 7, 1, 12, 0) << qint64(122);
        // Between 1 March and 1 July there are 31 + 30 + 31 + 30 = 122 dates, so a second short of
        // the clock time gives 121.
        QTest::addRow("Berlin March to July, a second short")
            << berlin << at(berlin, 2026, 3, 1, 12, 0) << at(berlin, 2026, 7, 1, 11, 59, 59)
            << qint64(121);
        // A whole year containing summer time: the hour lost in March returns in October, and 2026
        // has 365 days.
        QTest::addRow("Berlin a whole year") << berlin << at(berlin, 2026, 1, 10, 8, 0)
                                             << at(berlin, 2027, 1, 10, 8, 0) << qint64(365);
        // The same instants in UTC: the zone, not the instants' own form, decides.
        QTest::addRow("Berlin 23-hour day given in UTC")
            << berlin << utc(2026, 3, 28, 11, 0) << utc(2026, 3, 29, 10, 0) << qint64(1);
        // Judged in UTC, those 23 hours fall short of a day.
        QTest::addRow("the same 23 hours judged in UTC")
            << u << march28 << at(berlin, 2026, 3, 29, 12, 0) << qint64(0);

        const QDateTime march7 = at(newYork, 2026, 3, 7, 12, 0);
        QTest::addRow("New York 23-hour day")
            << newYork << march7 << at(newYork, 2026, 3, 8, 12, 0) << qint64(1);
        QTest::addRow("New York 23-hour day, a second short")
            << newYork << march7 << at(newYork, 2026, 3, 8, 11, 59, 59) << qint64(0);
        const QDateTime october31 = at(newYork, 2026, 10, 31, 12, 0);
        // New York's clocks go back on 1 November 2026, making that day 25 hours long.
        QTest::addRow("New York 25-hour day")
            << newYork << october31 << at(newYork, 2026, 11, 1, 12, 0) << qint64(1);
        QTest::addRow("New York 25-hour day, 24 hours on")
            << newYork << october31 << at(newYork, 2026, 11, 1, 11, 0) << qint64(0);
    }

    void wholeDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, days);
        const QTimeZone timeZone(zone);
        // A zone unknown to the time zone data fails here, before it can skew the count.
        QVERIFY(timeZone.isValid());
        QCOMPARE(Calendar::wholeDays(from, to, timeZone), days);
    }
};

QTEST_GUILESS_MAIN(TestReviewRequestManager)
#include "tst_reviewrequestmanager.moc"
