/*
 * Drives a QuestionViewModel opened by TovarinApp on a real theme, with storage, time, haptics and
 * randomness all supplied by test doubles, and checks what each button press does. Deck routes
 * every model signal and every haptic impact into one shared log. Each entry records the pose,
 * index and report count visible at that moment, so a test can compare the exact order of the
 * phases. Time moves only through advance, so a move stays pending until a test steps the clock
 * past its delay. stepTo and settle reset the log and the report baseline, and cleanup runs after
 * every test and fails it if a card is left tilted or a timer is left queued.
 */
#include "QuestionViewModel.h"
#include "ReviewRequestManager.h"
#include "SeededRandom.h"
#include "ServiceDoubles.h"
#include "StatementText.h"
#include "StoredKeys.h"
#include "Theme.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// These are indices into Theme::allThemes(). The action rows treat 24 as the last index, which
// holds only for this theme's 25 statements.
constexpr int dateNight = 1; // 25 statements
constexpr int shortTheme = 4; // 22 statements

// Each value stands for one on-screen button, and Deck::press maps it to its model call.
// Q_DECLARE_METATYPE below lets it sit in test data columns.
enum class Press { Close, Shuffle, Previous, Next };

// Lists the theme's statements in catalogue order, which is the order an unshuffled deck is
// expected to show.
QStringList catalogue(const Theme &theme)
{
    QStringList list;
    for (int i = 0; i < theme.questionCount(); ++i)
        list << theme.question(i);
    return list;
}

// Writes each impact into the shared log, so its place among the signals can be checked.
class LoggedImpacts final : public ImpactSink
{
public:
    explicit LoggedImpacts(QStringList &log)
        : m_log(log)
    { }
    void impactOccurred(ImpactStyle::Value style) override
    {
        // Logs the enum key name, giving entries such as impact Light or impact Soft, which the
        // expected logs match literally. withoutImpacts filters on the same prefix.
        m_log << u"impact %1"_s.arg(
            QString::fromLatin1(QMetaEnum::fromType<ImpactStyle::Value>().valueToKey(style)));
    }

private:
    // Held by reference, so the log must outlive this sink; Deck declares log before impacts for
    // that reason.
    QStringList &m_log;
};

// One deck on a real theme with every service doubled, its draws from the script. Each signal and
// impact goes into one log, with what an observer sees at that moment, so the order of the phases
// shows.
struct Deck
{
    // app receives services.time twice, so a single clock backs both of those slots and one
    // advance moves everything that was scheduled.
    explicit Deck(int themeIndex)
        : theme(Theme::allThemes().at(themeIndex))
        , app({ services.defaults, impacts, services.time, services.time, services.scenes,
              services.ratingPrompt, random })
    {
        QuestionViewModel *m = model.get();
        // Each lambda reads the state at the moment the signal is emitted, so an entry shows
        // whether the index or the count changed before or after that signal. The model is the
        // context object, so these connections end when it is destroyed.
        QObject::connect(m, &QuestionViewModel::poseChanged, m, [this] {
            log << u"pose %1 | index %2 | reported %3"_s.arg(pose())
                       .arg(model->currentQuestionIndex())
                       .arg(reported());
        });
        QObject::connect(m, &QuestionViewModel::deckChanged, m, [this] {
            log << u"deck %1 | pose %2 | reported %3"_s.arg(model->currentQuestionIndex())
                       .arg(pose())
                       .arg(reported());
        });
        QObject::connect(m, &QuestionViewModel::dismiss, m, [this] {
            log << u"dismiss | index %1 | reported %2"_s.arg(model->currentQuestionIndex())
                       .arg(reported());
        });
    }
    // Drops the model before any member is destroyed, so anything it does while going away still
    // finds the log, the services and the app alive.
    ~Deck() { model.reset(); }
    Deck(const Deck &) = delete;
    Deck &operator=(const Deck &) = delete;

