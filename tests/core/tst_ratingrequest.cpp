#include "RatingRequest.h"

#include <QSignalSpy>
#include <QTest>

// The rating asked for stays open until the player answers it, once; only a star from one to
// five asks the platform to take the player to the store.
class TestRatingRequest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("stars"); // 0: closed instead
        QTest::addColumn<bool>("rated");
        QTest::addColumn<bool>("openAfter");

        QTest::addRow("a star") << true << 3 << true << false;
        QTest::addRow("the lowest star") << true << 1 << true << false;
        QTest::addRow("the highest star") << true << 5 << true << false;
        QTest::addRow("Not Now") << true << 0 << false << false;
        QTest::addRow("no star below one") << true << -1 << false << true;
        QTest::addRow("no star above five") << true << 6 << false << true;
        QTest::addRow("a star on nothing asked") << false << 4 << false << false;
    }

    void answers()
    {
        QFETCH(bool, asked);
        QFETCH(int, stars);
        QFETCH(bool, rated);
        QFETCH(bool, openAfter);

        RatingRequest request;
        QSignalSpy ratedSpy(&request, &RatingRequest::rated);
        if (asked)
            request.requestReview(Scene {});
        if (stars == 0)
            request.close();
        else
            request.rate(stars);

        QCOMPARE(ratedSpy.size(), rated ? 1 : 0);
        if (rated)
            QCOMPARE(ratedSpy.constFirst().constFirst().toInt(), stars);
        QCOMPARE(request.isOpen(), openAfter);
    }

    // The scheduler may ask again while the player still looks at the sheet: one request, one
    // answer.
    void askedTwiceIsOneRequest()
    {
        RatingRequest request;
        QSignalSpy openChanged(&request, &RatingRequest::openChanged);
        request.requestReview(Scene {});
        request.requestReview(Scene {});
        QCOMPARE(openChanged.size(), 1);
        request.rate(2);
        request.rate(2);
        QCOMPARE(openChanged.size(), 2);
        QVERIFY(!request.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestRatingRequest)
#include "tst_ratingrequest.moc"
