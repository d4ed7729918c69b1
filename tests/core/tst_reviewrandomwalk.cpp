// The rating requests over many simulated installs: the clock jumps about (minutes to days, back
// in time, across summer-time changes, into other time zones), windows come and go, and the app
// calls the three occasions at random. Each call is checked against a plain model of the rules
// and against the promises that matter to the user. Seeded: TOVARIN_MODEL_SEED repeats a run.
#include "ReviewRequestManager.h"
#include "ReviewTriggers.h"
#include "SeededRandom.h"
#include "ServiceDoubles.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace ReviewTriggers;
using Occasion = Trigger;

// The store keeps whole seconds in UTC.
QDateTime stored(const QDateTime &instant)
{
    const qint64 ms = instant.toMSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000), Qt::UTC);
}

// This is the calendar date of the instant as the given zone draws it. The same-day rule in call()
// compares two of these under the zone in force now, not the zone in force at an earlier request.
QDate localDate(const QDateTime &instant, const QTimeZone &zone)
{
    return instant.toTimeZone(zone).date();
}

// Formats an instant for the event history as local time with milliseconds, followed by the zone
// id, so a failure report shows both the wall-clock time and the zone.
QString show(const QDateTime &instant, const QTimeZone &zone)
{
    return instant.toTimeZone(zone).toString(Qt::ISODateWithMs) + u' '
        + QString::fromUtf8(zone.id());
}

// The rules, kept apart from the store.
struct Model
{
    // The install instant in the store's form (whole UTC seconds). It is set once per install and
    // compared with the stored install date after every call.
    QDateTime install;
    // Counts the TenMoves calls since this install. The model expects the count in the store only
    // once it is positive.
    qint64 count = 0;
    // Holds one flag per occasion, reached through flag(). A flag is set only after the model
    // expected a request and one was made.
    bool prompted[3] = { false, false, false };
    // The stored form of the latest request's instant. It stays empty until the first request, so
    // before then the same-day rule holds nothing back.
    std::optional<QDateTime> lastPrompt;

    // Returns a reference so call() can both read and set an occasion's flag. int(occasion) must
    // lie in 0..2 to index the three flags.
    bool &flag(Occasion occasion) { return prompted[int(occasion)]; }
};

// Drives one seeded sequence of installs and steps against fake services. It keeps the model in
// step with the manager and counts how often the interesting cases came up. install() must run
// before any step(), because step() uses the services and the manager that install() creates.
class Walk
{
public:
    // The seed alone fixes every choice, so one seed replays one walk, given the same time zone
    // data.
    explicit Walk(quint64 seed)
        : m_choices(seed)
    {
        // Five zones with different offsets: two with northern summer time, one with southern
        // summer time, and two without any change of offset.
        for (const char *id :
            { "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Pacific/Auckland", "UTC" })
            m_zones.push_back(QTimeZone(id));
        // Three windows, distinct objects whose addresses let a request be matched to the scene it
        // went to. They outlive every install.
        for (auto &window : m_windows)
            window = std::make_unique<QObject>();
    }

    // A zone id that the system's time zone data does not know gives an invalid QTimeZone, and the
    // test stops on this before walking.
    [[nodiscard]] bool zonesValid() const
    {
        return std::all_of(
            m_zones.cbegin(), m_zones.cend(), [](const QTimeZone &z) { return z.isValid(); });
    }