    void press(Press button)
    {
        switch (button) {
        case Press::Close:
            model->closeDeck();
            break;
        case Press::Shuffle:
            model->toggleShuffle();
            break;
        case Press::Previous:
            model->previousQuestion();
            break;
        case Press::Next:
            model->nextQuestion();
            break;
        }
    }
    void advance(std::chrono::milliseconds by) { services.time.advance(by); }

    // Walks forward to the index, then starts the log and the report count afresh.
    void stepTo(qint64 index)
    {
        // Waits the full stepDelay after each press so one move lands before the next press. A
        // target at or below the current index steps nothing but still settles.
        while (model->currentQuestionIndex() < index) {
            model->nextQuestion();
            advance(QuestionViewModel::stepDelay);
        }
        settle();
    }
    void settle()
    {
        log.clear();
        // The stored review count can already be above zero from earlier steps, so reported()
        // measures only what happens after this point.
        base = stored();
    }

    [[nodiscard]] qint64 stored() const
    {
        return services.defaults.value(StoredKeys::reviewQuestionCount);
    }
    // For example, if the stored count is 3 when settle runs, one more counted step makes it 4 and
    // reported returns 1.
    [[nodiscard]] qint64 reported() const { return stored() - base; }
    [[nodiscard]] QString pose() const
    {
        // QString::arg on a double gives the shortest form by default, so a Next tilt reads 5/0.95
        // and the resting pose reads 0/1, exactly as the expected logs spell them.
        return u"%1/%2"_s.arg(model->rotationAngle()).arg(model->scaleEffect());
    }
    [[nodiscard]] bool atRest() const
    {
        // Uses exact comparison, so the model must set the literal 0 and 1 back when it rests, not
        // values that only come close.
        return model->rotationAngle() == 0.0 && model->scaleEffect() == 1.0;
    }
    // Counts timers queued on the doubled clock; zero means no landing is still on its way.
    [[nodiscard]] qsizetype pending() const { return services.time.pending(); }
    [[nodiscard]] qsizetype count(QStringView prefix) const
    {
        return std::count_if(log.cbegin(), log.cend(),
            [prefix](const QString &entry) { return entry.startsWith(prefix); });
    }

    // Members are initialised in declaration order. services, log, impacts and random must exist
    // before app takes them, and app and theme must exist before model is opened from them.
    ServiceDoubles services;
    QStringList log;
    LoggedImpacts impacts { log };
    ScriptedRandom random;
    const Theme theme;
    TovarinApp app;
    // Opened with a null parent, so this unique_ptr alone owns the model. Tests reset it to act
    // out a screen that has been deleted.
    std::unique_ptr<QuestionViewModel> model { app.openDeck(theme, nullptr) };
    // Report count taken at the last settle. It stays 0 in tests that never call settle, so
    // reported then equals the stored count.
    qint64 base = 0;
};

} // namespace

Q_DECLARE_METATYPE(Press)

class TestQuestionViewModel : public QObject
{
    Q_OBJECT

    std::optional<Deck> m_deck;

    // emplace destroys any earlier Deck before building the new one in place, and cleanup resets
    // it after every test.
    Deck &open(int themeIndex = dateNight)
    {
        m_deck.emplace(themeIndex);
        return *m_deck;
    }

private slots:
    // The scheduler the screens report to exists before any test, on the default store, so no
    // test's store gets an install date from being the first to report.

    // Whatever a test leaves behind: a card still tilted with nothing on its way to right it is
    // stuck, and so is one left tilted after everything has landed.
    void cleanup()
    {
        // A test that never opened a deck leaves nothing to check.
        if (!m_deck)
            return;
        Deck &deck = *m_deck;
        const bool alive = deck.model != nullptr;
        // Taken before the clock moves: a tilted card is accepted only while a timer is queued to
        // right it. A deleted model passes every pose check.
        const bool idleAtRest = !alive || deck.pending() > 0 || deck.atRest();
        // One second is longer than the 100 and 200 ms landings the action rows expect, so every
        // queued landing should have fired.
        deck.advance(1s);
        const bool drained = deck.pending() == 0;
        const bool finallyAtRest = !alive || deck.atRest();
        // The deck is destroyed before the checks because a failing QVERIFY returns at once; this
        // way no deck is left behind even when a check fails.
        m_deck.reset();
        QVERIFY(idleAtRest);
        QVERIFY(drained);
        QVERIFY(finallyAtRest);
    }

