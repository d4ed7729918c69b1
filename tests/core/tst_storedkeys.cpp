#include "StoredKeys.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The stored names are the settings file's format: players' files already hold them, so a
// rename in code would silently orphan their progress. The names the game reads and writes by,
// against the names written out here on purpose.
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
        row(StoredKeys::hasCompletedOnboarding, "hasCompletedOnboarding");
        row(StoredKeys::hapticsEnabled, "hapticsEnabled");
        row(StoredKeys::favoriteQuestions, "FavoriteQuestions");
        row(StoredKeys::reviewInstallDate, "review_installDate");
        row(StoredKeys::reviewQuestionCount, "review_questionCount");
        row(StoredKeys::reviewPromptedAfterOnboarding, "review_promptedAfterOnboarding");
        row(StoredKeys::reviewPromptedAfterTenQuestions, "review_promptedAfterTenQuestions");
        row(StoredKeys::reviewPromptedOnSecondDay, "review_promptedOnSecondDay");
        row(StoredKeys::reviewLastPromptDate, "review_lastPromptDate");
    }

    void names()
    {
        QFETCH(QString, used);
        QFETCH(QString, stored);
        QCOMPARE(used, stored);
    }
};

QTEST_GUILESS_MAIN(TestStoredKeys)
#include "tst_storedkeys.moc"
