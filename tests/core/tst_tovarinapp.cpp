#include "FavoritesManager.h"
#include "ServiceDoubles.h"
#include "StoredKeys.h"
#include "Theme.h"
#include "TovarinApp.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestTovarinApp : public QObject
{
    Q_OBJECT

private slots:
    void launchState_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("completed");
        QTest::addRow("absent") << QVariant() << false;
        QTest::addRow("false") << QVariant(false) << false;
        QTest::addRow("true") << QVariant(true) << true;
        QTest::addRow("integer 1") << QVariant::fromValue<qint64>(1) << false;
        QTest::addRow("string \"true\"") << QVariant(u"true"_s) << false;
    }

    void launchState()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, completed);
        ScopedServices services;
        if (stored.isValid())
            services.defaults.insert(StoredKeys::hasCompletedOnboarding, stored);
        services.defaults.insert(StoredKeys::favoriteQuestions, QVariantList { u"x"_s });
        TovarinApp app;
        QCOMPARE(app.hasCompletedOnboarding(), completed);
        QCOMPARE(app.property("hasCompletedOnboarding").toBool(), completed);
        // The favourites store exists, loaded, in both states.
        QVERIFY(app.favoritesManager());
        QCOMPARE(app.favoritesManager()->favoriteQuestionList(), QStringList { u"x"_s });
        QCOMPARE(services.defaults.writeCount(), 0);
        // Nothing else comes into being at launch.
        QVERIFY(!Theme::catalogueBuilt());
    }

    void flagOnlyMovesForward()
    {
        ScopedServices services;
        TovarinApp app;
        FavoritesManager *favorites = app.favoritesManager();
        QSignalSpy spy(&app, &TovarinApp::hasCompletedOnboardingChanged);
        QVERIFY(app.setProperty("hasCompletedOnboarding", false));
        QCOMPARE(spy.size(), 0);
        QVERIFY(app.setProperty("hasCompletedOnboarding", true));
        QCOMPARE(spy.size(), 1);
        QVERIFY(app.hasCompletedOnboarding());
        app.setHasCompletedOnboarding(true);
        app.setHasCompletedOnboarding(false);
        QCOMPARE(spy.size(), 1);
        QVERIFY(app.hasCompletedOnboarding());
        // The same favourites store serves the home screen that follows.
        QCOMPARE(app.favoritesManager(), favorites);
        // The app entry leaves storing the flag to the introduction.
        QCOMPARE(services.defaults.writeCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTovarinApp)
#include "tst_tovarinapp.moc"
