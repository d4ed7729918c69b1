#include "AccessibilitySettings.h"
#include "DesktopSettings.h"
#include "LinuxPlatform.h"
#include "RatingRequest.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// What the Linux platform does with a rating the rules ask for: the screens draw it, and a star,
// only a star, takes the player to the game's page in the software centre.
class TestLinuxPlatform : public QObject
{
    Q_OBJECT

public:
    // Stands in for the software centre as the desktop's handler of appstream: links.
    Q_INVOKABLE void openStorePage(const QUrl &url) { m_opened.append(url); }

private slots:
    void init() { m_opened.clear(); }

    void ratingRequest_data()
    {
        QTest::addColumn<int>("stars");
        QTest::addColumn<bool>("opens");
        QTest::addRow("one star") << 1 << true;
        QTest::addRow("five stars") << 5 << true;
        QTest::addRow("Not Now") << 0 << false;
    }

    void ratingRequest()
    {
        QFETCH(int, stars);
        QFETCH(bool, opens);
        QDesktopServices::setUrlHandler(QStringLiteral("appstream"), this, "openStorePage");
        AccessibilitySettings accessibility;
        LinuxPlatform platform(std::make_unique<DesktopSettings>(&accessibility));
        RatingRequest request;
        QVERIFY2(platform.presentRatingRequests(request), "the screens were not to draw the sheet");

        request.requestReview(Scene {});
        if (stars)
            request.rate(stars);
        else
            request.close();
        QVERIFY(!request.isOpen());
        QDesktopServices::unsetUrlHandler(QStringLiteral("appstream"));

        if (!opens) {
            QVERIFY(m_opened.isEmpty());
            return;
        }
        QCOMPARE(m_opened.size(), 1);
        // The component id is case-sensitive; as a URL's host it would be lower-cased.
        QCOMPARE(m_opened.constFirst().toString(), QStringLiteral("appstream:" TOVARIN_APP_ID));
    }

private:
    QList<QUrl> m_opened;
};

int main(int argc, char *argv[])
{
    // The platform opens its settings file in a folder of the test's own, and needs no display.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestLinuxPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linuxplatform.moc"
