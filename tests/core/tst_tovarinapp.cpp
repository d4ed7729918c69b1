#include "CategoryLog.h"
#include "FavoritesManager.h"
#include "ReviewRequestManager.h"
#include "ServiceDoubles.h"
#include "StoredKeys.h"
#include "Theme.h"
#include "TovarinApp.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

class TestTovarinApp : public QObject
{
    Q_OBJECT

    // The game says on its log when it builds the catalogue; heard over the whole run.
    std::optional<CategoryLog> m_catalogue;

private slots:
    void initTestCase() { m_catalogue.emplace("tovarin.catalogue"); }
    void cleanupTestCase() { m_catalogue.reset(); }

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
        ServiceDoubles services;
        if (stored.isValid())
            services.defaults.insert(StoredKeys::hasCompletedOnboarding.key, stored);
        services.defaults.insert(StoredKeys::favoriteQuestions.key, QVariantList { u"x"_s });
        const std::unique_ptr<TovarinApp> made = services.makeApp();
        TovarinApp &app = *made;
        QCOMPARE(app.hasCompletedOnboarding(), completed);
        QCOMPARE(app.property("hasCompletedOnboarding").toBool(), completed);
        // The favourites store exists, loaded, in both states.
        QVERIFY(app.favoritesManager());
        QCOMPARE(app.favoritesManager()->favoriteQuestionList(), QStringList { u"x"_s });
        QCOMPARE(services.defaults.writeCount(), 0);
        // Nothing else comes into being at launch.
        QCOMPARE(m_catalogue->messages(), QStringList());
    }

    void flagOnlyMovesForward()
    {
        ServiceDoubles services;
        const std::unique_ptr<TovarinApp> made = services.makeApp();
        TovarinApp &app = *made;
        FavoritesManager *favorites = app.favoritesManager();
        QSignalSpy spy(&app, &TovarinApp::hasCompletedOnboardingChanged);
        QVERIFY(app.setProperty("hasCompletedOnboarding", false));
        QCOMPARE(spy.size(), 0);
        QCOMPARE(services.defaults.writeCount(), 0);
        QVERIFY(app.setProperty("hasCompletedOnboarding", true));
        QCOMPARE(spy.size(), 1);
        QVERIFY(app.hasCompletedOnboarding());
        // The flag and its stored key are one: later launches open where this one went.
        QCOMPARE(services.defaults.object(StoredKeys::hasCompletedOnboarding.key), QVariant(true));
        QCOMPARE(services.defaults.writeCount(), 1);
        app.setHasCompletedOnboarding(true);
        app.setHasCompletedOnboarding(false);
        QCOMPARE(spy.size(), 1);
        QVERIFY(app.hasCompletedOnboarding());
        QCOMPARE(services.defaults.writeCount(), 1);
        // The same favourites store serves the home screen that follows.
        QCOMPARE(app.favoritesManager(), favorites);
        // Completing is no use of the review scheduler: nothing else is stored.
        QCOMPARE(services.defaults.values().size(), 1);
    }

    // A launch that finds the introduction done never writes the flag again.
    void completedLaunchWritesNothing()
    {
        ServiceDoubles services;
        services.defaults.insert(StoredKeys::hasCompletedOnboarding.key, true);
        const std::unique_ptr<TovarinApp> app = services.makeApp();
        QSignalSpy spy(app.get(), &TovarinApp::hasCompletedOnboardingChanged);
        app->setHasCompletedOnboarding(true);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(services.defaults.writeCount(), 0);
    }

    // The scheduler is made by its first use, once: its install date is that moment, and the
    // same scheduler serves every later report.
    void reviewSchedulerIsMadeByItsFirstUse()
    {
        ServiceDoubles services;
        const std::unique_ptr<TovarinApp> app = services.makeApp();
        services.time.advance(std::chrono::hours(5));
        QCOMPARE(services.defaults.writeCount(), 0);
        const QDateTime firstUse = services.time.now();
        ReviewRequestManager &scheduler = app->reviewRequestManager();
        QCOMPARE(services.defaults.value(StoredKeys::reviewInstallDate),
            UserDefaults::normalizedDate(firstUse));
        services.time.advance(std::chrono::hours(1));
        QCOMPARE(&app->reviewRequestManager(), &scheduler);
        QCOMPARE(services.defaults.value(StoredKeys::reviewInstallDate),
            UserDefaults::normalizedDate(firstUse));
    }

    // The theme list's two calls reach the game's haptics and its review scheduler.
    void themeListActions()
    {
        ServiceDoubles services;
        services.defaults.insert(
            StoredKeys::reviewInstallDate.key, services.time.now().addDays(-2).toUTC());
        const std::unique_ptr<TovarinApp> app = services.makeApp();
        app->softImpact();
        QCOMPARE(services.impactSink.impacts, QList { ImpactStyle::Soft });
        app->themeListAppeared();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        QCOMPARE(
            services.defaults.object(StoredKeys::reviewPromptedOnSecondDay.key), QVariant(true));
    }

    // Last: the log that shows no launch built the catalogue hears it built, once.
    void catalogueIsBuiltOnce()
    {
        QCOMPARE(Theme::allThemes().size(), 8);
        QCOMPARE(m_catalogue->messages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTovarinApp)
#include "tst_tovarinapp.moc"
