// Long random walks through decks, each press and each landing checked against a plain model of
// the deck's rules kept beside it. The walk is seeded: TOVARIN_MODEL_SEED repeats a run.
#include "QuestionViewModel.h"
#include "ReviewRequestManager.h"
#include "SeededRandom.h"
#include "ServiceDoubles.h"
#include "StatementText.h"
#include "StoredKeys.h"
#include "Theme.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The kind of delayed move a press queues: Forward and Back move the index by one when they land,
// and Shuffle flips the shuffle and returns to the first card.
enum class Landing { Forward, Back, Shuffle };

// What the rules say one deck looks like, next to the deck itself (gone once the screen that
// held it is deleted; its pending landings still run).
struct Deck
{
    // Key in m_decks and the number shown in the history; ids count up from 0 per walk.
    int id = 0;
    // The theme's statements in theme order; empty when the walk picked the empty theme.
    QStringList catalogue;
    // Owns the view model; reset when the screen is deleted, while this record stays until its
    // pending landings have run.
    std::unique_ptr<QuestionViewModel> model;
    // Raised by the dismiss connection through a pointer into this struct, which stays valid
    // because the struct lives behind a unique_ptr and is never moved.
    int dismissSignals = 0;
    // Index into the moods table in step(), drawn from 0 to 2 when the deck opens.
    int mood = 0;

    // The index the model should report; it changes only when a landing runs, not when a key is
    // pressed.
    qint64 index = 0;
    bool shuffled = false;
    QStringList order; // the last order drawn; empty until the deck has seen one
    // Cleared by each shuffle landing; the next checkDeck accepts whatever order was drawn and
    // records it in order.
    bool orderKnown = false;
    // Expected pose: a press sets the tilt and shrink, and any landing puts both back to 0 and 1.
    double rotation = 0.0;
    double scale = 1.0;
    // Presses that should have sent dismiss, compared with dismissSignals on every check.
    int dismissals = 0;

    [[nodiscard]] qint64 count() const { return catalogue.size(); }
};

// One landing the walk expects, mirroring one closure queued on the fake clock.
struct Pending
{
    // Absolute walk time at which it lands, measured like m_elapsed.
    std::chrono::milliseconds due;
    // Breaks ties between landings due at the same instant, so they run in the order they were
    // scheduled.
    quint64 sequence;
    int deck;
    Landing landing;
};

// Drives one app through random presses and clock moves, keeps its own prediction of every deck,
// and after each event compares the prediction with the view models, the store, the haptics sink
// and the random draws.
class Walk
{
public:
    // Members are built in declaration order, so m_services and m_random exist before m_app takes
    // references to them; m_choices drives the walk while m_random feeds the app, and the XOR
    // gives the two streams different seeds.
    explicit Walk(quint64 seed)
        : m_choices(seed)
        , m_random(seed ^ 0x5eed5eed5eed5eedULL)
        , m_app({ m_services.defaults, m_services.impactSink, m_services.time, m_services.time,
              m_services.scenes, m_services.ratingPrompt, m_random })
    {
        // The first deck is opened here so that current() has a deck before the first step.
        openDeck();
    }
    ~Walk() { m_decks.clear(); }
    // Copying is deleted because the dismiss lambdas point into Deck objects and the app holds
    // references to this object's members.
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    // One random press or clock move; returns the first way the deck and the model disagree.
    QString step()
    {
        // Odds out of 100 for next, previous, shuffle and close; the rest moves the clock.
        struct Odds
        {
            // Taken in this order from one roll; whatever is left of the 100 moves the clock.
            quint64 next, previous, shuffle, close;
        };
        // Some players browse, some race to the end, some fiddle with the shuffle.
        static constexpr Odds moods[] = { { 34, 18, 6, 2 }, { 60, 6, 1, 1 }, { 25, 25, 20, 2 } };
        const Odds &odds = moods[current().mood];
        // Example with mood 0: a roll of 55 passes next (55-34=21) and previous (21-18=3), then
        // falls below shuffle's 6, so it shuffles; a roll of 70 is left with 12 after shuffle,
        // which is not below 2, so the clock moves.
        quint64 roll = m_choices.pick(100);
        if (roll < odds.next)
            return pressNext();
        roll -= odds.next;
        if (roll < odds.previous)
            return pressPrevious();
        roll -= odds.previous;
        if (roll < odds.shuffle)
            return pressShuffle();
        roll -= odds.shuffle;
        if (roll < odds.close)
            return pressClose();
        // The span comes from pick(301), so clock moves can stop before, on or after the step and
        // shuffle delays, interleaving presses with landings.
        return advance(std::chrono::milliseconds(m_choices.pick(301)));
    }

