#pragma once

#include <QAnimationDriver>

#include <chrono>

// Every animation moves exactly one frame of `step` per advance(), however long the frame took to
// draw: frames are counted, never timed.
class StepDriver final : public QAnimationDriver
{
public:
    explicit StepDriver(std::chrono::milliseconds step)
        : m_step(step)
    { }

    void advance() override
    {
        m_elapsed += m_step.count();
        advanceAnimation();
    }
    [[nodiscard]] qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        // The unified timer adds this to the time it started us at.
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    std::chrono::milliseconds m_step;
    qint64 m_elapsed = 0;
};
