/*
 * Checks Spring's closed-form motion against a separate numerical integration of the damped spring
 * equation, both for the card's settings and for the other damping regimes. It then checks the
 * shape a player sees: when the card peaks, how far it overshoots and when it comes to rest. It
 * also checks that retargeting mid-flight keeps position and velocity unbroken. Finally it checks
 * that SpringValue, advanced frame by frame, follows the same curve and stops, and that with
 * animation off it jumps straight to its target.
 */
#include "CardSpring.h"
#include "SpringValue.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// The spring's equation, stepped with small fourth-order Runge–Kutta steps: an independent
// reference for the closed form.
struct Integrated
{
    double k;
    double c;
    double x;
    double v;
    double target;

    void run(double seconds, int steps)
    {
        const double h = seconds / steps;
        // Unit mass: acceleration is -k times the offset from the target minus c times the
        // velocity.
        const auto acc = [&](double px, double pv) { return -k * (px - target) - c * pv; };
        // Classic fourth-order step: slopes are taken at the start, twice at the midpoint and at
        // the end, then weighted 1, 2, 2, 1 over 6. Each run continues from where the previous run
        // stopped.
        for (int i = 0; i < steps; ++i) {
            const double k1x = v, k1v = acc(x, v);
            const double k2x = v + h / 2 * k1v, k2v = acc(x + h / 2 * k1x, v + h / 2 * k1v);
            const double k3x = v + h / 2 * k2v, k3v = acc(x + h / 2 * k2x, v + h / 2 * k2v);
            const double k4x = v + h * k3v, k4v = acc(x + h * k3x, v + h * k3v);
            x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
            v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        }
    }
};

} // namespace

