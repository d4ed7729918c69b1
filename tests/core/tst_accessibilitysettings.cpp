/*
 * Tests how AccessibilitySettings takes the text scale and the animation setting reported from
 * outside the game. A numeric report within range is taken as it is, and one outside 0.8 to 2.0 is
 * clamped. A report that is zero, negative, not finite or not numeric at all is ignored. Every
 * clamped or ignored report must give exactly one warning that names its source. The changed
 * signal must fire only when the stored value really moves.
 */
#include "AccessibilitySettings.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class TestAccessibilitySettings : public QObject
{
    Q_OBJECT

private slots:
    // What the desktop reports comes from outside the game: each report is used, clamped or
    // ignored, and the last two say one line.
    void textScale_data()
    {
        QTest::addColumn<QVariant>("reported");
        QTest::addColumn<double>("expected");
        // Marks the rows that must produce the warning; every other row must stay silent.
        QTest::addColumn<bool>("complains");
        // Starts from 1.25, so an ignored report is seen to leave the size as it was.
        QTest::addRow("default") << QVariant(1.0) << 1.0 << false;
        QTest::addRow("large text") << QVariant(1.5) << 1.5 << false;
        QTest::addRow("least") << QVariant(0.8) << 0.8 << false;
        QTest::addRow("most") << QVariant(2.0) << 2.0 << false;
        // An integer is taken as a number, unlike the string and Boolean rows below.
        QTest::addRow("an integer") << QVariant(2) << 2.0 << false;
        // A positive value outside the range is clamped, whereas zero and negative values are
        // ignored and leave 1.25 in place.
        QTest::addRow("below the range") << QVariant(0.5) << 0.8 << true;
        QTest::addRow("above the range") << QVariant(3.0) << 2.0 << true;
        QTest::addRow("absurdly large") << QVariant(1e300) << 2.0 << true;
        QTest::addRow("zero") << QVariant(0.0) << 1.25 << true;
        QTest::addRow("negative") << QVariant(-1.5) << 1.25 << true;
        QTest::addRow("not a number")
            << QVariant(std::numeric_limits<double>::quiet_NaN()) << 1.25 << true;
        QTest::addRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << 1.25
                                  << true;
        // A string is ignored even when it reads as a valid scale; the report has to arrive as a
        // number.
        QTest::addRow("a string") << QVariant(u"2.0"_s) << 1.25 << true;
        QTest::addRow("a Boolean") << QVariant(true) << 1.25 << true;
        QTest::addRow("nothing") << QVariant() << 1.25 << true;
    }

    void textScale()
    {
        QFETCH(QVariant, reported);
        QFETCH(double, expected);
        QFETCH(bool, complains);
        AccessibilitySettings settings;
        settings.setTextScale(1.25);
        // The spy is made after the starting value is set, so only the report's own change is
        // counted.
        QSignalSpy changed(&settings, &AccessibilitySettings::textScaleChanged);
        if (complains)
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(u"^tovarin: text size from the desktop portal: .+$"_s));
        // Any other warning fails the row. Together with ignoreMessage, this means a complaining
        // row gives exactly the one expected line and a clean row gives none.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        settings.reportTextScale(reported, u"the desktop portal"_s);
        QCOMPARE(settings.textScale(), expected);
        // Only rows that end back at 1.25 leave the signal silent. For example, 3.0 clamps to 2.0
        // and fires once, while 0.0 is ignored and fires nothing.
        QCOMPARE(changed.size(), expected == 1.25 ? 0 : 1);
    }

    void animations_data()
    {
        QTest::addColumn<QVariant>("reported");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("complains");
        QTest::addRow("off") << QVariant(false) << false << false;
        QTest::addRow("on") << QVariant(true) << true << false;
        // Zero is not read as false: only a Boolean is accepted, and the setting stays on.
        QTest::addRow("a number") << QVariant(0) << true << true;
        QTest::addRow("a string") << QVariant(u"false"_s) << true << true;
    }

    void animations()
    {
        QFETCH(QVariant, reported);
        QFETCH(bool, expected);
        QFETCH(bool, complains);
        AccessibilitySettings settings;
        QSignalSpy changed(&settings, &AccessibilitySettings::animationsEnabledChanged);
        if (complains)
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(u"^tovarin: animation setting from a test: .+$"_s));
        QTest::failOnWarning(QRegularExpression(u"."_s));
        settings.reportAnimationsEnabled(reported, u"a test"_s);
        QCOMPARE(settings.animationsEnabled(), expected);
        // The setting starts enabled, as the rejected rows show, so only the "off" row changes it
        // and emits.
        QCOMPARE(changed.size(), expected ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestAccessibilitySettings)
#include "tst_accessibilitysettings.moc"