    // Lets everything land, then closes every screen.
    QString finish()
    {
        // Any closure still on the fake clock after this second counts as a failure.
        if (QString problem = advance(1s); !problem.isEmpty())
            return problem;
        if (m_services.time.pending() != 0)
            return u"work still queued after a second"_s;
        // Deletes every remaining model, kept screens included.
        m_decks.clear();
        return {};
    }

    // Only the last 24 events, printed when a step fails.
    [[nodiscard]] const QStringList &history() const { return m_history; }
    // Ids start at 0 and go up by one per deck, so the next id is the number of decks opened.
    [[nodiscard]] int decksOpened() const { return m_nextId; }
    [[nodiscard]] qint64 reports() const { return m_reports; }
    [[nodiscard]] qint64 shufflesLanded() const { return m_shufflesLanded; }
    [[nodiscard]] qint64 dropped() const { return m_dropped; }
    [[nodiscard]] qint64 finishes() const { return m_finishes; }

private:
    // The current deck is never forgotten: closeScreen opens the new deck before it deletes the
    // old one, and a record is erased only once its model is gone.
    Deck &current() { return *m_decks.at(m_current); }

    // Each entry is prefixed with the walk's elapsed time; the oldest is dropped past 24.
    void note(const QString &entry)
    {
        m_history.append(u"%1 ms: %2"_s.arg(m_elapsed.count()).arg(entry));
        if (m_history.size() > 24)
            m_history.removeFirst();
    }

    void openDeck()
    {
        auto deck = std::make_unique<Deck>();
        deck->id = m_nextId++;
        deck->mood = int(m_choices.pick(3));
        // Now and then a theme with nothing in it: an empty deck.
        const QList<Theme> &themes = Theme::allThemes();
        // One value more than a whole number of rounds through the themes; only the last value
        // leaves the theme empty. With 5 themes, pick(101) maps 0..99 to theme pick % 5, and 100
        // gives the empty deck.
        const quint64 pick = m_choices.pick(quint64(themes.size()) * 20 + 1);
        Theme theme;
        if (pick < quint64(themes.size()) * 20) {
            theme = themes.at(qsizetype(pick % quint64(themes.size())));
            for (int i = 0; i < theme.questionCount(); ++i)
                deck->catalogue << theme.question(i);
        }
        // From here the returned model is owned by deck->model.
        deck->model.reset(m_app.openDeck(theme, nullptr));
        // The model is the connection's context, so the counter stops being raised once the model
        // is deleted.
        int *seen = &deck->dismissSignals;
        QObject::connect(
            deck->model.get(), &QuestionViewModel::dismiss, deck->model.get(), [seen] { ++*seen; });
        note(u"open deck %1 with %2 statements"_s.arg(deck->id).arg(deck->count()));
        m_current = deck->id;
        m_decks.emplace(deck->id, std::move(deck));
    }

    // The screen went away: a new one opens, and the old one is deleted now or kept for a while,
    // its moves still on their way.
    void closeScreen()
    {
        // Saved first, because openDeck makes the new deck current.
        const int old = m_current;
        openDeck();
        // A coin flip: delete the old screen at once, or keep it alive for a while.
        if (m_choices.pick(2) == 0)
            deleteScreen(old);
        else
            m_kept.push_back(old);
        // At most three screens are kept; past that the oldest is deleted first.
        while (m_kept.size() > 3) {
            deleteScreen(m_kept.front());
            m_kept.erase(m_kept.begin());
        }
    }

