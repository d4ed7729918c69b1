/*
 * Models a unit-mass damped spring by storing only its offset and velocity at the last retarget
 * time. position, velocity and isSettled each evaluate the closed-form solution from that moment.
 * setTarget folds the current motion into a fresh start, so position and speed stay continuous
 * across retargets.
 */
#include "CardSpring.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double twoPi = 2.0 * std::numbers::pi;
}

Spring Spring::fromResponse(double response, double dampingFraction)
{
    // Stiffness is omega squared and damping is 2·fraction·omega. For the card, 0.6 s gives omega
    // ≈ 10.47, stiffness ≈ 109.7 and damping ≈ 16.8 at 0.8.
    const double omega = twoPi / response;
    return Spring(omega * omega, 2.0 * dampingFraction * omega);
}

Spring::Spring(double stiffness, double damping)
    : m_stiffness(stiffness)
    , m_damping(damping)
{ }

void Spring::reset(double value, double now)
{
    m_target = value;
    m_start = now;
    m_offset0 = 0.0;
    m_velocity0 = 0.0;
}

void Spring::setTarget(double target, double now)
{
    double offset = 0.0;
    double speed = 0.0;
    // The current state must be read before m_target and m_start are overwritten, since it is
    // measured from them.
    state(now - m_start, &offset, &speed);
    const double position = m_target + offset;
    m_target = target;
    m_start = now;
    // The offset is taken from the new target: at position 0 heading to 1, offset0 is -1, and the
    // velocity carries over unchanged.
    m_offset0 = position - target;
    m_velocity0 = speed;
}

double Spring::position(double now) const
{
    double offset = 0.0;
    double speed = 0.0;
    state(now - m_start, &offset, &speed);
    return m_target + offset;
}

double Spring::velocity(double now) const
{
    double offset = 0.0;
    double speed = 0.0;
    state(now - m_start, &offset, &speed);
    return speed;
}

bool Spring::isSettled(double now, double tolerance) const
{
    double offset = 0.0;
    double speed = 0.0;
    state(now - m_start, &offset, &speed);
    return std::abs(offset) < tolerance && std::abs(speed) < tolerance;
}

// x'' + c x' + k x = 0 for the offset x, solved in closed form for each damping regime.
void Spring::state(double dt, double *offset, double *speed) const
{
    const double x0 = m_offset0;
    const double v0 = m_velocity0;
    // At or before the start time the initial state is returned as it is; with no offset and no
    // speed the spring simply stays at rest.
    if (dt <= 0.0 || (x0 == 0.0 && v0 == 0.0)) {
        *offset = dt <= 0.0 ? x0 : 0.0;
        *speed = dt <= 0.0 ? v0 : 0.0;
        return;
    }
    const double omega0 = std::sqrt(m_stiffness);
    // This recovers the damping fraction; with fromResponse it is the fraction given, 0.8 for the
    // card, so the underdamped branch runs.
    const double zeta = m_damping / (2.0 * omega0);
    if (zeta < 1.0) {
        const double omegaD = omega0 * std::sqrt(1.0 - zeta * zeta);
        const double decay = std::exp(-zeta * omega0 * dt);
        const double a = x0;
        // b fits the sine term so that the speed at dt = 0 equals v0.
        const double b = (v0 + zeta * omega0 * x0) / omegaD;
        const double c = std::cos(omegaD * dt);
        const double s = std::sin(omegaD * dt);
        *offset = decay * (a * c + b * s);
        *speed
            = decay * ((b * omegaD - zeta * omega0 * a) * c - (a * omegaD + zeta * omega0 * b) * s);
    } else if (zeta == 1.0) {
        // This branch runs only when zeta computes to exactly 1.0; a value a hair above it takes
        // the overdamped branch.
        const double decay = std::exp(-omega0 * dt);
        const double b = v0 + omega0 * x0;
        *offset = decay * (x0 + b * dt);
        *speed = decay * (b - omega0 * (x0 + b * dt));
    } else {
        const double root = omega0 * std::sqrt(zeta * zeta - 1.0);
        const double r1 = -zeta * omega0 + root;
        const double r2 = -zeta * omega0 - root;
        // c1 and c2 solve c1 + c2 = x0 and c1·r1 + c2·r2 = v0.
        const double c2 = (v0 - r1 * x0) / (r2 - r1);
        const double c1 = x0 - c2;
        *offset = c1 * std::exp(r1 * dt) + c2 * std::exp(r2 * dt);
        *speed = c1 * r1 * std::exp(r1 * dt) + c2 * r2 * std::exp(r2 * dt);
    }
}

Spring cardSpring()
{
    return Spring::fromResponse(cardSpringResponse, cardSpringDampingFraction);
}
