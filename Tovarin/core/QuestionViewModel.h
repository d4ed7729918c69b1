#pragma once

#include "Theme.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class HapticFeedback;
class MainQueue;
class RandomSource;

// What a deck acts through, handed over by the game that opens it. A step still pending on the
// queue uses the random source and the count, so those must outlive the queue or its steps.
struct DeckServices
{
    HapticFeedback &haptics;
    MainQueue &mainQueue;
    RandomSource &random;
    // Each forward move that lands, and each finish: what the review scheduler counts.
    std::function<void()> countQuestion;
};

// The state and actions of the deck screen: one theme's statements dealt one at a time.
//
// Each action runs in two phases: at the press a haptic and a tilt of the card, then after a
// short delay on the main queue the move itself and the card's return to rest. Pending second
// phases are never cancelled; they land even after the screen has closed.
class QuestionViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Theme theme READ theme CONSTANT)
    Q_PROPERTY(qint64 currentQuestionIndex READ currentQuestionIndex NOTIFY deckChanged)
    Q_PROPERTY(bool isShuffled READ isShuffled NOTIFY deckChanged)
    Q_PROPERTY(QStringList shuffledQuestions READ shuffledQuestions NOTIFY deckChanged)
    Q_PROPERTY(QStringList activeQuestions READ activeQuestions NOTIFY deckChanged)
    Q_PROPERTY(QString currentQuestion READ currentQuestion NOTIFY deckChanged)
    Q_PROPERTY(QString cardText READ cardText NOTIFY deckChanged)
    Q_PROPERTY(bool isLastQuestion READ isLastQuestion NOTIFY deckChanged)
    Q_PROPERTY(bool isPreviousAvailable READ isPreviousAvailable NOTIFY deckChanged)
    Q_PROPERTY(int position READ position NOTIFY deckChanged)
    Q_PROPERTY(int total READ total NOTIFY deckChanged)
    Q_PROPERTY(double rotationAngle READ rotationAngle NOTIFY poseChanged)
    Q_PROPERTY(double scaleEffect READ scaleEffect NOTIFY poseChanged)
    Q_PROPERTY(bool isDismissed READ isDismissed NOTIFY isDismissedChanged)

public:
    static constexpr std::chrono::milliseconds stepDelay { 100 };
    static constexpr std::chrono::milliseconds shuffleDelay { 200 };

    QuestionViewModel(const Theme &theme, const DeckServices &services, QObject *parent = nullptr);
    ~QuestionViewModel() override;

    [[nodiscard]] Theme theme() const;

    [[nodiscard]] qint64 currentQuestionIndex() const;
    [[nodiscard]] bool isShuffled() const;
    [[nodiscard]] QStringList shuffledQuestions() const;
    [[nodiscard]] QStringList activeQuestions() const;
    [[nodiscard]] QString currentQuestion() const;
    [[nodiscard]] QString cardText() const;
    [[nodiscard]] bool isLastQuestion() const;
    [[nodiscard]] bool isPreviousAvailable() const;
    [[nodiscard]] int position() const;
    [[nodiscard]] int total() const;
    [[nodiscard]] double rotationAngle() const;
    [[nodiscard]] double scaleEffect() const;
    // Once the screen has asked to close, every action is ignored: a second Finish or a key
    // held through the slide-out must not count again.
    [[nodiscard]] bool isDismissed() const;

    Q_INVOKABLE void closeDeck();
    Q_INVOKABLE void toggleShuffle();
    Q_INVOKABLE void previousQuestion();
    Q_INVOKABLE void nextQuestion();

signals:
    void deckChanged();
    void poseChanged();
    // The screen should close: the close button, or Finish on the last statement.
    void dismiss();
    void isDismissedChanged();

private:
    void requestDismiss();

    struct State;
    // Shared with pending second phases, which may outlive this object.
    std::shared_ptr<State> m_state;
};