    // A fresh install: an empty store, a random moment and zone, the app's first start.
    QString install()
    {
        // The manager goes first: it holds on to the services, which emplace replaces.
        m_manager.reset();
        // emplace destroys the previous doubles and builds new ones, which the walk treats as an
        // empty store with no writes counted.
        m_services.emplace();
        ++m_installs;
        m_services->time.setTimeZone(m_zones.at(m_choices.pick(m_zones.size())));
        // Anywhere from 2024 to 2030, to the millisecond; now and then on the day before the
        // clocks change, so the next day is 23 or 25 hours long.
        const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        // Picks a millisecond within seven 365-day spans after the start of 2024 UTC. The
        // millisecond part lets the test see the store's rounding to whole seconds.
        QDateTime first = QDateTime::fromMSecsSinceEpoch(
            start + m_choices.between(0, qint64(7) * 365 * 86400 * 1000), Qt::UTC);
        // The zone's next offset change after that moment. For a zone without changes, such as
        // UTC, it is invalid and the moment stays as chosen.
        const QTimeZone::OffsetData change = zone().nextTransition(first);
        // One time in three, the install moves into the 24 hours before that change, so the local
        // day that follows is 23 or 25 hours long.
        if (change.atUtc.isValid() && m_choices.pick(3) == 0)
            first = change.atUtc.addMSecs(-m_choices.between(0, qint64(86400) * 1000));
        m_services->time.setNow(first);
        // The model starts over, but m_requestsBy keeps counting across installs.
        m_model = Model();
        m_model.install = stored(now());
        // Holds only this install's request instants, so the once-a-day check never compares
        // across installs.
        m_requests.clear();
        // Each install may ask once for each occasion.
        m_requestsAtInstall = m_requestsBy;
        setScenes();
        note(u"install at %1"_s.arg(show(now(), zone())));

        // Constructing the manager stands for the app's first start. The only change it may make
        // to the store is the install date, in the store's whole-second form.
        m_manager = m_services->makeReviewRequestManager();
        QVariantMap expected;
        expected.insert(StoredKeys::reviewInstallDate.key, m_model.install);
        if (values() != expected)
            return u"the first start left %1 in the store"_s.arg(describe(values()));
        return {};
    }

    // Chooses one action from a roll of 0 to 99: 30 move the clock, 6 change zone, 10 change
    // scenes, 2 restart, 5 jump near the end of the first day and call SecondDay, 10 call
    // SecondDay, 30 call TenMoves, and 7 call Onboarding. Only restarts and occasion calls can
    // report a problem.
    QString step()
    {
        const quint64 roll = m_choices.pick(100);
        if (roll < 30) {
            moveClock();
            return {};
        }
        if (roll < 36) {
            const QTimeZone &next = m_zones.at(m_choices.pick(m_zones.size()));
            m_services->time.setTimeZone(next);
            note(u"zone now %1"_s.arg(show(now(), zone())));
            return {};
        }
        if (roll < 46) {
            setScenes();
            return {};
        }
        if (roll < 48)
            return restart();
        if (roll < 53) {
            // The app opened about a day after the install: just before or after the second day
            // begins, which a change of the clocks moves by an hour.
            const qint64 minute = 60 * 1000;
            // Adds one calendar day in the current zone to the install's local time, then up to 90
            // minutes either way. An install at 23:00 local lands between 21:30 and 00:30 a day
            // later, so calls fall on both sides of the moment SecondDay becomes due.
            m_services->time.setNow(m_model.install.toTimeZone(zone()).addDays(1).addMSecs(
                m_choices.between(-90 * minute, 90 * minute)));
            note(u"clock to %1"_s.arg(show(now(), zone())));
            return call(Occasion::SecondDay);
        }
        if (roll < 63)
            return call(Occasion::SecondDay);
        if (roll < 93)
            return call(Occasion::TenMoves);
        return call(Occasion::Onboarding);
    }

    [[nodiscard]] const QStringList &history() const { return m_history; }
    [[nodiscard]] int installs() const { return m_installs; }
    [[nodiscard]] const std::array<int, 3> &requestsBy() const { return m_requestsBy; }
    [[nodiscard]] int heldBackBySameDay() const { return m_heldBackBySameDay; }
    [[nodiscard]] int heldBackByScene() const { return m_heldBackByScene; }
    [[nodiscard]] int summerTimeDecided() const { return m_summerTimeDecided; }

private:
    // Valid only once install() has engaged m_services.
    [[nodiscard]] QDateTime now() const { return m_services->time.now(); }
    [[nodiscard]] QTimeZone zone() const { return m_services->time.timeZone(); }
    [[nodiscard]] const QVariantMap &values() const { return m_services->defaults.values(); }

