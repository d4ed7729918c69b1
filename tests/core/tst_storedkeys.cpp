#include "StoredKeys.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The stored names are the settings file's format: players' files already hold them, so a
// rename in code would silently orphan their progress. Written out here on purpose.
class TestStoredKeys : public QObject
{
    Q_OBJECT

private slots:
    void namesAndTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QMetaType>("type");
        QTest::addColumn<QVariant>("absent");
        const auto row = [](const char *name, QMetaType type, const QVariant &absent) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << type << absent;
        };
        const QMetaType boolean = QMetaType::fromType<bool>();
        const QMetaType date = QMetaType::fromType<QDateTime>();
        row("hasCompletedOnboarding", boolean, false);
        row("hapticsEnabled", boolean, true);
        row("FavoriteQuestions", QMetaType::fromType<QStringList>(), QStringList());
        row("review_installDate", date, QDateTime());
        row("review_questionCount", QMetaType::fromType<qint64>(), QVariant::fromValue<qint64>(0));
        row("review_promptedAfterOnboarding", boolean, false);
        row("review_promptedAfterTenQuestions", boolean, false);
        row("review_promptedOnSecondDay", boolean, false);
        row("review_lastPromptDate", date, QDateTime());
    }

    void namesAndTypes()
    {
        QFETCH(QString, name);
        QFETCH(QMetaType, type);
        QFETCH(QVariant, absent);
        const QList<StoredKeys::Key> keys = StoredKeys::all();
        const auto key = std::find_if(keys.cbegin(), keys.cend(),
            [&name](const StoredKeys::Key &k) { return k.name == name; });
        QVERIFY2(key != keys.cend(), qPrintable(name + u" is no longer a stored key"_s));
        QCOMPARE(key->type, type);
        QCOMPARE(key->absent, absent);
    }

    void noOtherKeys() { QCOMPARE(StoredKeys::all().size(), 9); }
};

QTEST_GUILESS_MAIN(TestStoredKeys)
#include "tst_storedkeys.moc"