    // The view model goes, but its closures stay queued on the fake clock, and the expected
    // landings for this deck still count towards the store.
    void deleteScreen(int id)
    {
        Deck &deck = *m_decks.at(id);
        deck.model.reset();
        note(u"delete deck %1"_s.arg(id));
        // The record is erased only if none of its landings are still pending.
        forgetIfDone(id);
    }

    void forgetIfDone(int id)
    {
        const auto it = m_decks.find(id);
        // Unknown ids and decks whose screen still exists are left alone.
        if (it == m_decks.end() || it->second->model)
            return;
        const bool waiting = std::any_of(
            m_pending.cbegin(), m_pending.cend(), [id](const Pending &p) { return p.deck == id; });
        if (!waiting)
            m_decks.erase(it);
    }

    void schedule(Deck &deck, std::chrono::milliseconds delay, Landing landing)
    {
        // The sequence goes up by one per call, giving scheduling order among equal due times.
        m_pending.push_back({ m_elapsed + delay, m_sequence++, deck.id, landing });
    }

    // Impacts are expected in press order; check compares the whole list.
    void expectImpact(ImpactStyle::Value style) { m_impacts.append(style); }

    QString pressNext()
    {
        Deck &deck = current();
        note(u"next on deck %1 at %2"_s.arg(deck.id).arg(deck.index));
        expectImpact(ImpactStyle::Light);
        bool dismissed = false;
        // An empty deck dismisses at once, with no tilt, no landing and nothing counted.
        if (deck.count() == 0) {
            dismissed = true;
        } else if (deck.index >= deck.count() - 1) {
            // Finish: counted at once, no tilt, the screen closes.
            ++m_reports;
            ++m_finishes;
            dismissed = true;
        } else {
            // A middle card tilts forward and lands after stepDelay; the index itself moves only
            // when that landing runs.
            deck.rotation = 5.0;
            deck.scale = 0.95;
            schedule(deck, QuestionViewModel::stepDelay, Landing::Forward);
        }
        if (dismissed)
            ++deck.dismissals;
        // The model's expectations are set before the press, so the check right after can compare
        // them.
        deck.model->nextQuestion();
        QString problem = check();
        // The screen is replaced only after the check, so the dismissed deck is checked while it
        // is still current.
        if (dismissed)
            closeScreen();
        return problem;
    }

    QString pressPrevious()
    {
        Deck &deck = current();
        note(u"previous on deck %1 at %2"_s.arg(deck.id).arg(deck.index));
        expectImpact(ImpactStyle::Light);
        // At index 0 the press still gives its impact, but there is no tilt and no landing.
        if (deck.index >= 1) {
            deck.rotation = -5.0;
            deck.scale = 0.95;
            schedule(deck, QuestionViewModel::stepDelay, Landing::Back);
        }
        deck.model->previousQuestion();
        return check();
    }

    QString pressShuffle()
    {
        Deck &deck = current();
        note(u"shuffle on deck %1, shuffled %2"_s.arg(deck.id).arg(deck.shuffled));
        expectImpact(ImpactStyle::Soft);
        // The tilt follows what the deck shows now, not what a pending toggle will make of it.
        deck.rotation = deck.shuffled ? -10.0 : 10.0;
        deck.scale = 0.9;
        // A shuffle press queues a landing even on an empty deck.
        schedule(deck, QuestionViewModel::shuffleDelay, Landing::Shuffle);
        deck.model->toggleShuffle();
        return check();
    }

    QString pressClose()
    {
        Deck &deck = current();
        note(u"close deck %1"_s.arg(deck.id));
        expectImpact(ImpactStyle::Soft);
        // Closing dismisses once at any index and counts no move.
        ++deck.dismissals;
        deck.model->closeDeck();
        QString problem = check();
        closeScreen();
        return problem;
    }