    void freshDeck_data()
    {
        QTest::addColumn<int>("themeIndex");
        QTest::addColumn<int>("total");
        QTest::addRow("Date Night") << dateNight << 25;
        QTest::addRow("a 22-statement theme") << shortTheme << 22;
    }

    void freshDeck()
    {
        QFETCH(int, themeIndex);
        QFETCH(int, total);
        Deck &deck = open(themeIndex);
        QuestionViewModel &model = *deck.model;
        QCOMPARE(model.total(), total);
        QCOMPARE(model.currentQuestionIndex(), 0);
        QCOMPARE(model.position(), 1);
        QCOMPARE(model.activeQuestions(), catalogue(deck.theme));
        QVERIFY(!model.isShuffled());
        QVERIFY(model.shuffledQuestions().isEmpty());
        QVERIFY(!model.isPreviousAvailable());
        QVERIFY(!model.isLastQuestion());
        QCOMPARE(model.rotationAngle(), 0.0);
        QCOMPARE(model.scaleEffect(), 1.0);
        QCOMPARE(model.currentQuestion(), deck.theme.question(0));
        QCOMPARE(model.cardText(), statementBody(deck.theme.question(0)));
        // The card must show statementBody of the question, not the raw question text, and this
        // line proves the two differ.
        QVERIFY(model.cardText() != model.currentQuestion());
        // Opening a deck on its own queues no timer, emits no signal and writes nothing to the
        // store.
        QCOMPARE(deck.pending(), 0);
        QVERIFY(deck.log.isEmpty());
        QCOMPARE(deck.services.defaults.writeCount(), 0);
    }

    void actions_data()
    {
        // start is the index reached by stepTo. delay is the number of milliseconds until landing,
        // or 0 when the press acts at once. end is the final index, and reported is the count
        // added after start.
        QTest::addColumn<qint64>("start");
        QTest::addColumn<Press>("button");
        QTest::addColumn<QStringList>("atPress");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QStringList>("atLanding");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("reported");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("haptics");

        // Row has no haptics field because each row is added twice below. In the first row, Next
        // at index 0 logs the Light impact and a 5/0.95 tilt while still at index 0. After 100 ms
        // the deck reaches 1 while still tilted, and then the pose returns to 0/1. Only after that
        // does the stored count rise, so every log entry shows reported 0 but the final count is
        // 1.
        struct Row
        {
            const char *name;
            qint64 start;
            Press button;
            QStringList atPress;
            int delay;
            QStringList atLanding;
            qint64 end;
            qint64 reported;
            bool dismissed;
        };
        // The step is counted only after the card is back at rest, and the card only returns
        // once the deck has moved.
        const QList<Row> rows {
            { "next: a step forward, counted", 0, Press::Next,
                { u"impact Light"_s, u"pose 5/0.95 | index 0 | reported 0"_s }, 100,
                { u"deck 1 | pose 5/0.95 | reported 0"_s, u"pose 0/1 | index 1 | reported 0"_s }, 1,
                1, false },
            { "next onto the last", 23, Press::Next,
                { u"impact Light"_s, u"pose 5/0.95 | index 23 | reported 0"_s }, 100,
                { u"deck 24 | pose 5/0.95 | reported 0"_s, u"pose 0/1 | index 24 | reported 0"_s },
                24, 1, false },
            { "finish on the last: counted, then closed", 24, Press::Next,
                { u"impact Light"_s, u"dismiss | index 24 | reported 1"_s }, 0, {}, 24, 1, true },
            { "previous on the first: only the haptic", 0, Press::Previous, { u"impact Light"_s },
                0, {}, 0, 0, false },
            { "previous from the last: not counted", 24, Press::Previous,
                { u"impact Light"_s, u"pose -5/0.95 | index 24 | reported 0"_s }, 100,
                { u"deck 23 | pose -5/0.95 | reported 0"_s, u"pose 0/1 | index 23 | reported 0"_s },
                23, 0, false },
            { "close", 5, Press::Close, { u"impact Soft"_s, u"dismiss | index 5 | reported 0"_s },
                0, {}, 5, 0, true },
            { "shuffle on from the middle", 7, Press::Shuffle,
                { u"impact Soft"_s, u"pose 10/0.9 | index 7 | reported 0"_s }, 200,
                { u"deck 0 | pose 10/0.9 | reported 0"_s, u"pose 0/1 | index 0 | reported 0"_s }, 0,
                0, false },
        };
        // Turning haptics off should remove only the impact entries. The landing logs contain
        // none, so they are reused unchanged.
        const auto withoutImpacts = [](QStringList log) {
            log.removeIf([](const QString &entry) { return entry.startsWith(u"impact"); });
            return log;
        };
        for (bool haptics : { true, false }) {
            for (const Row &row : rows) {
                // This yields fourteen rows: each of the seven actions with haptics on, then again
                // with haptics off.
                QTest::addRow("%s%s", row.name, haptics ? "" : ", haptics off")
                    << row.start << row.button
                    << (haptics ? row.atPress : withoutImpacts(row.atPress)) << row.delay
                    << row.atLanding << row.end << row.reported << row.dismissed << haptics;
            }
        }
    }

