/*
 * Checks how FavoritesManager reads the favorites key from a MemoryUserDefaults store, row by row
 * from raw stored values. An array of strings loads with later duplicates dropped and case kept,
 * while any other value, or any array with a non-string element, loads as an empty list. The store
 * is only read, never written. A second test calls loadFavorites on an existing manager and counts
 * one objectWillChange and one favoriteQuestionsChanged per usable array, with the old list still
 * in place when objectWillChange is sent.
 */
#include "FavoritesManager.h"
#include "MemoryUserDefaults.h"
#include "StoredKeys.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFavoritesManager : public QObject
{
    Q_OBJECT

private slots:
    void load_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        // Absent means the key is never inserted.
        QTest::addRow("absent") << QVariant() << QStringList();
        // Duplicates are dropped and the first order is kept.
        QTest::addRow("three strings, two equal")
            << QVariant(QVariantList { u"a"_s, u"b"_s, u"a"_s }) << QStringList { u"a"_s, u"b"_s };
        QTest::addRow("empty array") << QVariant(QVariantList {}) << QStringList();
        // One non-string element makes the whole value unusable, not just that element.
        QTest::addRow("a number among strings")
            << QVariant(QVariantList { u"a"_s, QVariant::fromValue<qint64>(7), u"b"_s })
            << QStringList();
        QTest::addRow("a number first")
            << QVariant(QVariantList { QVariant::fromValue<qint64>(7), u"b"_s }) << QStringList();
        QTest::addRow("a nested array")
            << QVariant(QVariantList { u"a"_s, QVariantList { u"b"_s } }) << QStringList();
        QTest::addRow("a lone string")
            << QVariant(u"Never have I ever swapped hoodies"_s) << QStringList();
        // Duplicates are found by exact text, so case makes two favorites.
        QTest::addRow("texts differing in case")
            << QVariant(QVariantList { u"Never have I ever"_s, u"never have I ever"_s })
            << QStringList { u"Never have I ever"_s, u"never have I ever"_s };
        // Text with a non-breaking hyphen comes back unchanged.
        QTest::addRow("typographic texts")
            << QVariant(QVariantList { u"Never have I ever slow‑danced without music"_s })
            << QStringList { u"Never have I ever slow‑danced without music"_s };
    }

    void load()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        MemoryUserDefaults defaults;
        if (stored.isValid())
            defaults.insert(StoredKeys::favoriteQuestions.key, stored);
        FavoritesManager manager(defaults);
        QCOMPARE(manager.favoriteQuestionList(), expected);
        // The property a QML binding reads must agree with the method.
        QCOMPARE(manager.property("favoriteQuestions").toStringList(), expected);
        // The stored value is never repaired, removed or rewritten.
        QCOMPARE(defaults.writeCount(), 0);
        QCOMPARE(defaults.object(StoredKeys::favoriteQuestions.key), stored);
    }

    // One assignment per load that reads a usable array, none otherwise; subscribers hear of it
    // while the old set is still in place.
    void subscribersAreToldBeforeEachAssignment_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("assignments");
        QTest::addRow("absent") << QVariant() << 0;
        QTest::addRow("not an array") << QVariant(true) << 0;
        QTest::addRow("a number inside") << QVariant(QVariantList { 1.0 }) << 0;
        QTest::addRow("empty array") << QVariant(QVariantList {}) << 1;
        QTest::addRow("strings") << QVariant(QVariantList { u"x"_s }) << 1;
    }

    // Starts from a manager that loaded old, then changes the store and loads again.
    void subscribersAreToldBeforeEachAssignment()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, assignments);
        MemoryUserDefaults defaults;
        defaults.insert(StoredKeys::favoriteQuestions.key, QVariantList { u"old"_s });
        FavoritesManager manager(defaults);
        QCOMPARE(manager.favoriteQuestionList(), QStringList { u"old"_s });

        // For the absent row the store object the manager was given is emptied by assignment.
        if (stored.isValid())
            defaults.insert(StoredKeys::favoriteQuestions.key, stored);
        else
            defaults = MemoryUserDefaults();
        QStringList seenBefore;
        // Connected before the spy; the lambda records the list as it is when the signal arrives.
        connect(&manager, &FavoritesManager::objectWillChange, this,
            [&] { seenBefore = manager.favoriteQuestionList(); });
        QSignalSpy willChange(&manager, &FavoritesManager::objectWillChange);
        QSignalSpy changed(&manager, &FavoritesManager::favoriteQuestionsChanged);
        manager.loadFavorites();
        QCOMPARE(willChange.size(), assignments);
        QCOMPARE(changed.size(), assignments);
        // Subscribers still saw the old list when they were told.
        if (assignments)
            QCOMPARE(seenBefore, QStringList { u"old"_s });
    }
};

QTEST_GUILESS_MAIN(TestFavoritesManager)
#include "tst_favoritesmanager.moc"
