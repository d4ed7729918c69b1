/*
 * The deck's state lives in a shared State, so delayed second phases that capture the shared
 * pointer can still update it after the view model is gone. Each action checks dismissed, plays
 * its haptic and tilts the card at once through setPose, then schedules the move on the main
 * queue. The landing closure changes the index or the order, emits deckChanged through the owner
 * if it still exists, and returns the pose to rest. Next on the last statement, or on an empty
 * deck, dismisses instead of stepping, and forward moves report to countQuestion.
 */
#include "QuestionViewModel.h"

#include "HapticFeedback.h"
#include "MainQueue.h"
#include "RandomSource.h"
#include "StatementText.h"

#include <QPointer>

#include <utility>

// Everything a pending closure may touch. owner is a QPointer, so signals are skipped once the
// view model has been destroyed.
struct QuestionViewModel::State
{
    State(const Theme &deck, const DeckServices &handed)
        : theme(deck)
        , services(handed)
    { }

    const Theme theme;
    const DeckServices services;
    // The position within the active order: the shuffled list while isShuffled is set, otherwise
    // the theme's catalogue.
    qint64 index = 0;
    bool isShuffled = false;
    QStringList shuffled;
    double rotation = 0.0;
    double scale = 1.0;
    // Asked to close: the screen takes no more actions, though steps already pressed still land.
    bool dismissed = false;
    QPointer<QuestionViewModel> owner;

    [[nodiscard]] qint64 count() const
    {
        // The shuffled list is a permutation of the catalogue, so both branches give the theme's
        // statement count.
        return isShuffled ? shuffled.size() : qint64(theme.questionCount());
    }
    [[nodiscard]] QString question(qint64 i) const
    {
        // An index out of range, which includes any index on an empty deck, gives an empty string.
        if (i < 0 || i >= count())
            return {};
        return isShuffled ? shuffled.at(i) : theme.question(int(i));
    }

    void setPose(double newRotation, double newScale)
    {
        // poseChanged is emitted only when something moved, so a repeated rest pose makes no
        // signal.
        if (rotation == newRotation && scale == newScale)
            return;
        rotation = newRotation;
        scale = newScale;
        if (owner)
            emit owner->poseChanged();
    }
    void deckChanged() const
    {
        if (owner)
            emit owner->deckChanged();
    }
};

namespace {

// The theme's statements in catalogue order, sharing the constant texts.
QStringList catalogueOrder(const Theme &theme)
{
    QStringList order;
    order.reserve(theme.questionCount());
    for (int i = 0; i < theme.questionCount(); ++i)
        order << theme.question(i);
    return order;
}

QStringList drawOrder(const Theme &theme, RandomSource &random)
{
    // The shuffle permutes a fresh copy of the catalogue; the theme itself is never reordered.
    QStringList order = catalogueOrder(theme);
    shuffle(order, random);
    return order;
}

} // namespace

QuestionViewModel::QuestionViewModel(
    const Theme &theme, const DeckServices &services, QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>(theme, services))
{
    // Links the state back to this object so its signals reach it. The QPointer clears itself when
    // this object is destroyed.
    m_state->owner = this;
}

QuestionViewModel::~QuestionViewModel() = default;

Theme QuestionViewModel::theme() const
{
    return m_state->theme;
}

qint64 QuestionViewModel::currentQuestionIndex() const
{
    return m_state->index;
}

bool QuestionViewModel::isShuffled() const
{
    return m_state->isShuffled;
}

QStringList QuestionViewModel::shuffledQuestions() const
{
    return m_state->shuffled;
}

QStringList QuestionViewModel::activeQuestions() const
{
    // When unshuffled, the list is rebuilt from the theme on every read.
    return m_state->isShuffled ? m_state->shuffled : catalogueOrder(m_state->theme);
}

QString QuestionViewModel::currentQuestion() const
{
    return m_state->question(m_state->index);
}

QString QuestionViewModel::cardText() const
{
    return statementBody(currentQuestion());
}