    void actions()
    {
        QFETCH(qint64, start);
        QFETCH(Press, button);
        QFETCH(QStringList, atPress);
        QFETCH(int, delay);
        QFETCH(QStringList, atLanding);
        QFETCH(qint64, end);
        QFETCH(qint64, reported);
        QFETCH(bool, dismissed);
        QFETCH(bool, haptics);
        Deck &deck = open();
        // The setting is written after the model is already open, so it must take effect without
        // reopening the deck.
        if (!haptics)
            deck.services.defaults.insert(StoredKeys::hapticsEnabled.key, false);
        deck.stepTo(start);
        QuestionViewModel &model = *deck.model;
        QSignalSpy dismiss(&model, &QuestionViewModel::dismiss);

        deck.press(button);
        QCOMPARE(deck.log, atPress);
        // dismiss fires during the press itself, not after a delay.
        QCOMPARE(dismiss.size(), dismissed ? 1 : 0);
        // A press that moves the card queues exactly one landing; a press that moves nothing
        // queues none.
        QCOMPARE(deck.pending(), delay > 0 ? 1 : 0);
        if (delay > 0) {
            // One millisecond short of the delay nothing has landed: the log, the index and the
            // count are all still as they were at the press.
            deck.advance(std::chrono::milliseconds(delay - 1));
            QCOMPARE(deck.log, atPress);
            QCOMPARE(model.currentQuestionIndex(), start);
            QCOMPARE(deck.reported(), 0);
            deck.advance(1ms);
        }
        QCOMPARE(deck.log, atPress + atLanding);
        QCOMPARE(deck.pending(), 0);
        QCOMPARE(model.currentQuestionIndex(), end);
        QCOMPARE(model.position(), int(end) + 1);
        QCOMPARE(model.isPreviousAvailable(), end >= 1);
        QCOMPARE(model.isLastQuestion(), end == 24);
        // Only the Shuffle rows leave the deck shuffled; all other rows start unshuffled and stay
        // that way.
        QCOMPARE(model.isShuffled(), button == Press::Shuffle);
        // After a shuffle end is 0, so this checks the first card of the newly drawn order.
        QCOMPARE(model.cardText(), statementBody(model.activeQuestions().at(end)));
        QVERIFY(deck.atRest());
        QCOMPARE(deck.reported(), reported);
        QCOMPARE(dismiss.size(), dismissed ? 1 : 0);
    }

