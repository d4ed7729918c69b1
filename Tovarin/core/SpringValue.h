#pragma once

#include "CardSpring.h"

#include <QObject>

// A spring-driven number for the screens: set `target`, call `advance` with the frame time, read
// `value`. QtCore only, so the same curve is used everywhere and tests can drive it.
class SpringValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double response READ response WRITE setResponse NOTIFY springChanged)
    Q_PROPERTY(
        double dampingFraction READ dampingFraction WRITE setDampingFraction NOTIFY springChanged)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)
    Q_PROPERTY(double precision READ precision WRITE setPrecision NOTIFY springChanged)

public:
    explicit SpringValue(QObject *parent = nullptr);

    [[nodiscard]] double target() const { return m_spring.target(); }
    // The first target is where the value starts, at rest; later ones are sprung to.
    void setTarget(double target);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] double response() const { return m_response; }
    void setResponse(double response);
    [[nodiscard]] double dampingFraction() const { return m_dampingFraction; }
    void setDampingFraction(double fraction);
    // Off for a player who asked for reduced motion: each new target is reached at once.
    [[nodiscard]] bool animated() const { return m_animated; }
    void setAnimated(bool animated);

    // The least change of the value that shows: the spring comes to rest, on its target, once
    // it is nearer than that and moves less than that in a frame. A value drawn in pixels rests
    // within half a device pixel, where the picture stops changing, instead of drawing frames
    // that change nothing for the spring's last tenths of a second.
    [[nodiscard]] double precision() const { return m_precision; }
    void setPrecision(double precision);

    // Moves the clock on by `seconds` and updates the value.
    Q_INVOKABLE void advance(double seconds);
    // Jumps to `value` at rest.
    Q_INVOKABLE void snapTo(double value);

signals:
    void targetChanged();
    void valueChanged();
    void runningChanged();
    void springChanged();
    void animatedChanged();

private:
    void setRunning(bool running);
    void rebuild();

    double m_response = cardSpringResponse;
    double m_dampingFraction = cardSpringDampingFraction;
    Spring m_spring;
    double m_time = 0.0;
    double m_value = 0.0;
    bool m_running = false;
    bool m_hasTarget = false;
    bool m_animated = true;
    double m_precision = 1e-3;
};