bool QuestionViewModel::isLastQuestion() const
{
    // On an empty deck, count() - 1 is -1, so index 0 counts as the last statement.
    return m_state->index >= m_state->count() - 1;
}

bool QuestionViewModel::isPreviousAvailable() const
{
    return m_state->index >= 1;
}

int QuestionViewModel::position() const
{
    // One-based for display: index 0 is shown as 1 of total.
    return int(m_state->index + 1);
}

int QuestionViewModel::total() const
{
    return int(m_state->count());
}

double QuestionViewModel::rotationAngle() const
{
    return m_state->rotation;
}

double QuestionViewModel::scaleEffect() const
{
    return m_state->scale;
}

bool QuestionViewModel::isDismissed() const
{
    return m_state->dismissed;
}

void QuestionViewModel::requestDismiss()
{
    // The flag is set before the signals are emitted, so slots that read isDismissed see true, and
    // every later action returns early.
    m_state->dismissed = true;
    emit isDismissedChanged();
    emit dismiss();
}

void QuestionViewModel::closeDeck()
{
    if (m_state->dismissed)
        return;
    m_state->services.haptics.softImpact();
    requestDismiss();
}

void QuestionViewModel::toggleShuffle()
{
    if (m_state->dismissed)
        return;
    m_state->services.haptics.softImpact();
    // The card tilts one way to shuffle and the other to unshuffle: rotation 10 when turning
    // shuffle on, -10 when turning it off, with scale 0.9 either way.
    m_state->setPose(m_state->isShuffled ? -10.0 : 10.0, 0.9);
    // The closure's own copy of the shared pointer keeps the State alive. It flips whatever state
    // it finds when it lands, so two quick presses each flip the order once.
    m_state->services.mainQueue.asyncAfter(shuffleDelay, [state = m_state] {
        state->isShuffled = !state->isShuffled;
        // Either way the deal restarts from the first statement, and a new order is drawn each
        // time shuffle turns on.
        state->index = 0;
        if (state->isShuffled)
            state->shuffled = drawOrder(state->theme, state->services.random);
        state->deckChanged();
        state->setPose(0.0, 1.0);
    });
}

void QuestionViewModel::previousQuestion()
{
    if (m_state->dismissed)
        return;
    m_state->services.haptics.impact(ImpactStyle::Light);
    // The haptic plays even on the first statement, where nothing tilts or moves.
    if (m_state->index < 1)
        return;
    m_state->setPose(-5.0, 0.95);
    m_state->services.mainQueue.asyncAfter(stepDelay, [state = m_state] {
        // Test the bound again on landing: a second press may have been queued before the first
        // step landed, and the index must stay in the list.
        const bool lands = state->index >= 1;
        if (lands) {
            --state->index;
            state->deckChanged();
        }
        state->setPose(0.0, 1.0);
    });
}

void QuestionViewModel::nextQuestion()
{
    if (m_state->dismissed)
        return;
    m_state->services.haptics.impact(ImpactStyle::Light);
    // Without this early return, count 0 would make index 0 >= -1 true, and the finish case below
    // would count a question.
    if (m_state->count() == 0) {
        // A deck with nothing in it has nothing to count; Finish only closes it.
        requestDismiss();
        return;
    }
    // Finish on the last statement counts once here and then dismisses, which blocks any further
    // press.
    if (m_state->index >= m_state->count() - 1) {
        m_state->services.countQuestion();
        requestDismiss();
        return;
    }
    m_state->setPose(5.0, 0.95);
    m_state->services.mainQueue.asyncAfter(stepDelay, [state = m_state] {
        // As for Previous; a step that is dropped was never made, so it is not counted either.
        const bool lands = state->index < state->count() - 1;
        if (lands) {
            ++state->index;
            state->deckChanged();
        }
        state->setPose(0.0, 1.0);
        // Counting happens after the card returns to rest, and only if the step landed. For
        // example, with 5 statements and two quick presses at index 3: the first lands at 4 and
        // counts, and the second finds 4 < 4 false and does neither.
        if (lands)
            state->services.countQuestion();
    });
}