    void drawWalk_data()
    {
        QTest::addColumn<int>("themeIndex");
        QTest::addColumn<QList<quint64>>("script");
        QTest::addColumn<QList<int>>("expected");

        QList<int> rotatedRight = identity(25);
        // Rotating with end()-1 as the new first element moves the last index to the front.
        std::rotate(rotatedRight.begin(), rotatedRight.end() - 1, rotatedRight.end());
        QList<int> rotatedLeft = identity(25);
        std::rotate(rotatedLeft.begin(), rotatedLeft.begin() + 1, rotatedLeft.end());
        // 0<->3, then 1 stays, then 2<->24.
        QList<int> mixed = identity(25);
        mixed[0] = 3;
        mixed[2] = 24;
        mixed[3] = 0;
        mixed[24] = 2;
        // All zeros except for the draws at positions 0 and 2. Each value acts as an offset from
        // the current position, so at position 2, where the bound is 23, offset 22 reaches index
        // 24.
        QList<quint64> mixedScript(24, 0);
        mixedScript[0] = 3;
        mixedScript[2] = 22;
        QList<int> shortRotated = identity(22);
        std::rotate(shortRotated.begin(), shortRotated.end() - 1, shortRotated.end());

        // ScriptedRandom clamps to bound - 1, so a large value always picks the far end.
        QTest::addRow("zero everywhere keeps the catalogue order")
            << dateNight << QList<quint64>(24, 0) << identity(25);
        // Position 0 swaps with 24, then position 1 swaps with the new occupant of 24, and so on,
        // leaving 24, 0, 1, ..., 23.
        QTest::addRow("always the far end rotates right by one")
            << dateNight << QList<quint64>(24, 1000) << rotatedRight;
        // Each position swaps with its neighbour, which carries 0 to the end: 1, 2, ..., 24, 0.
        QTest::addRow("always the neighbour rotates left by one")
            << dateNight << QList<quint64>(24, 1) << rotatedLeft;
        QTest::addRow("mixed choices") << dateNight << mixedScript << mixed;
        // The script scales with the theme: 22 statements take 21 draws.
        QTest::addRow("22 statements, always the far end")
            << shortTheme << QList<quint64>(21, 1000) << shortRotated;
    }

    void drawWalk()
    {
        QFETCH(int, themeIndex);
        QFETCH(QList<quint64>, script);
        QFETCH(QList<int>, expected);
        Deck &deck = open(themeIndex);
        // The double hands out the script values in draw order and records in bounds each bound it
        // was asked for.
        deck.random.script = script;

        deck.press(Press::Shuffle);
        deck.advance(QuestionViewModel::shuffleDelay);

        QList<quint64> bounds;
        // The expected bounds run from the statement count down to 2. That is one draw for each
        // position except the last, so 24 draws for 25 statements.
        for (quint64 k = quint64(deck.theme.questionCount()); k >= 2; --k)
            bounds << k;
        QCOMPARE(deck.random.bounds, bounds);
        QStringList order;
        for (int i : expected)
            order << deck.theme.question(i);
        // The shuffled order becomes the active one and the deck starts at its first card, while
        // total stays equal to the statement count.
        QCOMPARE(deck.model->shuffledQuestions(), order);
        QCOMPARE(deck.model->activeQuestions(), order);
        QCOMPARE(deck.model->currentQuestion(), order.first());
        QCOMPARE(deck.model->cardText(), statementBody(order.first()));
        QCOMPARE(deck.model->total(), deck.theme.questionCount());
    }

