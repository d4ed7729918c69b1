#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>

// Runs work later on the UI thread: each closure once, in order of due time, ties in the order
// they were scheduled. Nothing scheduled is ever cancelled.
class MainQueue
{
public:
    virtual ~MainQueue() = default;
    virtual void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};

// The app's queue, on the event loop of the thread that made it.
class TimerMainQueue final : public QObject, public MainQueue
{
    Q_OBJECT
public:
    explicit TimerMainQueue(QObject *parent = nullptr);
    void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) override;

private:
    void runDue();
    void arm();

    using Due = std::chrono::steady_clock::time_point;
    std::multimap<Due, std::function<void()>> m_work; // equal keys keep insertion order
    QTimer m_timer;
};
