#include "PhoneShell.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Whether the game takes the whole window as its own chrome: on a phone's shell, and on a
// phone-sized screen whatever its shell; never on a desktop.
class TestPhoneShell : public QObject
{
    Q_OBJECT

private slots:
    void runsOn_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("phone");

        // Screens in logical pixels, as Qt reports them at the output's scale.
        const QSize phoneUpright(360, 720);
        const QSize phoneTurned(720, 360);
        const QSize laptop(1280, 800);
        const QSize netbook(1024, 600);
        QTest::addRow("Phosh's session, upright")
            << QByteArray("Phosh:GNOME") << phoneUpright << true;
        QTest::addRow("Phosh's session, on a desktop-sized screen")
            << QByteArray("Phosh:GNOME") << laptop << true;
        QTest::addRow("Phosh alone, any case") << QByteArray("phosh") << laptop << true;
        QTest::addRow("Lomiri") << QByteArray("Lomiri") << laptop << true;
        QTest::addRow("GNOME on a laptop") << QByteArray("GNOME") << laptop << false;
        QTest::addRow("KDE on a laptop") << QByteArray("KDE") << laptop << false;
        QTest::addRow("GNOME on a netbook") << QByteArray("GNOME") << netbook << false;
        QTest::addRow("no desktop named, laptop") << QByteArray() << laptop << false;
        QTest::addRow("a phone's screen without a named shell")
            << QByteArray() << phoneUpright << true;
        QTest::addRow("a phone's screen on its side") << QByteArray("sway") << phoneTurned << true;
        QTest::addRow("no screen known") << QByteArray("GNOME") << QSize() << false;
        // A name that only contains a phone shell's is another desktop.
        QTest::addRow("a longer name") << QByteArray("NotPhosh:GNOME") << laptop << false;
        QTest::addRow("an empty entry") << QByteArray("::GNOME") << laptop << false;
    }

    void runsOn()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QSize, screen);
        QFETCH(bool, phone);
        QCOMPARE(PhoneShell::runsOn(desktop, screen), phone);
    }

    // The process's own answer reads its environment and its screen.
    void detect()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QVERIFY2(qMin(screen->size().width(), screen->size().height()) > 540,
            "the test's screen is phone-sized");
        qputenv("XDG_CURRENT_DESKTOP", "Phosh:GNOME");
        QVERIFY(PhoneShell::detect());
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        QVERIFY(!PhoneShell::detect());
    }
};

QTEST_MAIN(TestPhoneShell)
#include "tst_phoneshell.moc"