    void shuffleOffReturnsToCatalogueAndOnDrawsAnew()
    {
        Deck &deck = open();
        QuestionViewModel &model = *deck.model;
        // The first 24 values serve the first shuffle and the next 24 serve the second. A redraw
        // therefore shows as a different order and as bounds growing from 24 to 48.
        deck.random.script = QList<quint64>(24, 1000) + QList<quint64>(24, 1);
        QStringList rotatedRight = catalogue(deck.theme);
        // move(24, 0) gives the far-end result, rotated right; move(0, 24) gives the neighbour
        // result, rotated left.
        rotatedRight.move(24, 0);
        QStringList rotatedLeft = catalogue(deck.theme);
        rotatedLeft.move(0, 24);

        // Shuffling from index 7 still starts the shuffled deck at index 0.
        deck.stepTo(7);
        deck.press(Press::Shuffle);
        deck.advance(QuestionViewModel::shuffleDelay);
        QVERIFY(model.isShuffled());
        QCOMPARE(model.currentQuestionIndex(), 0);
        QCOMPARE(model.activeQuestions(), rotatedRight);

        // Off from the middle of the shuffled order: the card tilts the other way.
        deck.stepTo(3);
        // Turning shuffle off tilts the card to -10, while turning it on tilts to +10, and both
        // wait the full shuffleDelay.
        deck.press(Press::Shuffle);
        QCOMPARE(model.rotationAngle(), -10.0);
        QCOMPARE(model.scaleEffect(), 0.9);
        deck.advance(QuestionViewModel::shuffleDelay - 1ms);
        QVERIFY(model.isShuffled());
        QCOMPARE(model.currentQuestionIndex(), 3);
        deck.advance(1ms);
        QVERIFY(!model.isShuffled());
        QCOMPARE(model.currentQuestionIndex(), 0);
        QCOMPARE(model.activeQuestions(), catalogue(deck.theme));
        QCOMPARE(model.currentQuestion(), deck.theme.question(0));
        QVERIFY(deck.atRest());
        // Going back to the catalogue makes no draws.
        QCOMPARE(deck.random.bounds.size(), 24);

        deck.press(Press::Shuffle);
        QCOMPARE(model.rotationAngle(), 10.0);
        deck.advance(QuestionViewModel::shuffleDelay);
        QVERIFY(model.isShuffled());
        QCOMPARE(model.currentQuestionIndex(), 0);
        QCOMPARE(model.activeQuestions(), rotatedLeft);
        QCOMPARE(deck.random.bounds.size(), 48);
        // stepTo(3) reset the baseline after its steps, and toggling shuffle reports nothing.
        QCOMPARE(deck.reported(), 0);
    }

    void shuffledOrderHoldsWhileStepping()
    {
        Deck &deck = open();
        QuestionViewModel &model = *deck.model;
        deck.random.script = QList<quint64>(24, 1000);
        deck.press(Press::Shuffle);
        deck.advance(QuestionViewModel::shuffleDelay);
        const QStringList order = model.shuffledQuestions();
        QCOMPARE(order.first(), deck.theme.question(24));

        QSignalSpy dismiss(&model, &QuestionViewModel::dismiss);
        // 24 steps reach the last card, and at each one the order, the position and the total hold
        // steady.
        for (int i = 0; i < 24; ++i) {
            QVERIFY(model.isShuffled());
            QCOMPARE(model.currentQuestion(), order.at(i));
            QCOMPARE(model.cardText(), statementBody(order.at(i)));
            QCOMPARE(model.position(), i + 1);
            QCOMPARE(model.total(), 25);
            QVERIFY(!model.isLastQuestion());
            deck.press(Press::Next);
            deck.advance(QuestionViewModel::stepDelay);
        }
        QVERIFY(model.isLastQuestion());
        QCOMPARE(model.currentQuestion(), order.at(24));

        // Back and forth on the same order, then out.
        deck.press(Press::Previous);
        deck.advance(QuestionViewModel::stepDelay);
        QVERIFY(model.isShuffled());
        QCOMPARE(model.currentQuestion(), order.at(23));
        deck.press(Press::Next);
        deck.advance(QuestionViewModel::stepDelay);
        QCOMPARE(model.currentQuestion(), order.at(24));
        QCOMPARE(dismiss.size(), 0);
        deck.press(Press::Next);
        QCOMPARE(dismiss.size(), 1);
        // The count is 24 forward steps, plus one more after stepping back, plus the finishing
        // press, making 26; the Previous press adds nothing. base is still 0 because this test
        // never settles.
        QCOMPARE(deck.reported(), 26);
        QCOMPARE(model.shuffledQuestions(), order);
        // No further draws happen: stepping and finishing keep the same shuffled order.
        QCOMPARE(deck.random.bounds.size(), 24);
    }

