#include "MemoryUserDefaults.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// Typed reads never convert: a value of another type reads as the default and stays stored.
class TestUserDefaults : public QObject
{
    Q_OBJECT

private slots:
    void typedReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<qint64>("asInteger");
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<bool>("isArray");
        const QDateTime when(QDate(2030, 5, 6), QTime(7, 8, 9), Qt::UTC);
        QTest::addRow("absent") << QVariant() << false << qint64(0) << false << false;
        QTest::addRow("true") << QVariant(true) << true << qint64(0) << false << false;
        QTest::addRow("false") << QVariant(false) << false << qint64(0) << false << false;
        QTest::addRow("integer 1")
            << QVariant::fromValue<qint64>(1) << false << qint64(1) << false << false;
        QTest::addRow("integer -5")
            << QVariant::fromValue<qint64>(-5) << false << qint64(-5) << false << false;
        QTest::addRow("real 2.0") << QVariant(2.0) << false << qint64(0) << false << false;
        QTest::addRow("string true") << QVariant(u"true"_s) << false << qint64(0) << false << false;
        QTest::addRow("string 12") << QVariant(u"12"_s) << false << qint64(0) << false << false;
        QTest::addRow("date") << QVariant(when) << false << qint64(0) << true << false;
        QTest::addRow("array") << QVariant(QVariantList { true }) << false << qint64(0) << false
                               << true;
        QTest::addRow("dict") << QVariant(QVariantMap { { u"a"_s, true } }) << false << qint64(0)
                              << false << false;
        QTest::addRow("data") << QVariant(QByteArray("1")) << false << qint64(0) << false << false;
    }

    void typedReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, asBool);
        QFETCH(qint64, asInteger);
        QFETCH(bool, isDate);
        QFETCH(bool, isArray);
        MemoryUserDefaults store;
        if (stored.isValid())
            store.insert(u"k"_s, stored);
        QCOMPARE(store.boolValue(u"k"_s), asBool);
        QCOMPARE(store.integer(u"k"_s), asInteger);
        QCOMPARE(store.date(u"k"_s).has_value(), isDate);
        QCOMPARE(store.array(u"k"_s).has_value(), isArray);
        QCOMPARE(store.object(u"k"_s), stored);
        QCOMPARE(store.writeCount(), 0);
    }

    void writesKeepTheirType()
    {
        MemoryUserDefaults store;
        store.setInteger(u"i"_s, 10);
        store.setBool(u"b"_s, true);
        store.setStringList(u"l"_s, { u"x"_s });
        QCOMPARE(store.object(u"i"_s).typeId(), QMetaType::LongLong);
        QCOMPARE(store.object(u"b"_s).typeId(), QMetaType::Bool);
        QCOMPARE(store.array(u"l"_s), QVariantList { u"x"_s });
    }

    void datesAreKeptToTheWholeSecond_data()
    {
        QTest::addColumn<QDateTime>("written");
        QTest::addColumn<QDateTime>("read");
        const auto utc = [](int y, int s, int ms) {
            return QDateTime(QDate(y, 1, 1), QTime(0, 0, s, ms), Qt::UTC);
        };
        QTest::addRow("after 1970") << utc(2026, 5, 999) << utc(2026, 5, 0);
        QTest::addRow("before 1970") << utc(1960, 5, 1) << utc(1960, 5, 0);
        QTest::addRow("local time")
            << QDateTime(QDate(2026, 3, 29), QTime(3, 30), QTimeZone("Europe/Berlin"))
            << QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);
    }

    void datesAreKeptToTheWholeSecond()
    {
        QFETCH(QDateTime, written);
        QFETCH(QDateTime, read);
        MemoryUserDefaults store;
        store.setDate(u"d"_s, written);
        QCOMPARE(store.date(u"d"_s), read);
        QCOMPARE(store.date(u"d"_s)->timeSpec(), Qt::UTC);
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
