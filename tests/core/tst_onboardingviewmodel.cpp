/*
 * Checks the introduction screen and its completion. The three built-in pages must carry fixed
 * titles, subtitles, sample cards and gradients, and each title must be a theme name. The button
 * text follows the current page whether it was reached by pressing or by setting currentPage. A
 * press on the last page completes the introduction: the app flag changes before the stored key is
 * written and before the rating request, and the review scheduler's install date becomes the
 * moment of completion.
 */
#include "OnboardingViewModel.h"
#include "ReviewRequestManager.h"
#include "ServiceDoubles.h"
#include "StoredKeys.h"
#include "TovarinApp.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestOnboardingViewModel : public QObject
{
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("cardText");
        QTest::addColumn<QList<NamedColor::Value>>("gradient");
        // Each row gives the expected title, subtitle, the card text without its prefix, and the
        // two gradient colours.
        QTest::addRow("0") << 0 << u"Flirty Starters"_s
                           << u"Cheeky ice\u2011breakers with a bite \U0001F609"_s
                           << u"turned a dare into a long kiss"_s
                           << QList { NamedColor::Pink, NamedColor::Purple };
        QTest::addRow("1") << 1 << u"Date Night"_s
                           << u"Romantic prompts for sweet moments \u2764\uFE0F"_s
                           << u"held hands under the table"_s
                           << QList { NamedColor::Red, NamedColor::Pink };
        QTest::addRow("2") << 2 << u"Texting & DMs"_s
                           << u"Crush texts, emojis, and late\u2011night chats \U0001F4F1"_s
                           << u"stayed up texting until 3am"_s
                           << QList { NamedColor::Purple, NamedColor::Red };
    }

    void pages()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, cardText);
        QFETCH(QList<NamedColor::Value>, gradient);
        const QList<OnboardingPage> pages = OnboardingPage::builtIn();
        QCOMPARE(pages.size(), 3);
        const OnboardingPage page = pages.at(index);
        // Compared as UTF-8 bytes, so a difference in any character, escaped ones included, shows
        // as different bytes.
        QCOMPARE(page.title.toUtf8(), title.toUtf8());
        QCOMPARE(page.subtitle.toUtf8(), subtitle.toUtf8());
        // The sample question is the prefix plus the card text, and cardText gives back only the
        // part after it.
        QCOMPARE(page.sampleQuestion, u"Never have I ever "_s + cardText);
        QCOMPARE(page.cardText(), cardText);
        QCOMPARE(page.gradient, gradient);
    }

    // A page's title is looked up in the themes' context: it must be a theme's name, or it would
    // show untranslated.
    void titlesAreThemeNames()
    {
        QStringList names;
        for (const Theme &theme : Theme::allThemes())
            names << theme.name();
        for (const OnboardingPage &page : OnboardingPage::builtIn())
            QVERIFY2(names.contains(page.title), qPrintable(page.title));
    }

    // The button's text follows the page, however the page was reached.
    void buttonText_data()
    {
        QTest::addColumn<QList<int>>("swipes");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        // Swipes are written to currentPage in order, then the button is pressed the given number
        // of times.
        QTest::addRow("fresh") << QList<int> {} << 0 << 0 << u"Next"_s;
        QTest::addRow("one press") << QList<int> {} << 1 << 1 << u"Next"_s;
        QTest::addRow("two presses") << QList<int> {} << 2 << 2 << u"Let\u2019s Play"_s;
        QTest::addRow("swiped to the last") << QList { 1, 2 } << 0 << 2 << u"Let\u2019s Play"_s;
        QTest::addRow("swiped back") << QList { 2, 1 } << 0 << 1 << u"Next"_s;
        // Out of range swipes land on the nearest page: 7 gives the last page, 2, and -1 gives the
        // first, 0.
        QTest::addRow("swiped past the end") << QList { 7 } << 0 << 2 << u"Let\u2019s Play"_s;
        QTest::addRow("swiped before the start") << QList { -1 } << 0 << 0 << u"Next"_s;
    }

    void buttonText()
    {
        QFETCH(QList<int>, swipes);
        QFETCH(int, presses);
        QFETCH(int, page);
        QFETCH(QString, text);
        ServiceDoubles services;
        const std::unique_ptr<TovarinApp> made = services.makeApp();
        TovarinApp &app = *made;
        OnboardingViewModel &model = *app.startIntroduction(&app);
        // setProperty returns true only for a property that exists and accepts the value.
        for (int swipe : swipes)
            QVERIFY(model.setProperty("currentPage", swipe));
        for (int i = 0; i < presses; ++i)
            model.advance();
        QCOMPARE(model.currentPage(), page);
        QCOMPARE(model.buttonText(), text);
        // One Soft impact per press; swipes give none.
        QCOMPARE(
            services.impactSink.impacts, QList<ImpactStyle::Value>(presses, ImpactStyle::Soft));
        // Paging never completes the introduction.
        QVERIFY(!app.hasCompletedOnboarding());
        QCOMPARE(services.defaults.object(StoredKeys::hasCompletedOnboarding.key), QVariant());
    }

    void completion_data()
    {
        QTest::addColumn<bool>("hapticsOff");
        QTest::addColumn<bool>("reachedBySwipe");
        QTest::addRow("by the button") << false << false;
        QTest::addRow("by swiping, then the button") << false << true;
        QTest::addRow("haptics off") << true << false;
    }

    void completion()
    {
        QFETCH(bool, hapticsOff);
        QFETCH(bool, reachedBySwipe);
        ServiceDoubles services;
        if (hapticsOff)
            services.defaults.insert(StoredKeys::hapticsEnabled.key, false);
        const std::unique_ptr<TovarinApp> made = services.makeApp();
        TovarinApp &app = *made;
        OnboardingViewModel &model = *app.startIntroduction(&app);
        if (reachedBySwipe)
            model.setCurrentPage(2);
        else
            model.advance(), model.advance();

        // The order matters: the flag, then the stored key, then the rating trigger.
        QStringList order;
        // Inside the flag's signal the key must still be absent and no rating request made, which
        // fixes the order.
        connect(&app, &TovarinApp::hasCompletedOnboardingChanged, this, [&] {
            order << u"flag"_s;
            QCOMPARE(services.defaults.object(StoredKeys::hasCompletedOnboarding.key), QVariant());
            QCOMPARE(services.ratingPrompt.requests.size(), 0);
        });
        // A press on the last page completes the introduction.
        model.advance();
        QCOMPARE(order, QStringList { u"flag"_s });
        QVERIFY(app.hasCompletedOnboarding());
        QCOMPARE(services.defaults.object(StoredKeys::hasCompletedOnboarding.key), QVariant(true));
        // Completing leaves the page at the last one.
        QCOMPARE(model.currentPage(), 2);
        // With haptics off the presses give no impacts at all.
        QCOMPARE(services.impactSink.impacts.isEmpty(), hapticsOff);
        // A second press while the screen is being replaced is harmless.
        model.advance();
        QVERIFY(app.hasCompletedOnboarding());
        QCOMPARE(services.defaults.object(StoredKeys::hasCompletedOnboarding.key), QVariant(true));
    }

    // The trigger itself is the scheduler's; here only that completion reaches it, once.
    void completionReachesTheRatingTrigger()
    {
        ServiceDoubles services;
        const std::unique_ptr<TovarinApp> made = services.makeApp();
        TovarinApp &app = *made;
        OnboardingViewModel &model = *app.startIntroduction(&app);
        model.setCurrentPage(2);
        model.advance();
        // The second completing press must not request a rating again, so exactly one request is
        // made.
        model.advance();
        QCOMPARE(services.ratingPrompt.requests.size(), 1);
        // The prompt date is stored normalized to the day of completion.
        QCOMPARE(services.defaults.value(StoredKeys::reviewPromptedAfterOnboarding), true);
        QCOMPARE(services.defaults.value(StoredKeys::reviewLastPromptDate),
            UserDefaults::normalizedDate(services.time.now()));
    }

    // The review scheduler's install date is its first use: on a first launch, the end of the
    // introduction, however long it took; an introduction left unfinished stores nothing.
    void installDateIsTheCompletion_data()
    {
        QTest::addColumn<int>("minutesOnIntroduction");
        QTest::addColumn<bool>("abandonedTheDayBefore");
        QTest::addRow("completed at once") << 0 << false;
        QTest::addRow("completed after a minute") << 1 << false;
        QTest::addRow("abandoned, completed the next day") << 0 << true;
    }

    void installDateIsTheCompletion()
    {
        QFETCH(int, minutesOnIntroduction);
        QFETCH(bool, abandonedTheDayBefore);
        ServiceDoubles services;
        // A first launch that reaches the last page without the completing press, followed by 25
        // hours; the app is destroyed at the end of the block.
        if (abandonedTheDayBefore) {
            const std::unique_ptr<TovarinApp> made = services.makeApp();
            TovarinApp &app = *made;
            OnboardingViewModel &model = *app.startIntroduction(&app);
            model.advance();
            model.advance();
            services.time.advance(std::chrono::hours(25));
        }
        // The abandoned run stored no install date.
        QCOMPARE(services.defaults.object(StoredKeys::reviewInstallDate.key), QVariant());

        const std::unique_ptr<TovarinApp> made = services.makeApp();

        TovarinApp &app = *made;
        OnboardingViewModel &model = *app.startIntroduction(&app);
        model.advance();
        model.advance();
        // Time spent on the last page before pressing moves the install date with it.
        services.time.advance(std::chrono::minutes(minutesOnIntroduction));
        QCOMPARE(services.defaults.object(StoredKeys::reviewInstallDate.key), QVariant());
        const QDateTime completedAt = services.time.now();
        model.advance();
        // The install date is the normalized moment of the completing press, not of the start.
        QCOMPARE(services.defaults.value(StoredKeys::reviewInstallDate),
            UserDefaults::normalizedDate(completedAt));
    }
};

QTEST_GUILESS_MAIN(TestOnboardingViewModel)
#include "tst_onboardingviewmodel.moc"