    // Moves the clock to each due time on the way in turn, so every landing is checked on its own.
    QString advance(std::chrono::milliseconds by)
    {
        note(u"advance %1 ms"_s.arg(by.count()));
        const auto end = m_elapsed + by;
        for (;;) {
            // Sorted by due time and then by sequence, since presses append landings in press
            // order, not due order.
            std::stable_sort(
                m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
                    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
                });
            // Stops once nothing is due by the end of this move.
            if (m_pending.empty() || m_pending.front().due > end)
                break;
            const auto due = m_pending.front().due;
            // The fake clock moves to exactly the same instant, so the app's closures due then run
            // together with the landings below.
            m_services.time.advance(due - m_elapsed);
            m_elapsed = due;
            QList<int> touched;
            // Every landing due at this instant is applied before the single check, because the
            // fake clock runs them together.
            while (!m_pending.empty() && m_pending.front().due == due) {
                const Pending p = m_pending.front();
                m_pending.erase(m_pending.begin());
                land(*m_decks.at(p.deck), p.landing);
                touched << p.deck;
            }
            // Checked before decks are forgotten; check skips decks whose model is already gone
            // anyway.
            if (QString problem = check(); !problem.isEmpty())
                return problem;
            // Decks whose last landing just ran and whose screen is gone are dropped here.
            for (int id : touched)
                forgetIfDone(id);
            // Now and then a kept screen goes away between two landings.
            if (!m_kept.empty() && m_choices.pick(8) == 0) {
                // Picks which kept screen goes, uniformly among those kept.
                const auto at = m_kept.begin() + qsizetype(m_choices.pick(m_kept.size()));
                const int id = *at;
                m_kept.erase(at);
                deleteScreen(id);
            }
        }
        // The rest of the span is moved once the last landing due in it has run.
        m_services.time.advance(end - m_elapsed);
        m_elapsed = end;
        return check();
    }

    void land(Deck &deck, Landing landing)
    {
        switch (landing) {
        case Landing::Forward:
            // Tested again on landing: a step that would leave the list is dropped, unreported.
            if (deck.index < deck.count() - 1) {
                ++deck.index;
                // Each landed forward step counts one move, matching the store's
                // reviewQuestionCount.
                ++m_reports;
            } else {
                ++m_dropped;
            }
            note(u"deck %1 forward lands at %2"_s.arg(deck.id).arg(deck.index));
            break;
        case Landing::Back:
            // A Back landing at index 0 is dropped the same way.
            if (deck.index >= 1)
                --deck.index;
            else
                ++m_dropped;
            note(u"deck %1 back lands at %2"_s.arg(deck.id).arg(deck.index));
            break;
        case Landing::Shuffle:
            deck.shuffled = !deck.shuffled;
            // Any shuffle landing, on or off, goes back to the first card.
            deck.index = 0;
            if (deck.shuffled) {
                // A fresh draw: the forward walk asks for n, n-1, ..., 2.
                for (qint64 k = deck.count(); k >= 2; --k)
                    m_expectedBounds.append(quint64(k));
                // The order drawn now is learned at the next check.
                deck.orderKnown = false;
                ++m_shufflesLanded;
            }
            note(u"deck %1 shuffle lands, shuffled %2"_s.arg(deck.id).arg(deck.shuffled));
            break;
        }
        // Any landing puts the pose back to rest, including a dropped one.
        deck.rotation = 0.0;
        deck.scale = 1.0;
    }

    QString checkDeck(Deck &deck)
    {
        QuestionViewModel &m = *deck.model;
        const auto differs = [&deck](const char *what, const QString &seen, const QString &want) {
            return u"deck %1: %2 is %3, the model says %4"_s.arg(deck.id).arg(
                QLatin1StringView(what), seen, want);
        };
        const auto n = [](auto value) { return QString::number(value); };

        // Compares the index, the shuffle flag, the total, the pose and the dismissals, in that
        // order, and reports the first that differs.
        if (m.currentQuestionIndex() != deck.index)
            return differs("the index", n(m.currentQuestionIndex()), n(deck.index));
        if (m.isShuffled() != deck.shuffled)
            return differs("shuffled", n(m.isShuffled()), n(deck.shuffled));
        if (m.total() != deck.count())
            return differs("the total", n(m.total()), n(deck.count()));
        if (m.rotationAngle() != deck.rotation || m.scaleEffect() != deck.scale)
            return differs("the pose", u"%1/%2"_s.arg(m.rotationAngle()).arg(m.scaleEffect()),
                u"%1/%2"_s.arg(deck.rotation).arg(deck.scale));
        // Counts dismiss signals against dismissing presses, so a doubled or missing signal fails.
        if (deck.dismissSignals != deck.dismissals)
            return differs("the dismissals", n(deck.dismissSignals), n(deck.dismissals));

        const QStringList active = m.activeQuestions();
        if (deck.shuffled) {
            // The first check after a shuffle lands accepts any permutation and records it; after
            // that the same order is required until the next shuffle.
            if (!deck.orderKnown) {
                QStringList sorted = active;
                QStringList expected = deck.catalogue;
                std::sort(sorted.begin(), sorted.end());
                std::sort(expected.begin(), expected.end());
                // Both lists are sorted, so duplicates must match in number as well as text.
                if (sorted != expected)
                    return u"deck %1: the shuffled list is not a permutation of the theme"_s.arg(
                        deck.id);
                deck.order = active;
                deck.orderKnown = true;
            } else if (active != deck.order) {
                return u"deck %1: the shuffled order changed without a shuffle"_s.arg(deck.id);
            }
            if (m.shuffledQuestions() != active)
                return u"deck %1: shuffled, yet the active list is not the shuffled one"_s.arg(
                    deck.id);
        } else if (active != deck.catalogue) {
            return u"deck %1: not shuffled, yet the active list is not the theme's"_s.arg(deck.id);
        }

        // An empty deck has no position, statement or card to check.
        if (deck.count() == 0)
            return {};
        // Inside the active list, and the card shows what is there.
        if (deck.index < 0 || deck.index >= active.size())
            return differs("the index", n(deck.index), u"inside [0, %1)"_s.arg(active.size()));
        // Position is one more than the index.
        if (m.position() != deck.index + 1)
            return differs("the position", n(m.position()), n(deck.index + 1));
        if (m.isPreviousAvailable() != (deck.index >= 1))
            return differs("previous available", n(m.isPreviousAvailable()), n(deck.index >= 1));
        if (m.isLastQuestion() != (deck.index == deck.count() - 1))
            return differs("last", n(m.isLastQuestion()), n(deck.index == deck.count() - 1));
        const QString &statement = active.at(deck.index);
        if (m.currentQuestion() != statement)
            return differs("the statement", m.currentQuestion(), statement);
        // The card shows statementBody of the statement, not the whole statement.
        if (m.cardText() != statementBody(statement))
            return differs("the card text", m.cardText(), statementBody(statement));
        return {};
    }

    QString check()
    {
        // Each closure queued on the fake clock must match one expected landing.
        const qsizetype queued = m_services.time.pending();
        if (queued != qsizetype(m_pending.size()))
            return u"%1 closures queued, the model has %2"_s.arg(queued).arg(m_pending.size());
        for (auto &[id, deck] : m_decks) {
            // Decks whose screen is deleted are skipped, though they may still hold pending
            // landings.
            if (!deck->model)
                continue;
            if (QString problem = checkDeck(*deck); !problem.isEmpty())
                return problem;
            // With nothing on its way to right it, a tilted card would stay tilted.
            if (queued == 0
                && (deck->model->rotationAngle() != 0.0 || deck->model->scaleEffect() != 1.0))
                return u"deck %1: the card is tilted with nothing queued"_s.arg(id);
        }
        // The store's count must equal the moves the walk has counted, finishes included.
        const qint64 stored = m_services.defaults.value(StoredKeys::reviewQuestionCount);
        if (stored != m_reports)
            return u"the store counts %1 moves, the model %2"_s.arg(stored).arg(m_reports);
        if (m_services.impactSink.impacts != m_impacts)
            return u"%1 impacts, the model expects %2"_s.arg(m_services.impactSink.impacts.size())
                .arg(m_impacts.size());
        // Compared as they come, so the lists never need to be walked twice.
        const QList<quint64> &asked = m_random.bounds;
        // The size is compared first, so the at() calls below stay in range.
        if (asked.size() != m_expectedBounds.size())
            return u"%1 random draws, the model expects %2"_s.arg(asked.size())
                .arg(m_expectedBounds.size());
        // m_boundsChecked carries over between checks, so each draw is compared only once.
        for (; m_boundsChecked < asked.size(); ++m_boundsChecked) {
            if (asked.at(m_boundsChecked) != m_expectedBounds.at(m_boundsChecked))
                return u"random draw %1 asked for a bound of %2, the model expects %3"_s
                    .arg(m_boundsChecked)
                    .arg(asked.at(m_boundsChecked))
                    .arg(m_expectedBounds.at(m_boundsChecked));
        }
        return {};
    }

    // Declared first so it is built before m_app, which takes references to it.
    ServiceDoubles m_services;
    // The walk's own decisions; the app never sees this stream.
    SeededRandom m_choices;
    // The app's random source; its bounds list records the bound of each draw.
    SeededRandom m_random;
    TovarinApp m_app;
    // Ordered by id, and held by unique_ptr so a Deck never moves while its dismiss lambda points
    // into it.
    std::map<int, std::unique_ptr<Deck>> m_decks;
    // Ids of screens replaced but not yet deleted, oldest first, at most three.
    std::vector<int> m_kept;
    std::vector<Pending> m_pending;
    QList<ImpactStyle::Value> m_impacts;
    // Bounds the app should have asked for, in order, one run of n down to 2 per shuffle that
    // lands on.
    QList<quint64> m_expectedBounds;
    qsizetype m_boundsChecked = 0;
    QStringList m_history;
    // The walk's clock, kept equal to the total the fake clock has been moved.
    std::chrono::milliseconds m_elapsed { 0 };
    quint64 m_sequence = 0;
    qint64 m_reports = 0;
    qint64 m_shufflesLanded = 0;
    qint64 m_dropped = 0;
    qint64 m_finishes = 0;
    // Id of the deck the next press goes to.
    int m_current = 0;
    int m_nextId = 0;
};

} // namespace