    void shuffleThenNextBothLand()
    {
        Deck &deck = open();
        QuestionViewModel &model = *deck.model;
        deck.random.script = QList<quint64>(24, 1000);

        deck.press(Press::Shuffle);
        // Next is pressed 150 ms into the shuffle delay, while the shuffle is still queued.
        deck.advance(150ms);
        deck.press(Press::Next);
        // The newer press sets the pose: 5 for Next rather than 10 for Shuffle.
        QCOMPARE(model.rotationAngle(), 5.0);
        QCOMPARE(deck.pending(), 2);

        // 200 ms after the shuffle press, the shuffle lands at index 0 of the new order, whose
        // first card is statement 24 under the far-end script.
        deck.advance(50ms);
        QVERIFY(model.isShuffled());
        QCOMPARE(model.currentQuestionIndex(), 0);
        QCOMPARE(model.currentQuestion(), deck.theme.question(24));
        QCOMPARE(deck.reported(), 0);

        // 100 ms after its own press, Next lands on the shuffled order rather than the catalogue,
        // so index 1 holds statement 0.
        deck.advance(50ms);
        QCOMPARE(model.currentQuestionIndex(), 1);
        QCOMPARE(model.currentQuestion(), model.shuffledQuestions().at(1));
        QCOMPARE(model.currentQuestion(), deck.theme.question(0));
        QCOMPARE(deck.reported(), 1);
        QCOMPARE(deck.pending(), 0);
        QVERIFY(deck.atRest());
    }

    void closeWhileAMoveIsOnItsWay_data()
    {
        QTest::addColumn<Press>("button");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("reported");
        // An end of -1 marks rows whose model is deleted; their index is never read.
        QTest::addRow("next, screen kept") << Press::Next << false << qint64(4) << qint64(1);
        QTest::addRow("next, screen deleted") << Press::Next << true << qint64(-1) << qint64(1);
        QTest::addRow("previous, screen deleted")
            << Press::Previous << true << qint64(-1) << qint64(0);
        QTest::addRow("shuffle, screen deleted")
            << Press::Shuffle << true << qint64(-1) << qint64(0);
    }

    void closeWhileAMoveIsOnItsWay()
    {
        QFETCH(Press, button);
        QFETCH(bool, deleted);
        QFETCH(qint64, end);
        QFETCH(qint64, reported);
        Deck &deck = open();
        deck.stepTo(3);
        QSignalSpy dismiss(deck.model.get(), &QuestionViewModel::dismiss);

        deck.press(button);
        deck.advance(50ms);
        // Close dismisses at once at index 3, before the earlier move lands, and that move's timer
        // stays queued.
        deck.press(Press::Close);
        QCOMPARE(dismiss.size(), 1);
        QCOMPARE(deck.log.last(), u"dismiss | index 3 | reported 0"_s);
        QCOMPARE(deck.pending(), 1);

        if (deleted)
            deck.model.reset();
        deck.advance(QuestionViewModel::shuffleDelay);
        QCOMPARE(deck.pending(), 0);
        // A Next pressed before the close is still counted, even when the screen is gone; Previous
        // and Shuffle count nothing.
        QCOMPARE(deck.reported(), reported);
        if (button == Press::Shuffle)
            QCOMPARE(deck.random.bounds.size(), 24);
        if (!deleted) {
            // A kept screen still lands the Next at index 4 and does not dismiss a second time.
            QCOMPARE(deck.model->currentQuestionIndex(), end);
            QVERIFY(deck.atRest());
            QCOMPARE(dismiss.size(), 1);
        }
    }

