#include "CategoryLog.h"
#include "FeedbackImpactSink.h"
#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int bound = 60000; // generous: a loaded CI machine under sanitizers
const QString appId = QStringLiteral(TOVARIN_APP_ID);

// One TriggerFeedback call as dbus-monitor prints it, and how the daemon answered it: "return",
// the error's name, or nothing yet.
struct Call
{
    QString appId;
    QString event;
    QStringList hints;
    int timeout = 0;
    QString answer;
};

} // namespace

// The sink against the real feedback daemon on a bus of the test's own, watched by dbus-monitor.
class TestFeedbackImpactSink : public QObject
{
    Q_OBJECT

    PrivateSessionBus m_bus;
    QProcess m_monitor;
    QProcess m_daemon;
    QString m_address;
    QByteArray m_monitored;
    int m_markers = 0;
    // What the sinks say, as a player's log would show it.
    std::optional<CategoryLog> m_said;

    // What the sinks have said of the daemon since `from`, in order: true where one found it
    // there, false where one found it gone or absent.
    QList<bool> daemonNews(qsizetype from = 0) const
    {
        QList<bool> news;
        for (const QString &message : m_said->messages().mid(from)) {
            if (message.startsWith(u"feedback daemon on the session bus"_s))
                news << true;
            else if (message.startsWith(u"no feedback daemon on the session bus"_s))
                news << false;
        }
        return news;
    }
    [[nodiscard]] qsizetype saidSoFar() const { return m_said->messages().size(); }
    // Waits for a sink to say, after `from`, that the daemon is there or not.
    [[nodiscard]] bool hears(qsizetype from, bool present) const
    {
        return QTest::qWaitFor([&] { return daemonNews(from).contains(present); }, bound);
    }

    static QStringList quoted(const QString &block)
    {
        QStringList strings;
        static const QRegularExpression string(u"string \"([^\"]*)\""_s);
        for (const auto &match : string.globalMatch(block))
            strings << match.captured(1);
        return strings;
    }

    // Every TriggerFeedback the monitor has printed so far, in order, with its answer once printed.
    QList<Call> calls()
    {
        m_monitored += m_monitor.readAllStandardOutput();
        // Each message is a header line and its arguments, indented, below it.
        static const QRegularExpression header(
            u"^(method call|method return|error) (.*)$"_s, QRegularExpression::MultilineOption);
        static const QRegularExpression field(u"(\\w+)=(\\S+)"_s);
        static const QRegularExpression int32(
            u"^\\s*int32 (-?\\d+)$"_s, QRegularExpression::MultilineOption);
        // Whole lines only: the rest is still being printed.
        const QString text = QString::fromUtf8(m_monitored.left(m_monitored.lastIndexOf('\n') + 1));
        QList<QRegularExpressionMatch> headers;
        for (const auto &match : header.globalMatch(text))
            headers << match;
        QList<Call> found;
        QHash<QString, qsizetype> bySenderAndSerial;
        for (qsizetype i = 0; i < headers.size(); ++i) {
            const qsizetype end
                = i + 1 < headers.size() ? headers[i + 1].capturedStart() : text.size();
            const QString body = text.mid(headers[i].capturedEnd(), end - headers[i].capturedEnd());
            QHash<QString, QString> fields;
            for (const auto &match : field.globalMatch(headers[i].captured(2)))
                fields.insert(match.captured(1),
                    match.captured(2).chopped(match.captured(2).endsWith(u';') ? 1 : 0));
            const QString kind = headers[i].captured(1);
            if (kind == u"method call") {
                const QStringList strings = quoted(body);
                const auto timeout = int32.match(body);
                if (fields.value(u"member"_s) != u"TriggerFeedback" || strings.size() < 2
                    || !timeout.hasMatch())
                    continue;
                bySenderAndSerial.insert(
                    fields.value(u"sender"_s) + u' ' + fields.value(u"serial"_s), found.size());
                found << Call { strings[0], strings[1], strings.mid(2), timeout.captured(1).toInt(),
                    {} };
            } else {
                const auto call = bySenderAndSerial.constFind(
                    fields.value(u"destination"_s) + u' ' + fields.value(u"reply_serial"_s));
                if (call != bySenderAndSerial.cend())
                    found[*call].answer
                        = kind == u"error" ? fields.value(u"error_name"_s) : u"return"_s;
            }
        }
        return found;
    }