    // Lists key=value pairs in the map's key order for failure messages. A value that QVariant
    // cannot turn into text shows as empty.
    static QString describe(const QVariantMap &map)
    {
        QStringList parts;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << u"%1=%2"_s.arg(it.key(), it.value().toString());
        return parts.join(u", "_s);
    }

    // Keeps only the 20 latest events, which the test prints when a step fails.
    void note(const QString &entry)
    {
        m_history.append(entry);
        if (m_history.size() > 20)
            m_history.removeFirst();
    }

    // Chooses evenly among seven kinds of jump. Several aim at the edges of the rules: local
    // midnight for the same-day rule, an offset change or exactly one local day for the SecondDay
    // rule, and a step back in time.
    void moveClock()
    {
        const QDateTime from = now();
        QDateTime to;
        const qint64 minute = 60 * 1000;
        switch (m_choices.pick(7)) {
        case 0: // minutes to hours on
            to = from.addMSecs(m_choices.between(minute, 180 * minute));
            break;
        case 1: // most of a day or more
            to = from.addMSecs(m_choices.between(18 * 60 * minute, 30 * 60 * minute));
            break;
        case 2: // days on
            to = from.addMSecs(m_choices.between(1440 * minute, 5 * 1440 * minute));
            break;
        case 3: // set back, up to two days
            // This jump can land before the install.
            to = from.addMSecs(-m_choices.between(minute, 2 * 1440 * minute));
            break;
        case 4: { // close to the next local midnight, on either side
            const QDateTime local = from.toTimeZone(zone());
            // Builds the start of the next local date in the zone. A jump of up to two minutes
            // either way puts calls just before and just after the date changes.
            const QDateTime midnight(local.date().addDays(1), QTime(0, 0), zone());
            to = midnight.addMSecs(m_choices.between(-2 * minute, 2 * minute));
            break;
        }
        case 5: { // around the next change of the zone's offset
            const QTimeZone::OffsetData change = zone().nextTransition(from);
            // Lands within three hours of the next offset change. A zone without one moves on by 1
            // to 60 minutes instead.
            to = change.atUtc.isValid()
                ? change.atUtc.addMSecs(m_choices.between(-180 * minute, 180 * minute))
                : from.addMSecs(m_choices.between(minute, 60 * minute));
            break;
        }
        default: // exactly a day of local clock time on, give or take a second
            // addDays on the local form keeps the wall-clock time, so across an offset change this
            // moves 23 or 25 elapsed hours.
            to = from.toTimeZone(zone()).addDays(1).addMSecs(m_choices.between(-1000, 1000));
            break;
        }
        // The time double is given UTC. The device zone is kept separately and decides every local
        // date.
        m_services->time.setNow(to.toUTC());
        note(u"clock to %1"_s.arg(show(now(), zone())));
    }

