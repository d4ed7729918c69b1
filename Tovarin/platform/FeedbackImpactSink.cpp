#include "FeedbackImpactSink.h"

#include <QLoggingCategory>

// GLib names a struct member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#define LIBFEEDBACK_USE_UNSTABLE_API
#include <libfeedback.h>
#pragma pop_macro("signals")

namespace {

Q_LOGGING_CATEGORY(lcHaptics, "tovarin.haptics", QtInfoMsg)

constexpr char busName[] = "org.sigxcpu.Feedback";
constexpr char objectPath[] = "/org/sigxcpu/Feedback";
// Each feedback of the event plays once.
constexpr int playOnce = -1;

template<typename T>
struct GFree
{
    void operator()(T *p) const { g_free(p); }
};

QString errorText(GError *error)
{
    return error ? QString::fromUtf8(error->message) : QString();
}

} // namespace

// What the pending calls share with the sink; a call that comes back after the sink is gone finds
// it expired and touches nothing. Nothing is cancelled: a cancelled connect leaves GLib's shared
// session bus connection failed for everyone else in the process.
struct FeedbackImpactSink::Link
{
    LfbGdbusFeedback *proxy = nullptr;
    gulong ownerHandler = 0;
    int inFlight = 0;
    int failed = 0;

    ~Link()
    {
        if (proxy) {
            g_signal_handler_disconnect(proxy, ownerHandler);
            g_object_unref(proxy);
        }
    }

    [[nodiscard]] bool daemonPresent() const
    {
        if (!proxy)
            return false;
        const std::unique_ptr<gchar, GFree<gchar>> owner(
            g_dbus_proxy_get_name_owner(G_DBUS_PROXY(proxy)));
        return owner != nullptr;
    }

    void logPresence() const
    {
        if (daemonPresent())
            qCDebug(lcHaptics) << "feedback daemon on the session bus; impacts play on it";
        else
            qCDebug(lcHaptics) << "no feedback daemon on the session bus; impacts are silent";
    }

    static void proxyReady(GObject *, GAsyncResult *result, gpointer data)
    {
        const std::unique_ptr<std::weak_ptr<Link>> weak(static_cast<std::weak_ptr<Link> *>(data));
        GError *error = nullptr;
        LfbGdbusFeedback *proxy = lfb_gdbus_feedback_proxy_new_for_bus_finish(result, &error);
        const std::shared_ptr<Link> link = weak->lock();
        if (!link) {
            if (proxy)
                g_object_unref(proxy);
            g_clear_error(&error);
            return;
        }
        if (!proxy) {
            qCDebug(lcHaptics).noquote()
                << "no session bus; impacts are silent:" << errorText(error);
            g_clear_error(&error);
            return;
        }
        link->proxy = proxy;
        link->ownerHandler = g_signal_connect(
            proxy, "notify::g-name-owner", G_CALLBACK(&Link::ownerChanged), link.get());
        link->logPresence();
    }

    static void ownerChanged(GObject *, GParamSpec *, gpointer self)
    {
        static_cast<Link *>(self)->logPresence();
    }

    static void triggered(GObject *proxy, GAsyncResult *result, gpointer data)
    {
        const std::unique_ptr<std::weak_ptr<Link>> weak(static_cast<std::weak_ptr<Link> *>(data));
        GError *error = nullptr;
        guint id = 0;
        const bool ok = lfb_gdbus_feedback_call_trigger_feedback_finish(
            LFB_GDBUS_FEEDBACK(proxy), &id, result, &error);
        if (const std::shared_ptr<Link> link = weak->lock()) {
            --link->inFlight;
            link->failed += ok ? 0 : 1;
            if (!ok)
                qCDebug(lcHaptics).noquote()
                    << "the feedback daemon did not take an impact:" << errorText(error);
        }
        g_clear_error(&error);
    }
};

FeedbackImpactSink::FeedbackImpactSink(const QString &appId)
    : m_appId(appId.toUtf8())
    , m_link(std::make_shared<Link>())
{
    // Neither the daemon's properties nor its signals are of use here; the name owner is.
    const auto flags = GDBusProxyFlags(
        G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES | G_DBUS_PROXY_FLAGS_DO_NOT_CONNECT_SIGNALS);
    lfb_gdbus_feedback_proxy_new_for_bus(G_BUS_TYPE_SESSION, flags, busName, objectPath, nullptr,
        &Link::proxyReady, new std::weak_ptr<Link>(m_link));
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

bool FeedbackImpactSink::isOnBus() const
{
    return m_link->proxy != nullptr;
}

bool FeedbackImpactSink::isConnected() const
{
    return m_link->daemonPresent();
}

int FeedbackImpactSink::callsInFlight() const
{
    return m_link->inFlight;
}

int FeedbackImpactSink::failedCalls() const
{
    return m_link->failed;
}

void FeedbackImpactSink::impactOccurred(ImpactStyle::Value style)
{
    // No call goes out while the daemon is away, so a desktop without one sees no bus traffic.
    if (!m_link->daemonPresent())
        return;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&hints, "{sv}", "profile", g_variant_new_string(profile().constData()));
    ++m_link->inFlight;
    lfb_gdbus_feedback_call_trigger_feedback(m_link->proxy, m_appId.constData(),
        eventName(style).constData(), g_variant_builder_end(&hints), playOnce, nullptr,
        &Link::triggered, new std::weak_ptr<Link>(m_link));
}