class TestDeckRandomWalk : public QObject
{
    Q_OBJECT

private slots:
    // The scheduler the screens report to exists before any test, on the default store, so no
    // test's store gets an install date from being the first to report.

    void randomWalk()
    {
        constexpr int steps = 100000;
        // The seed is printed with any failure, so the same run can be repeated.
        const quint64 seed = walkSeed("deck");

        Walk walk(seed);
        for (int i = 0; i < steps; ++i) {
            const QString problem = walk.step();
            if (!problem.isEmpty()) {
                // The failure names the step, the seed, the first disagreement and the last
                // events.
                const QString report
                    = u"step %1, seed %2: %3\nlast events:\n  %4"_s.arg(i).arg(seed).arg(
                        problem, walk.history().join(u"\n  "_s));
                QFAIL(qPrintable(report));
            }
        }
        // Lets all pending landings run and closes every screen, with the same checks.
        const QString problem = walk.finish();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Printed so a run shows how much of each case it reached.
        qInfo("%d decks, %lld finished, %lld moves counted, %lld shuffles drawn, %lld steps "
              "dropped",
            walk.decksOpened(), walk.finishes(), walk.reports(), walk.shufflesLanded(),
            walk.dropped());
        // The walk reached the places worth checking.
        QVERIFY(walk.decksOpened() > 100);
        QVERIFY(walk.shufflesLanded() > 100);
        QVERIFY(walk.dropped() > 10);
        QVERIFY(walk.finishes() > 10);
    }
};

QTEST_GUILESS_MAIN(TestDeckRandomWalk)
#include "tst_deckrandomwalk.moc"
