/*
 * Checks an in-memory settings store through its typed writes and reads. Integer and bool settings
 * keep one stored type (qint64 and bool) whatever the input. Writing an invalid date leaves the
 * key empty and is not counted as a write. Dates come back in UTC with the milliseconds dropped.
 */
#include "MemoryUserDefaults.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// What the typed writes store; what the typed reads make of every kind of value is tst_storedkeys'.
class TestUserDefaults : public QObject
{
    Q_OBJECT

private slots:
    void writesKeepTheirType()
    {
        MemoryUserDefaults store;
        store.setValue(IntegerSetting { u"i"_s }, 10);
        store.setValue(BoolSetting { u"b"_s, true }, false);
        store.setValue(DateSetting { u"d"_s }, QDateTime());
        QCOMPARE(store.object(u"i"_s), QVariant::fromValue<qint64>(10));
        QCOMPARE(store.object(u"i"_s).typeId(), QMetaType::LongLong);
        QCOMPARE(store.object(u"b"_s), QVariant(false));
        QCOMPARE(store.object(u"b"_s).typeId(), QMetaType::Bool);
        // An invalid date is no moment to keep.
        QCOMPARE(store.object(u"d"_s), QVariant());
        // Three writes were made, but the invalid date stored nothing, so only two are counted.
        QCOMPARE(store.writeCount(), 2);
    }

    void datesAreKeptToTheWholeSecond_data()
    {
        QTest::addColumn<QDateTime>("written");
        QTest::addColumn<QDateTime>("read");
        const auto utc = [](int y, int s, int ms) {
            return QDateTime(QDate(y, 1, 1), QTime(0, 0, s, ms), Qt::UTC);
        };
        // The milliseconds are dropped, not rounded: 5.999 s reads as 5 s.
        QTest::addRow("after 1970") << utc(2026, 5, 999) << utc(2026, 5, 0);
        // Before 1970 the count from the epoch is negative, so cutting toward zero would give
        // second 6; reading second 5 means cutting toward the earlier second.
        QTest::addRow("before 1970") << utc(1960, 5, 1) << utc(1960, 5, 0);
        // On this date 03:30 in Berlin is summer time, UTC+2, so it reads back as 01:30 UTC.
        QTest::addRow("local time")
            << QDateTime(QDate(2026, 3, 29), QTime(3, 30), QTimeZone("Europe/Berlin"))
            << QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);
    }

    void datesAreKeptToTheWholeSecond()
    {
        QFETCH(QDateTime, written);
        QFETCH(QDateTime, read);
        const DateSetting date { u"d"_s };
        MemoryUserDefaults store;
        store.setValue(date, written);
        QCOMPARE(store.value(date), read);
        // A date written in a local zone still comes back in UTC, not in the zone it was written
        // in.
        QCOMPARE(store.value(date)->timeSpec(), Qt::UTC);
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
