#include "MemoryUserDefaults.h"
#include "StoredKeys.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The stored names are the settings file's format: players' files already hold them, so a
// rename in code would silently orphan their progress. The table's names against the names
// written out here on purpose, and what each reads as when its value is absent or of another
// type, through the store's typed reads.
class TestStoredKeys : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("stored");
        const auto row = [](const QString &used, const char *stored) {
            QTest::addRow("%s", stored) << used << QString::fromLatin1(stored);
        };
        row(StoredKeys::hasCompletedOnboarding.key, "hasCompletedOnboarding");
        row(StoredKeys::hapticsEnabled.key, "hapticsEnabled");
        row(StoredKeys::favoriteQuestions.key, "FavoriteQuestions");
        row(StoredKeys::reviewInstallDate.key, "review_installDate");
        row(StoredKeys::reviewQuestionCount.key, "review_questionCount");
        row(StoredKeys::reviewPromptedAfterOnboarding.key, "review_promptedAfterOnboarding");
        row(StoredKeys::reviewPromptedAfterTenQuestions.key, "review_promptedAfterTenQuestions");
        row(StoredKeys::reviewPromptedOnSecondDay.key, "review_promptedOnSecondDay");
        row(StoredKeys::reviewLastPromptDate.key, "review_lastPromptDate");
    }

    void names()
    {
        QFETCH(QString, used);
        QFETCH(QString, stored);
        QCOMPARE(used, stored);
    }

    // Each typed read on a store holding every kind of value under its key: only a value of the
    // setting's own type is read, anything else reads as the table's value for an absent key.
    void typedReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        const QDateTime date(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        QTest::addRow("absent") << QVariant();
        QTest::addRow("true") << QVariant(true);
        QTest::addRow("false") << QVariant(false);
        QTest::addRow("integer 7") << QVariant::fromValue<qint64>(7);
        QTest::addRow("integer 0") << QVariant::fromValue<qint64>(0);
        QTest::addRow("integer -5") << QVariant::fromValue<qint64>(-5);
        QTest::addRow("real 1.0") << QVariant(1.0);
        QTest::addRow("string \"true\"") << QVariant(u"true"_s);
        QTest::addRow("string \"12\"") << QVariant(u"12"_s);
        QTest::addRow("date") << QVariant(date);
        QTest::addRow("array") << QVariant(QVariantList { u"x"_s });
        QTest::addRow("dict") << QVariant(QVariantMap { { u"x"_s, true } });
        QTest::addRow("data") << QVariant(QByteArray("1"));
    }

    void typedReads()
    {
        QFETCH(QVariant, stored);
        const BoolSetting offByDefault { u"b"_s, false };
        const BoolSetting onByDefault { u"b"_s, true };
        const IntegerSetting integer { u"b"_s, 42 };
        const DateSetting date { u"b"_s };
        const ArraySetting array { u"b"_s };
        MemoryUserDefaults defaults;
        if (stored.isValid())
            defaults.insert(u"b"_s, stored);
        const int type = stored.typeId();

        QCOMPARE(defaults.value(offByDefault), type == QMetaType::Bool && stored.toBool());
        QCOMPARE(defaults.value(onByDefault), type != QMetaType::Bool || stored.toBool());
        QCOMPARE(defaults.value(integer), type == QMetaType::LongLong ? stored.toLongLong() : 42);
        QCOMPARE(defaults.value(date).has_value(), type == QMetaType::QDateTime);
        QCOMPARE(defaults.value(array).has_value(), type == QMetaType::QVariantList);
        // Reading never repairs or removes.
        QCOMPARE(defaults.object(u"b"_s), stored);
        QCOMPARE(defaults.writeCount(), 0);
    }

    // What the game reads when a player's file has none of its keys.
    void absentReads()
    {
        MemoryUserDefaults defaults;
        QCOMPARE(defaults.value(StoredKeys::hasCompletedOnboarding), false);
        QCOMPARE(defaults.value(StoredKeys::hapticsEnabled), true);
        QCOMPARE(defaults.value(StoredKeys::reviewQuestionCount), 0);
        QCOMPARE(defaults.value(StoredKeys::reviewPromptedAfterOnboarding), false);
        QVERIFY(!defaults.value(StoredKeys::favoriteQuestions));
        QVERIFY(!defaults.value(StoredKeys::reviewInstallDate));
    }
};

QTEST_GUILESS_MAIN(TestStoredKeys)
#include "tst_storedkeys.moc"