    void nothingRunsOnceDismissed_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<Press>("closing");
        QTest::addColumn<Press>("then");
        QTest::addColumn<qint64>("reported");
        // The Finish counts once, then nothing else the player does reaches the deck.
        QTest::addRow("finish, finish") << qint64(24) << Press::Next << Press::Next << qint64(1);
        QTest::addRow("finish, close") << qint64(24) << Press::Next << Press::Close << qint64(1);
        QTest::addRow("finish, previous")
            << qint64(24) << Press::Next << Press::Previous << qint64(1);
        QTest::addRow("finish, shuffle")
            << qint64(24) << Press::Next << Press::Shuffle << qint64(1);
        QTest::addRow("close, next") << qint64(3) << Press::Close << Press::Next << qint64(0);
        QTest::addRow("close, close") << qint64(3) << Press::Close << Press::Close << qint64(0);
        QTest::addRow("close, previous")
            << qint64(3) << Press::Close << Press::Previous << qint64(0);
    }

    void nothingRunsOnceDismissed()
    {
        QFETCH(qint64, start);
        QFETCH(Press, closing);
        QFETCH(Press, then);
        QFETCH(qint64, reported);
        Deck &deck = open();
        deck.stepTo(start);
        QuestionViewModel &model = *deck.model;
        QSignalSpy dismiss(&model, &QuestionViewModel::dismiss);
        // Created after stepTo, so it counts only poses from the two presses made here.
        QSignalSpy poseChanged(&model, &QuestionViewModel::poseChanged);

        QVERIFY(!model.isDismissed());
        deck.press(closing);
        QVERIFY(model.isDismissed());
        QCOMPARE(dismiss.size(), 1);
        const QStringList before = deck.log;

        deck.press(then);
        // Advancing by shuffleDelay, the longest delay these rows use, gives any move the second
        // press might have scheduled time to appear.
        deck.advance(QuestionViewModel::shuffleDelay);
        QCOMPARE(deck.log, before);
        QCOMPARE(dismiss.size(), 1);
        QCOMPARE(poseChanged.size(), 0);
        QCOMPARE(deck.pending(), 0);
        QCOMPARE(deck.reported(), reported);
        QCOMPARE(model.currentQuestionIndex(), start);
    }

    void twoQuickPresses_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<Press>("button");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("reported");
        // Both presses are taken, yet the deck stops at 24, counts once and does not dismiss.
        QTest::addRow("next twice at the second-to-last")
            << qint64(23) << Press::Next << qint64(24) << qint64(1);
        // Two Previous presses from index 1 stop at 0.
        QTest::addRow("previous twice at the second")
            << qint64(1) << Press::Previous << qint64(0) << qint64(0);
        // Away from the ends both moves land and both are counted.
        QTest::addRow("next twice in the middle: both land")
            << qint64(10) << Press::Next << qint64(12) << qint64(2);
    }

    void twoQuickPresses()
    {
        QFETCH(qint64, start);
        QFETCH(Press, button);
        QFETCH(qint64, end);
        QFETCH(qint64, reported);
        Deck &deck = open();
        deck.stepTo(start);
        QuestionViewModel &model = *deck.model;
        QSignalSpy deckChanged(&model, &QuestionViewModel::deckChanged);
        QSignalSpy dismiss(&model, &QuestionViewModel::dismiss);

        deck.press(button);
        deck.advance(50ms);
        deck.press(button);
        // The second press comes 50 ms after the first, before the first lands, and still gives
        // its own haptic and its own timer.
        QCOMPARE(deck.count(u"impact Light"), 2);
        QCOMPARE(deck.pending(), 2);
        deck.advance(50ms);
        // At 100 ms the first press lands, one step toward end.
        QCOMPARE(model.currentQuestionIndex(), start + (end > start ? 1 : -1));
        // At 150 ms, 100 ms after it was pressed, the second press lands.
        deck.advance(50ms);

        QCOMPARE(deck.pending(), 0);
        QCOMPARE(model.currentQuestionIndex(), end);
        QCOMPARE(model.currentQuestion(), deck.theme.question(int(end)));
        QVERIFY(model.position() >= 1 && model.position() <= model.total());
        // deckChanged fires once for each index actually moved, so a second move held at an end
        // emits none.
        QCOMPARE(deckChanged.size(), qAbs(end - start));
        QCOMPARE(deck.reported(), reported);
        QCOMPARE(dismiss.size(), 0);
        QVERIFY(deck.atRest());
    }
};

// Builds a QCoreApplication rather than a GUI application for the test run.
QTEST_GUILESS_MAIN(TestQuestionViewModel)
#include "tst_questionviewmodel.moc"
