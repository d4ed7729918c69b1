#include "AccessibilitySettings.h"
#include "DesktopSettings.h"
#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int bound = 60000; // generous: a loaded CI machine under sanitizers
const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString gnomeInterface = u"org.gnome.desktop.interface"_s;

using AllSettings = QMap<QString, QVariantMap>;

} // namespace

Q_DECLARE_METATYPE(AllSettings)

// A desktop portal of the test's own: it answers ReadAll with what the test put in it, or never.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(const QString &address)
        : m_connection(QDBusConnection::connectToBus(address, u"fake-portal"_s))
    { }
    ~FakePortal() override { QDBusConnection::disconnectFromBus(u"fake-portal"_s); }

    // Only for a portal that answers; values by key in org.gnome.desktop.interface.
    std::optional<QVariantMap> answer;

    bool registerOnBus()
    {
        return m_connection.registerObject(portalPath, this, QDBusConnection::ExportAllSlots)
            && m_connection.registerService(portalService);
    }

    [[nodiscard]] QString uniqueName() const { return m_connection.baseService(); }

    void emitChange(const QString &key, const QVariant &value)
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(portalPath, settingsInterface, u"SettingChanged"_s);
        signal << gnomeInterface << key << QVariant::fromValue(QDBusVariant(value));
        m_connection.send(signal);
    }

public slots:
    void ReadAll(const QStringList &namespaces, const QDBusMessage &message)
    {
        message.setDelayedReply(true);
        if (!answer)
            return; // hangs, as a wedged portal would
        AllSettings all;
        if (namespaces.contains(gnomeInterface))
            all.insert(gnomeInterface, *answer);
        m_connection.send(message.createReply(QVariant::fromValue(all)));
    }

private:
    QDBusConnection m_connection;
};

// The player's text size and motion preference read from a portal on a bus of the test's own:
// what it answers, a live change, bad values, and a portal that is absent or never answers.
class TestDesktopSettings : public QObject
{
    Q_OBJECT

    PrivateSessionBus m_bus;
    QString m_address;
    QThread m_portalThread;
    // Who owns the portal's name, as the game's connection has heard it.
    QString m_portalOwner;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;

    // A portal on its own thread, as it is another process in life: the game may block on it.
    FakePortal *startPortal(std::optional<QVariantMap> answer)
    {
        auto *portal = new FakePortal(m_address);
        portal->answer = std::move(answer);
        portal->moveToThread(&m_portalThread);
        if (!portal->registerOnBus()) {
            delete portal;
            return nullptr;
        }
        // The game's connection drops the portal's signals until it has heard who owns the
        // portal's name now; earlier tests' portals owned it before.
        const QString owner = portal->uniqueName();
        if (!QTest::qWaitFor([&] { return m_portalOwner == owner; }, bound)) {
            stopPortal(portal);
            return nullptr;
        }
        return portal;
    }

