#include "FeedbackImpactSink.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcHaptics, "tovarin.haptics", QtInfoMsg)

constexpr auto busName = "org.sigxcpu.Feedback"_L1;
constexpr auto objectPath = "/org/sigxcpu/Feedback"_L1;
constexpr auto interfaceName = "org.sigxcpu.Feedback"_L1;
// Each feedback of the event plays once.
constexpr int playOnce = -1;

} // namespace

class FeedbackImpactSink::Link final : public QObject
{
public:
    bool daemonPresent = false;

    // Joins the bus, then follows the daemon's name: changes as they come, and whether it is
    // there now, asked without waiting. Messages arrive in the order the bus sent them, so the
    // last one heard is the truth.
    void join()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            qCDebug(lcHaptics).noquote()
                << "no session bus; impacts are silent:" << bus.lastError().message();
            return;
        }
        auto *watcher
            = new QDBusServiceWatcher(busName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                setDaemonPresent(!owner.isEmpty());
            });
        const QDBusPendingCall owner
            = bus.interface()->asyncCall(u"NameHasOwner"_s, QString(busName));
        whenAnswered(owner, [this](const QDBusPendingCall &answer) {
            const QDBusPendingReply<bool> reply = answer;
            setDaemonPresent(reply.isValid() && reply.value());
        });
    }

    void setDaemonPresent(bool present)
    {
        daemonPresent = present;
        if (present)
            qCDebug(lcHaptics) << "feedback daemon on the session bus; impacts play on it";
        else
            qCDebug(lcHaptics) << "no feedback daemon on the session bus; impacts are silent";
    }

    template<typename Handler>
    void whenAnswered(const QDBusPendingCall &call, Handler handler)
    {
        auto *watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [handler](QDBusPendingCallWatcher *answered) {
                handler(*answered);
                answered->deleteLater();
            });
    }
};

FeedbackImpactSink::FeedbackImpactSink(const QString &appId)
    : m_appId(appId)
    , m_link(std::make_unique<Link>())
{
    // Joining the bus may wait on its socket; the first frame does not.
    QMetaObject::invokeMethod(m_link.get(), &Link::join, Qt::QueuedConnection);
}

FeedbackImpactSink::~FeedbackImpactSink() = default;

QByteArray FeedbackImpactSink::eventName(ImpactStyle::Value style)
{
    // The default theme rumbles 12 ms on a release and 15 ms on a press: the lighter styles
    // take the shorter one.
    switch (style) {
    case ImpactStyle::Light:
    case ImpactStyle::Soft:
        return QByteArrayLiteral("button-released");
    case ImpactStyle::Medium:
    case ImpactStyle::Heavy:
    case ImpactStyle::Rigid:
        break;
    }
    return QByteArrayLiteral("button-pressed");
}

QByteArray FeedbackImpactSink::profile()
{
    return QByteArrayLiteral("quiet");
}

void FeedbackImpactSink::impactOccurred(ImpactStyle::Value style)
{
    // No call goes out while the daemon is away, so a desktop without one sees no bus traffic.
    if (!m_link->daemonPresent)
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(busName, objectPath, interfaceName, u"TriggerFeedback"_s);
    // A tap never starts a daemon; the one that is there takes it.
    call.setAutoStartService(false);
    call << m_appId << QString::fromLatin1(eventName(style))
         << QVariantMap { { u"profile"_s, QString::fromLatin1(profile()) } } << playOnce;
    m_link->whenAnswered(
        QDBusConnection::sessionBus().asyncCall(call), [](const QDBusPendingCall &answer) {
            if (answer.isError()) {
                qCDebug(lcHaptics).noquote()
                    << "the feedback daemon did not take an impact:" << answer.error().message();
            }
        });
}
