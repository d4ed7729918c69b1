/*
 * Wraps a Spring with its own clock, m_time, which only advance moves forward. value is the
 * spring's position at that time, and running says whether advance still has work to do. setTarget
 * retargets the spring from the current time, or snaps on the first target and whenever animation
 * is off. Changing the response or damping rebuilds the spring from the current value and keeps
 * its target.
 */
#include "SpringValue.h"

#include <cmath>

SpringValue::SpringValue(QObject *parent)
    : QObject(parent)
    , m_spring(cardSpring())
{ }

void SpringValue::setTarget(double target)
{
    if (!m_hasTarget || !m_animated) {
        m_hasTarget = true;
        snapTo(target);
        return;
    }
    // An unchanged target emits nothing and leaves running as it is.
    if (target == m_spring.target())
        return;
    m_spring.setTarget(target, m_time);
    emit targetChanged();
    setRunning(true);
}

void SpringValue::setAnimated(bool animated)
{
    if (animated == m_animated)
        return;
    m_animated = animated;
    emit animatedChanged();
    // Switched off mid-flight: the value lands where it was going.
    if (!m_animated && m_running)
        snapTo(m_spring.target());
}

void SpringValue::setResponse(double response)
{
    // A zero or negative response is ignored.
    if (response <= 0.0 || response == m_response)
        return;
    m_response = response;
    rebuild();
}

void SpringValue::setDampingFraction(double fraction)
{
    // A negative damping fraction is ignored, but zero is accepted.
    if (fraction < 0.0 || fraction == m_dampingFraction)
        return;
    m_dampingFraction = fraction;
    rebuild();
}

void SpringValue::setPrecision(double precision)
{
    // Written as !(precision > 0.0) so that NaN is rejected along with zero and negatives.
    if (!(precision > 0.0) || precision == m_precision)
        return;
    m_precision = precision;
    emit springChanged();
}

void SpringValue::rebuild()
{
    const double target = m_spring.target();
    m_spring = Spring::fromResponse(m_response, m_dampingFraction);
    // Restarts the new spring from the current value at the current time, then restores the target
    // it had.
    m_spring.reset(m_value, m_time);
    m_spring.setTarget(target, m_time);
    emit springChanged();
}

void SpringValue::advance(double seconds)
{
    if (!m_running)
        return;
    m_time += seconds;
    // A 60 Hz frame's move.
    constexpr double frame = 1.0 / 60.0;
    // For example, with precision 0.5: at 0.3 from the target moving 12 per second, a frame moves
    // 0.2, so the spring settles; moving 60 per second, a frame moves 1.0, and it keeps running.
    const bool settled = std::abs(m_spring.position(m_time) - m_spring.target()) < m_precision
        && std::abs(m_spring.velocity(m_time)) * frame < m_precision;
    // On settling, the value lands exactly on the target rather than near it.
    const double value = settled ? m_spring.target() : m_spring.position(m_time);
    if (value != m_value) {
        m_value = value;
        emit valueChanged();
    }
    if (settled)
        setRunning(false);
}

void SpringValue::snapTo(double value)
{
    m_hasTarget = true;
    const bool targetMoved = m_spring.target() != value;
    m_spring.reset(value, m_time);
    if (m_value != value) {
        m_value = value;
        emit valueChanged();
    }
    if (targetMoved)
        emit targetChanged();
    // A snap always leaves the spring at rest, so advance does nothing until a new target arrives.
    setRunning(false);
}

void SpringValue::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}