class TestCardSpring : public QObject
{
    Q_OBJECT

private slots:
    // Against the stepped equation, for the card and for the other damping regimes.
    void matchesTheEquation_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addRow("card tilt") << 0.6 << 0.8 << 0.0 << 5.0;
        QTest::addRow("card back to rest") << 0.6 << 0.8 << -10.0 << 0.0;
        QTest::addRow("card scale") << 0.6 << 0.8 << 1.0 << 0.95;
        QTest::addRow("critically damped") << 0.5 << 1.0 << 0.0 << 390.0;
        QTest::addRow("overdamped") << 0.5 << 1.6 << 3.0 << -2.0;
        QTest::addRow("lightly damped") << 0.4 << 0.1 << 0.0 << 1.0;
    }

    void matchesTheEquation()
    {
        QFETCH(double, response);
        QFETCH(double, fraction);
        QFETCH(double, from);
        QFETCH(double, to);
        Spring spring = Spring::fromResponse(response, fraction);
        // The spring is set at 10 s and read at 10 + t, which checks that its curve is measured
        // from the time it was last set.
        spring.reset(from, 10.0);
        spring.setTarget(to, 10.0);
        // The reference starts at rest, at the same point, with the spring's own stiffness and
        // damping.
        Integrated reference { spring.stiffness(), spring.damping(), from, 0.0, to };
        // The tolerance grows with the size of the move: for 0 to 390 the position may differ by
        // up to 3.9e-5, while small moves such as 1 to 0.95 keep the absolute 1e-7.
        const double scale = std::max(1.0, std::abs(to - from));
        double t = 0.0;
        // The checks fall at the running sums t = 0.016, 0.066, 0.166, 0.416, 0.916 and 1.916 s,
        // covering both the first frame and the tail of the motion.
        for (double step : { 0.016, 0.05, 0.1, 0.25, 0.5, 1.0 }) {
            reference.run(step, 4000);
            t += step;
            QVERIFY2(std::abs(spring.position(10.0 + t) - reference.x) < 1e-7 * scale,
                qPrintable(QString::number(t)));
            QVERIFY2(std::abs(spring.velocity(10.0 + t) - reference.v) < 1e-6 * scale,
                qPrintable(QString::number(t)));
        }
    }

    // The card's motion as a player sees it, the phone's spring of response 0.6 s and damping
    // fraction 0.8: one overshoot of about 1.5 %, at its highest half a second in, then at rest
    // well within two seconds.
    void cardMotion()
    {
        Spring spring = cardSpring();
        spring.reset(0.0, 0.0);
        spring.setTarget(5.0, 0.0);
        double peak = 0.0;
        double peakAt = 0.0;
        // Sampling every millisecond over two seconds is fine enough to place the peak within the
        // 0.01 s allowed.
        for (double t = 0.0; t < 2.0; t += 0.001) {
            if (spring.position(t) > peak) {
                peak = spring.position(t);
                peakAt = t;
            }
        }
        QVERIFY2(std::abs(peakAt - 0.5) < 0.01, qPrintable(QString::number(peakAt)));
        // The overshoot is measured relative to the 5.0 move, so 1.5 % means a peak near 5.075.
        const double overshoot = (peak - 5.0) / 5.0;
        QVERIFY2(overshoot > 0.014 && overshoot < 0.016, qPrintable(QString::number(overshoot)));
        // The spring is still moving at its peak, but counts as settled by two seconds.
        QVERIFY(!spring.isSettled(0.5));
        QVERIFY(spring.isSettled(2.0));
        QVERIFY(std::abs(spring.position(5.0) - 5.0) < 1e-9);
    }

    // A tilt followed 0.1 s later by the return to rest: no jump in position or speed.
    void retargetIsContinuous_data()
    {
        QTest::addColumn<double>("at");
        QTest::addRow("after 0.1 s") << 0.1;
        QTest::addRow("after 0.2 s") << 0.2;
        // These rows cover retargeting before any motion has started and after the spring has
        // already settled.
        QTest::addRow("at once") << 0.0;
        QTest::addRow("long after") << 3.0;
    }

    void retargetIsContinuous()
    {
        QFETCH(double, at);
        Spring spring = cardSpring();
        spring.reset(0.0, 0.0);
        spring.setTarget(5.0, 0.0);
        const double position = spring.position(at);
        const double speed = spring.velocity(at);
        spring.setTarget(0.0, at);
        // Exact equality is required: retargeting must carry over the state at that moment, not an
        // approximation of it.
        QCOMPARE(spring.position(at), position);
        QCOMPARE(spring.velocity(at), speed);
        // And from there it follows the equation with the new target.
        Integrated reference { spring.stiffness(), spring.damping(), position, speed, 0.0 };
        reference.run(0.3, 4000);
        QVERIFY(std::abs(spring.position(at + 0.3) - reference.x) < 1e-7);
        QVERIFY(spring.isSettled(at + 3.0));
    }

    void springValueFollowsFrames()
    {
        SpringValue value;
        QSignalSpy running(&value, &SpringValue::runningChanged);
        // snapTo sets the value without starting motion.
        value.snapTo(1.0);
        QCOMPARE(value.value(), 1.0);
        QVERIFY(!value.running());
        value.setTarget(0.95);
        QVERIFY(value.running());
        Spring reference = cardSpring();
        reference.reset(1.0, 0.0);
        reference.setTarget(0.95, 0.0);
        // Frames of any length land on the same curve.
        double t = 0.0;
        // Frames of uneven length must land on the closed form to within 1e-12, so the result does
        // not depend on how time is sliced into frames.
        for (double frame : { 0.016, 0.007, 0.033, 0.016 }) {
            value.advance(frame);
            t += frame;
            QVERIFY(std::abs(value.value() - reference.position(t)) < 1e-12);
        }
        value.setTarget(1.0);
        // The reference is retargeted at the same moment, so a mid-flight change follows the same
        // rule as Spring::setTarget.
        reference.setTarget(1.0, t);
        value.advance(0.05);
        QVERIFY(std::abs(value.value() - reference.position(t + 0.05)) < 1e-12);
        // At most 300 frames of 1/60 s, which is five seconds, well past the card's settling time.
        for (int i = 0; i < 300 && value.running(); ++i)
            value.advance(1.0 / 60);
        QVERIFY(!value.running());
        QCOMPARE(value.value(), 1.0);
        // Exactly two changes: on at the first setTarget and off when settled. Retargeting while
        // already running adds none.
        QCOMPARE(running.size(), 2);
    }

    // Reduced motion: a target is reached at once, and one switched off mid-flight lands.
    void springValueWithoutMotion()
    {
        SpringValue value;
        value.snapTo(0.0);
        value.setTarget(5.0);
        value.advance(0.05);
        QVERIFY(value.running());
        QVERIFY(value.value() > 0.0 && value.value() < 5.0);
        // Turning animation off mid-flight stops the motion and lands the value on the pending
        // target.
        value.setAnimated(false);
        QVERIFY(!value.running());
        QCOMPARE(value.value(), 5.0);
        QSignalSpy running(&value, &SpringValue::runningChanged);
        // With animation off, a new target is reached at once, and running never turns on.
        value.setTarget(-5.0);
        QCOMPARE(value.value(), -5.0);
        QCOMPARE(value.target(), -5.0);
        QVERIFY(!value.running());
        QCOMPARE(running.size(), 0);
        value.setAnimated(true);
        value.setTarget(0.0);
        QVERIFY(value.running());
        // Once animation is back on, the next target animates from where the value stood, so it
        // has not moved yet.
        QCOMPARE(value.value(), -5.0);
    }
};

QTEST_GUILESS_MAIN(TestCardSpring)
#include "tst_cardspring.moc"