    // Chooses evenly among nine scene lists. Cases 0 to 2 give one active window scene. Cases 3 to
    // 6 leave no foreground-active window scene. Cases 7 and 8 put an active window behind other
    // scenes, so a request must go to the first one that qualifies: window 2 in case 7, window 0
    // in case 8.
    void setScenes()
    {
        const auto make = [this](Scene::ActivationState state, bool isWindow, int window) {
            Scene s;
            s.activationState = state;
            s.isWindowScene = isWindow;
            s.window = m_windows.at(size_t(window)).get();
            return s;
        };
        QList<Scene> scenes;
        switch (m_choices.pick(9)) {
        case 0:
        case 1:
        case 2:
            scenes = { make(Scene::ForegroundActive, true, 0) };
            break;
        case 3:
            scenes = { make(Scene::ForegroundInactive, true, 0) };
            break;
        case 4:
            scenes = { make(Scene::Background, true, 0), make(Scene::Unattached, true, 1) };
            break;
        case 5:
            break;
        case 6:
            scenes = { make(Scene::ForegroundActive, false, 0) };
            break;
        case 7:
            scenes = { make(Scene::ForegroundInactive, true, 0),
                make(Scene::ForegroundActive, false, 1), make(Scene::ForegroundActive, true, 2) };
            break;
        default:
            scenes = { make(Scene::Background, true, 1), make(Scene::ForegroundActive, true, 0),
                make(Scene::ForegroundActive, true, 2) };
            break;
        }
        m_services->scenes.scenes = scenes;
        QStringList states;
        for (const Scene &s : scenes)
            states << u"%1%2"_s.arg(int(s.activationState)).arg(s.isWindowScene ? "" : "n");
        note(u"scenes [%1]"_s.arg(states.join(u' ')));
    }

    // The app starts again on the same store: nothing is written.
    QString restart()
    {
        // Builds a second manager on the same doubles. The old manager is destroyed only after the
        // assignment, and neither construction nor destruction may write.
        note(u"restart"_s);
        const QVariantMap before = values();
        const int writes = m_services->defaults.writeCount();
        m_manager = m_services->makeReviewRequestManager();
        if (values() != before || m_services->defaults.writeCount() != writes)
            return u"a restart wrote to the store"_s;
        return {};
    }

    // The window a request belongs in: the first foreground-active window scene.
    [[nodiscard]] std::optional<Scene> activeWindow() const
    {
        // The first match wins, which is the scene a request is expected to go to.
        for (const Scene &s : m_services->scenes.scenes) {
            if (s.isWindowScene && s.activationState == Scene::ForegroundActive)
                return s;
        }
        return std::nullopt;
    }