    void stopPortal(FakePortal *portal)
    {
        QMetaObject::invokeMethod(
            portal, [portal] { delete portal; }, Qt::BlockingQueuedConnection);
        // And heard gone, so the next test's portal is the owner it hears of next.
        if (!QTest::qWaitFor([&] { return m_portalOwner.isEmpty(); }, bound))
            qWarning("the portal's name still has an owner");
    }

private slots:
    void initTestCase()
    {
        qDBusRegisterMetaType<AllSettings>();
        const QString config = QFINDTESTDATA("../support/session-bus.conf");
        QVERIFY(!config.isEmpty());
        QVERIFY2(m_bus.start(config, bound), qPrintable(m_bus.error()));
        m_address = m_bus.address();
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_watcher = std::make_unique<QDBusServiceWatcher>(
            portalService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange);
        connect(m_watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                m_portalOwner = newOwner;
            });
        m_portalThread.start();
    }

    void cleanupTestCase()
    {
        m_portalThread.quit();
        m_portalThread.wait();
    }

    // The first answer is in before the first frame, whatever the portal says.
    void firstAnswer_data()
    {
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("animations");
        QTest::addColumn<QString>("complaint");
        QTest::addRow("large text")
            << QVariantMap { { u"text-scaling-factor"_s, 1.5 } } << 1.5 << true << QString();
        QTest::addRow("large text, no motion")
            << QVariantMap { { u"text-scaling-factor"_s, 2.0 }, { u"enable-animations"_s, false } }
            << 2.0 << false << QString();
        QTest::addRow("too large")
            << QVariantMap { { u"text-scaling-factor"_s, 5.0 } } << 2.0 << true << u"text size"_s;
        QTest::addRow("not a number") << QVariantMap { { u"text-scaling-factor"_s, u"huge"_s } }
                                      << 1.0 << true << u"text size"_s;
        QTest::addRow("animations not a Boolean")
            << QVariantMap { { u"enable-animations"_s, u"no"_s } } << 1.0 << true
            << u"animation setting"_s;
        // A desktop that keeps neither (Plasma's portal): the defaults.
        QTest::addRow("nothing kept") << QVariantMap() << 1.0 << true << QString();
    }

    void firstAnswer()
    {
        QFETCH(QVariantMap, answer);
        QFETCH(double, scale);
        QFETCH(bool, animations);
        QFETCH(QString, complaint);
        FakePortal *portal = startPortal(answer);
        QVERIFY(portal);
        const auto stop = qScopeGuard([this, portal] { stopPortal(portal); });

        AccessibilitySettings settings;
        DesktopSettings desktop(&settings, bound);
        if (!complaint.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(u"^tovarin: %1 from the desktop portal: "_s.arg(complaint)));
        QTest::failOnWarning(QRegularExpression(u"."_s));
        desktop.start();
        desktop.awaitFirstAnswer();
        QCOMPARE(settings.textScale(), scale);
        QCOMPARE(settings.animationsEnabled(), animations);
    }

    // The game follows the setting while it runs, and ignores other namespaces' changes.
    void liveChange()
    {
        FakePortal *portal = startPortal(QVariantMap { { u"text-scaling-factor"_s, 1.0 } });
        QVERIFY(portal);
        const auto stop = qScopeGuard([this, portal] { stopPortal(portal); });
        AccessibilitySettings settings;
        DesktopSettings desktop(&settings, bound);
        desktop.start();
        desktop.awaitFirstAnswer();
        QCOMPARE(settings.textScale(), 1.0);

        QSignalSpy scaleChanged(&settings, &AccessibilitySettings::textScaleChanged);
        portal->emitChange(u"text-scaling-factor"_s, 1.25);
        QVERIFY(scaleChanged.wait(bound));
        QCOMPARE(settings.textScale(), 1.25);

        QSignalSpy animationsChanged(&settings, &AccessibilitySettings::animationsEnabledChanged);
        portal->emitChange(u"enable-animations"_s, false);
        QVERIFY(animationsChanged.wait(bound));
        QVERIFY(!settings.animationsEnabled());
        portal->emitChange(u"enable-animations"_s, true);
        QVERIFY(animationsChanged.wait(bound));
        QVERIFY(settings.animationsEnabled());
    }

    // A flood of changes costs the screens one relayout, at the last value: the test thread is
    // busy sending all of them before the game's connection hears the first, so all of them
    // arrive within one interval, here longer than a frame so that a slow run cannot split it.
    void burstIsAppliedOnce()
    {
        FakePortal *portal = startPortal(QVariantMap { { u"text-scaling-factor"_s, 1.0 } });
        QVERIFY(portal);
        const auto stop = qScopeGuard([this, portal] { stopPortal(portal); });
        AccessibilitySettings settings;
        DesktopSettings desktop(&settings, bound, nullptr, 2000);
        desktop.start();
        desktop.awaitFirstAnswer();
        QCOMPARE(settings.textScale(), 1.0);

        QSignalSpy scaleChanged(&settings, &AccessibilitySettings::textScaleChanged);
        QSignalSpy animationsChanged(&settings, &AccessibilitySettings::animationsEnabledChanged);
        constexpr int changes = 1000;
        for (int i = 1; i <= changes; ++i) {
            portal->emitChange(u"text-scaling-factor"_s, 1.0 + 0.5 * i / changes);
            portal->emitChange(u"enable-animations"_s, i % 2 == 0);
        }
        QVERIFY(QTest::qWaitFor([&] { return settings.textScale() == 1.5; }, 2 * bound));
        QCOMPARE(scaleChanged.count(), 1);
        // The last word was "on", as it was before: nothing to apply.
        QVERIFY(settings.animationsEnabled());
        QCOMPARE(animationsChanged.count(), 0);
    }

    // No portal on the bus, or one that never answers: the game starts at the default size after
    // at most the first answer's short wait (the app's own), and a portal heard later still
    // counts.
    void noAnswer_data()
    {
        QTest::addColumn<bool>("portalOnBus");
        QTest::addRow("no portal") << false;
        QTest::addRow("a portal that never answers") << true;
    }

    void noAnswer()
    {
        QFETCH(bool, portalOnBus);
        FakePortal *portal = portalOnBus ? startPortal(std::nullopt) : nullptr;
        QVERIFY(!portalOnBus || portal);
        const auto stop = qScopeGuard([this, portal] {
            if (portal)
                stopPortal(portal);
        });
        AccessibilitySettings settings;
        DesktopSettings desktop(&settings);
        QTest::failOnWarning(QRegularExpression(u"."_s));
        desktop.start();
        desktop.awaitFirstAnswer();
        QCOMPARE(settings.textScale(), 1.0);
        QVERIFY(settings.animationsEnabled());
        if (portal) {
            QSignalSpy scaleChanged(&settings, &AccessibilitySettings::textScaleChanged);
            portal->emitChange(u"text-scaling-factor"_s, 2.0);
            QVERIFY(scaleChanged.wait(bound));
            QCOMPARE(settings.textScale(), 2.0);
        }
    }
};

QTEST_MAIN(TestDesktopSettings)
#include "tst_desktopsettings.moc"
