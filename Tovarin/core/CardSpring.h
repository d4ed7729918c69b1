#pragma once

// A damped spring of unit mass, evaluated in closed form rather than stepped, so that its
// position at any time is exact and independent of the frame rate. A new target taken mid-flight
// starts from the current position and velocity, so the motion stays smooth.
class Spring
{
public:
    // From a response (period of the undamped spring, seconds) and a damping fraction.
    static Spring fromResponse(double response, double dampingFraction);

    Spring(double stiffness, double damping);

    // Starts at rest at `value`, at time `now` (seconds).
    void reset(double value, double now);
    // Moves towards `target` from wherever the spring is at `now`.
    void setTarget(double target, double now);

    [[nodiscard]] double position(double now) const;
    [[nodiscard]] double velocity(double now) const;
    [[nodiscard]] double target() const { return m_target; }
    // Near enough to its target, and slow enough, that no one could see it move any more.
    [[nodiscard]] bool isSettled(double now, double tolerance = 1e-3) const;

    [[nodiscard]] double stiffness() const { return m_stiffness; }
    [[nodiscard]] double damping() const { return m_damping; }

private:
    // Offset from the target and its velocity, `dt` seconds after the last retarget.
    void state(double dt, double *offset, double *speed) const;

    double m_stiffness;
    double m_damping;
    double m_target = 0.0;
    double m_start = 0.0; // time of the last retarget
    double m_offset0 = 0.0; // offset from the target then
    double m_velocity0 = 0.0;
};

// The deck card's spring, and any SpringValue's until it is given another: a period in seconds and
// a damping fraction a little under critical, so the card settles without a visible bounce.
inline constexpr double cardSpringResponse = 0.6;
inline constexpr double cardSpringDampingFraction = 0.8;
[[nodiscard]] Spring cardSpring();