    // Fires one occasion and checks it in two passes. The first pass checks promises that hold
    // whatever the model says: at most one request, flags only turn on, each occasion asked once
    // per install, the right window, no two requests on one date, and no stray writes. The second
    // checks the model's exact prediction and the full store. The model changes only after both
    // pass.
    QString call(Occasion occasion)
    {
        note(u"%1 at %2"_s.arg(QLatin1StringView(name(occasion)), show(now(), zone())));
        const QVariantMap before = values();
        const int writesBefore = m_services->defaults.writeCount();
        const qsizetype requestsBefore = m_services->ratingPrompt.requests.size();

        // What the rules say should happen.
        if (occasion == Occasion::TenMoves)
            ++m_model.count;
        bool due = false;
        switch (occasion) {
        case Occasion::SecondDay:
            // A whole day: the same local clock time on the next calendar day, or later.
            due = !m_model.flag(occasion) && m_model.install.toTimeZone(zone()).addDays(1) <= now();
            // Counted to show the walk meets 23- and 25-hour days.
            if (!m_model.flag(occasion) && due != (m_model.install.addSecs(86400) <= now()))
                ++m_summerTimeDecided;
            break;
        case Occasion::TenMoves:
            due = !m_model.flag(occasion) && m_model.count >= 10;
            break;
        case Occasion::Onboarding:
            due = !m_model.flag(occasion);
            break;
        }
        // The dates are drawn by the zone in force now, even if the last request was made under
        // another zone.
        const bool sameDay = m_model.lastPrompt
            && localDate(*m_model.lastPrompt, zone()) == localDate(now(), zone());
        const std::optional<Scene> window = activeWindow();
        // A request needs all three conditions. When a due call is held back, only one reason is
        // counted, and the same day takes precedence.
        const bool expectRequest = due && !sameDay && window;
        if (due && sameDay)
            ++m_heldBackBySameDay;
        else if (due && !window)
            ++m_heldBackByScene;

        fire(*m_manager, occasion);

        const QList<Scene> &requests = m_services->ratingPrompt.requests;
        const qsizetype made = requests.size() - requestsBefore;
        const QVariantMap &after = values();

        // The promises, each on its own.
        if (made < 0 || made > 1)
            return u"%1 requests from one call"_s.arg(made);
        QList<Occasion> turnedOn;
        for (Occasion o : { Occasion::SecondDay, Occasion::TenMoves, Occasion::Onboarding }) {
            // An absent key reads as an invalid QVariant, which never equals true.
            const QVariant was = before.value(flagKey(o));
            const QVariant is = after.value(flagKey(o));
            if (is == QVariant(true) && was != QVariant(true))
                turnedOn << o;
            // Once a flag is in the store it must keep its value; only a missing flag may appear.
            if (was.isValid() && is != was)
                return u"the %1 flag went from %2 to %3"_s.arg(
                    QLatin1StringView(name(o)), was.toString(), is.toString());
        }
        if (made == 1) {
            if (turnedOn.size() != 1)
                return u"a request that turned on %1 flags"_s.arg(turnedOn.size());
            const int which = int(turnedOn.first());
            // m_requestsBy counts over the whole walk, so the limit is one more than its value
            // when this install began.
            if (++m_requestsBy[size_t(which)] > 1 + m_requestsAtInstall[size_t(which)])
                return u"a second request for the %1"_s.arg(
                    QLatin1StringView(name(turnedOn.first())));
            if (!window)
                return u"a request with no foreground-active window"_s;
            if (requests.last().window != window->window)
                return u"the request went to another scene than the first active window"_s;
            // Never twice on one calendar day, as the zone in force now draws the days.
            if (!m_requests.isEmpty()
                && localDate(m_requests.last(), zone()) == localDate(now(), zone()))
                return u"a second request on %1 (the one before at %2)"_s.arg(
                    localDate(now(), zone()).toString(Qt::ISODate),
                    show(m_requests.last(), zone()));
            // Keeps the full instant; only its local date is compared later.
            m_requests << now();
        } else {
            if (!turnedOn.isEmpty())
                return u"the %1 flag turned on without a request"_s.arg(
                    QLatin1StringView(name(turnedOn.first())));
            // Without a request, the only change allowed is the TenMoves count, written as a
            // 64-bit integer.
            QVariantMap expected = before;
            if (occasion == Occasion::TenMoves)
                expected.insert(StoredKeys::reviewQuestionCount.key,
                    QVariant::fromValue<qint64>(m_model.count));
            if (after != expected)
                return u"no request, yet the store went from {%1} to {%2}"_s.arg(
                    describe(before), describe(after));
            const int writes = m_services->defaults.writeCount() - writesBefore;
            // TenMoves writes exactly once; the other occasions write nothing.
            if (writes != (occasion == Occasion::TenMoves ? 1 : 0))
                return u"no request, yet %1 writes to the store"_s.arg(writes);
        }

        // The model's exact prediction.
        if ((made == 1) != expectRequest)
            return u"%1 request, the model expects %2 (due %3, same day %4, active window %5)"_s
                .arg(made == 1 ? "a" : "no")
                .arg(expectRequest ? "one" : "none")
                .arg(due)
                .arg(sameDay)
                .arg(window.has_value());
        if (expectRequest) {
            m_model.flag(occasion) = true;
            // Kept in stored form, because the full store comparison below expects the manager to
            // have stored this value.
            m_model.lastPrompt = stored(now());
        }
        // Rebuilds the whole expected store from the model: the install date always, the count
        // after any TenMoves call, the flags set so far, and the last prompt date once there is
        // one. Any extra key fails.
        QVariantMap expected;
        expected.insert(StoredKeys::reviewInstallDate.key, m_model.install);
        if (m_model.count > 0)
            expected.insert(
                StoredKeys::reviewQuestionCount.key, QVariant::fromValue<qint64>(m_model.count));
        for (Occasion o : { Occasion::SecondDay, Occasion::TenMoves, Occasion::Onboarding }) {
            if (m_model.flag(o))
                expected.insert(flagKey(o), true);
        }
        if (m_model.lastPrompt)
            expected.insert(StoredKeys::reviewLastPromptDate.key, *m_model.lastPrompt);
        if (after != expected)
            return u"the store holds {%1}, the model {%2}"_s.arg(
                describe(after), describe(expected));
        return {};
    }