    // The calls of our app id sent before now, with their answers, once this process has had
    // them too: a marker call of the test's own goes out after them on the same connection, and
    // the daemon answers in order, as the bus routes and the monitor prints.
    QList<Call> callsUpToNow()
    {
        const QString marker = u"marker%1"_s.arg(++m_markers);
        QDBusMessage markerCall = QDBusMessage::createMethodCall(u"org.sigxcpu.Feedback"_s,
            u"/org/sigxcpu/Feedback"_s, u"org.sigxcpu.Feedback"_s, u"TriggerFeedback"_s);
        markerCall << marker << u"button-pressed"_s << QVariantMap() << -1;
        QDBusPendingCallWatcher answer(QDBusConnection::sessionBus().asyncCall(markerCall));
        bool answered = false;
        connect(&answer, &QDBusPendingCallWatcher::finished, this, [&] { answered = true; });
        QList<Call> seen;
        const bool markerAnswered = QTest::qWaitFor(
            [&] {
                seen = calls();
                return answered && std::any_of(seen.cbegin(), seen.cend(), [&](const Call &call) {
                    return call.appId == marker && !call.answer.isEmpty();
                });
            },
            bound);
        if (!markerAnswered)
            return { { u"the marker was not answered"_s, {}, {}, 0, {} } };
        QList<Call> ours;
        for (const Call &call : seen) {
            if (call.appId == marker)
                break;
            if (!call.appId.startsWith(u"marker"_s))
                ours << call;
        }
        m_monitored.clear();
        return ours;
    }

    void startDaemon()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        // Its settings in memory: nothing of the test machine's user is read or written.
        env.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
        env.insert(u"G_MESSAGES_DEBUG"_s, u"all"_s);
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(u"/usr/libexec/feedbackd"_s, {});
        QVERIFY2(m_daemon.waitForStarted(bound), qPrintable(m_daemon.errorString()));
        QByteArray log;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         log += m_daemon.readAll();
                         return log.contains("was acquired")
                             || m_daemon.state() == QProcess::NotRunning;
                     },
                     bound),
            "feedbackd did not take its name on the bus");
        QVERIFY2(m_daemon.state() == QProcess::Running, log.constData());
    }

    void stopDaemon()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        QVERIFY(m_daemon.waitForFinished(bound));
    }

