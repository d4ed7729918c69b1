/*
 * Checks that HapticFeedback reads the hapticsEnabled key at each call and sends impacts to the
 * sink only while it is on. Only a stored boolean false turns it off; an absent key and values of
 * other types leave it on. Every impact style is passed through unchanged, and the store is never
 * written.
 */
#include "HapticFeedback.h"
#include "ServiceDoubles.h"
#include "StoredKeys.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestHapticFeedback : public QObject
{
    Q_OBJECT

private slots:
    void preference_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("enabled");
        // An absent key leaves haptics on.
        QTest::addRow("absent") << QVariant() << true;
        QTest::addRow("true") << QVariant(true) << true;
        QTest::addRow("false") << QVariant(false) << false;
        // These rows keep haptics on: only a real boolean false turns them off.
        QTest::addRow("string \"false\"") << QVariant(u"false"_s) << true;
        QTest::addRow("integer 0") << QVariant::fromValue<qint64>(0) << true;
        QTest::addRow("array [false]") << QVariant(QVariantList { false }) << true;
    }

    void preference()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        ServiceDoubles services;
        HapticFeedback haptics(services.defaults, services.impactSink);
        // Inserted after construction, so the value must be read when called, not when built.
        if (stored.isValid())
            services.defaults.insert(StoredKeys::hapticsEnabled.key, stored);
        QCOMPARE(haptics.isEnabled(), enabled);
        haptics.impact(ImpactStyle::Light);
        haptics.softImpact();
        const QList<ImpactStyle::Value> expected = enabled
            ? QList { ImpactStyle::Light, ImpactStyle::Soft }
            : QList<ImpactStyle::Value> {};
        QCOMPARE(services.impactSink.impacts, expected);
        // Only read, never written.
        QCOMPARE(services.defaults.writeCount(), 0);
        QCOMPARE(services.defaults.object(StoredKeys::hapticsEnabled.key), stored);
    }

    void everyStyleReachesTheSink()
    {
        ServiceDoubles services;
        HapticFeedback haptics(services.defaults, services.impactSink);
        const QList all { ImpactStyle::Light, ImpactStyle::Medium, ImpactStyle::Heavy,
            ImpactStyle::Soft, ImpactStyle::Rigid };
        // Each style is sent in order, with nothing added or merged.
        for (auto style : all)
            haptics.impact(style);
        QCOMPARE(services.impactSink.impacts, all);
    }

    void changeTakesEffectAtTheNextCall()
    {
        ServiceDoubles services;
        HapticFeedback haptics(services.defaults, services.impactSink);
        haptics.softImpact();
        // On, off, on, on: the second call is lost, leaving three Soft impacts.
        services.defaults.insert(StoredKeys::hapticsEnabled.key, false);
        haptics.softImpact();
        services.defaults.insert(StoredKeys::hapticsEnabled.key, true);
        haptics.softImpact();
        haptics.softImpact();
        QCOMPARE(services.impactSink.impacts, QList<ImpactStyle::Value>(3, ImpactStyle::Soft));
    }
};

QTEST_GUILESS_MAIN(TestHapticFeedback)
#include "tst_hapticfeedback.moc"