    // Every random choice is drawn from here in call order, so adding or reordering a draw changes
    // every later choice for a given seed.
    SeededRandom m_choices;
    std::vector<QTimeZone> m_zones;
    std::array<std::unique_ptr<QObject>, 3> m_windows;
    // Optional so each install can replace the doubles; the manager must be reset before that.
    std::optional<ServiceDoubles> m_services;
    std::unique_ptr<ReviewRequestManager> m_manager;
    Model m_model;
    // The instants of this install's requests, cleared by install().
    QList<QDateTime> m_requests;
    QStringList m_history;
    int m_installs = 0;
    // Requests per occasion over the whole walk, indexed by int(Occasion).
    std::array<int, 3> m_requestsBy {};
    // The value of m_requestsBy when the current install began.
    std::array<int, 3> m_requestsAtInstall {};
    // Due calls held back because a request was already made on the same local date.
    int m_heldBackBySameDay = 0;
    // Due calls held back for lack of a foreground-active window scene, counted only when the date
    // did not already hold them back.
    int m_heldBackByScene = 0;
    // SecondDay checks where the calendar rule and a plain 86400 seconds disagreed.
    int m_summerTimeDecided = 0;
};

} // namespace

class TestReviewRandomWalk : public QObject
{
    Q_OBJECT

private slots:
    // Runs 400 installs of up to 120 steps each. The first problem ends that install and fails the
    // test, printing the seed and the last 20 events so the run can be repeated.
    void randomWalk()
    {
        constexpr int installs = 400;
        constexpr int stepsPerInstall = 120;
        const quint64 seed = walkSeed("review");

        Walk walk(seed);
        QVERIFY(walk.zonesValid());
        for (int i = 0; i < installs; ++i) {
            QString problem = walk.install();
            // The loop stops at the first step that reports a problem.
            for (int s = 0; problem.isEmpty() && s < stepsPerInstall; ++s) {
                problem = walk.step();
                if (!problem.isEmpty())
                    problem = u"install %1, step %2: %3"_s.arg(i).arg(s).arg(problem);
            }
            if (!problem.isEmpty()) {
                QFAIL(qPrintable(u"seed %1, %2\nlast events:\n  %3"_s.arg(seed).arg(
                    problem, walk.history().join(u"\n  "_s))));
            }
        }
        const auto &by = walk.requestsBy();
        qInfo("%d installs; requests: %d introduction, %d moves, %d second day; held back: %d "
              "same day, %d no active window; %d second-day tests decided by a 23- or 25-hour day",
            walk.installs(), by[size_t(Occasion::Onboarding)], by[size_t(Occasion::TenMoves)],
            by[size_t(Occasion::SecondDay)], walk.heldBackBySameDay(), walk.heldBackByScene(),
            walk.summerTimeDecided());
        // The walk reached the cases worth checking.
        for (int n : by)
            QVERIFY(n > installs / 4);
        // These thresholds check that the walk covered the cases, not how the manager behaved.
        // Each occasion must have been requested in more than 100 installs, with over 50
        // hold-backs of each kind and over 10 SecondDay checks decided by a short or long day. A
        // seed that falls short fails here.
        QVERIFY(walk.heldBackBySameDay() > 50);
        QVERIFY(walk.heldBackByScene() > 50);
        QVERIFY(walk.summerTimeDecided() > 10);
    }
};

// No GUI application is needed, because the windows are plain QObjects.
QTEST_GUILESS_MAIN(TestReviewRandomWalk)
#include "tst_reviewrandomwalk.moc"