private slots:
    void initTestCase()
    {
        const QString config = QFINDTESTDATA("../support/session-bus.conf");
        QVERIFY(!config.isEmpty());
        QVERIFY2(m_bus.start(config, bound), qPrintable(m_bus.error()));
        m_address = m_bus.address();

        // The calls to the daemon, and every answer and error on the bus: the test picks the
        // answers to those calls.
        m_monitor.start(u"dbus-monitor"_s,
            { u"--address"_s, m_address, u"--monitor"_s,
                u"type='method_call',interface='org.sigxcpu.Feedback'"_s, u"type='method_return'"_s,
                u"type='error'"_s });
        QVERIFY2(m_monitor.waitForStarted(bound), qPrintable(m_monitor.errorString()));
        startDaemon();
    }

    void init() { m_said.emplace("tovarin.haptics"); }
    void cleanup() { m_said.reset(); }

    void cleanupTestCase()
    {
        stopDaemon();
        m_monitor.terminate();
        m_monitor.waitForFinished(bound);
    }

    void eventsAreShortHaptics_data()
    {
        QTest::addColumn<ImpactStyle::Value>("style");
        QTest::addRow("light") << ImpactStyle::Light;
        QTest::addRow("medium") << ImpactStyle::Medium;
        QTest::addRow("heavy") << ImpactStyle::Heavy;
        QTest::addRow("soft") << ImpactStyle::Soft;
        QTest::addRow("rigid") << ImpactStyle::Rigid;
    }

    // The daemon's default theme plays the chosen event, in the profile the sink asks for, as a
    // rumble short enough to feel like a tap rather than a buzz.
    void eventsAreShortHaptics()
    {
        QFETCH(ImpactStyle::Value, style);
        QFile theme(u"/usr/share/feedbackd/themes/default.json"_s);
        QVERIFY2(theme.open(QIODevice::ReadOnly), qPrintable(theme.errorString()));
        const QJsonArray profiles = QJsonDocument::fromJson(theme.readAll())[u"profiles"].toArray();
        const QString event = QString::fromUtf8(FeedbackImpactSink::eventName(style));
        const QString wanted = QString::fromUtf8(FeedbackImpactSink::profile());
        QJsonObject feedback;
        for (const auto &profile : profiles) {
            if (profile[u"name"].toString() != wanted)
                continue;
            for (const auto &entry : profile[u"feedbacks"].toArray()) {
                if (entry[u"event-name"].toString() == event)
                    feedback = entry.toObject();
            }
        }
        QVERIFY2(!feedback.isEmpty(), qPrintable(event + u" is not in the profile "_s + wanted));
        QCOMPARE(feedback[u"type"].toString(), u"VibraRumble"_s);
        QVERIFY(feedback[u"duration"].toInt() > 0);
        QVERIFY2(feedback[u"duration"].toInt() <= 30, qPrintable(event));
        QVERIFY(feedback[u"count"].toInt(1) == 1);
    }

    void oneCallPerImpact_data() { eventsAreShortHaptics_data(); }

    void oneCallPerImpact()
    {
        QFETCH(ImpactStyle::Value, style);
        FeedbackImpactSink sink(appId);
        QVERIFY(hears(0, true));
        sink.impactOccurred(style);

        const QList<Call> seen = callsUpToNow();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].appId, appId);
        QCOMPARE(seen[0].event, QString::fromUtf8(FeedbackImpactSink::eventName(style)));
        QCOMPARE(seen[0].hints, QStringList({ u"profile"_s, u"quiet"_s }));
        QCOMPARE(seen[0].timeout, -1);
        // The daemon took it.
        QCOMPARE(seen[0].answer, u"return"_s);
    }

    // No daemon, no calls: impacts are dropped, not queued for later. When it comes, the next
    // impact reaches it; when it goes, impacts are dropped again.
    void followsTheDaemon()
    {
        stopDaemon();
        FeedbackImpactSink sink(appId);
        QVERIFY(hears(0, false));
        QCOMPARE(daemonNews(), QList { false });
        for (int i = 0; i < 3; ++i)
            sink.impactOccurred(ImpactStyle::Soft);

        // Any call sent while the daemon was away would be on the monitor before this one.
        qsizetype from = saidSoFar();
        startDaemon();
        QVERIFY(hears(from, true));
        sink.impactOccurred(ImpactStyle::Heavy);
        const QList<Call> seen = callsUpToNow();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].event, u"button-pressed"_s);
        QCOMPARE(seen[0].answer, u"return"_s);

        from = saidSoFar();
        stopDaemon();
        QVERIFY(hears(from, false));
        sink.impactOccurred(ImpactStyle::Light);
        startDaemon();
        QVERIFY(callsUpToNow().isEmpty());
    }

    // The game may quit while the bus is still being reached or calls are unanswered; what comes
    // back afterwards must not touch the sink (the sanitizers see it if it does).
    void answersAfterTheSinkIsGone()
    {
        {
            FeedbackImpactSink connecting(appId);
        }
        {
            const qsizetype from = saidSoFar();
            auto sink = std::make_unique<FeedbackImpactSink>(appId);
            QVERIFY(hears(from, true));
            for (int i = 0; i < 5; ++i)
                sink->impactOccurred(ImpactStyle::Rigid);
        }
        // A later sink's answer comes back after theirs, and the marker's after that.
        // The sinks before it are gone: what is said now is its own.
        const qsizetype from = saidSoFar();
        FeedbackImpactSink later(appId);
        QVERIFY(hears(from, true));
        later.impactOccurred(ImpactStyle::Light);
        const QList<Call> seen = callsUpToNow();
        QCOMPARE(seen.size(), 6);
        for (const Call &call : seen)
            QCOMPARE(call.answer, u"return"_s);
    }
};

QTEST_GUILESS_MAIN(TestFeedbackImpactSink)
#include "tst_feedbackimpactsink.moc"
