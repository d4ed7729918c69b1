#include "DesktopSettings.h"

#include "AccessibilitySettings.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

Q_LOGGING_CATEGORY(lcSettings, "tovarin.settings", QtInfoMsg)

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString textScalingKey = QStringLiteral("text-scaling-factor");
const QString animationsKey = QStringLiteral("enable-animations");
const QString portalSource = QStringLiteral("the desktop portal");
// How long a later read may take: a portal started on demand can need a few seconds.
constexpr int laterAnswerTimeoutMs = 25000;

QVariant unwrapped(QVariant value)
{
    // Values come as variants, and older portals wrap them once more.
    while (value.typeId() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

DesktopSettings::DesktopSettings(
    AccessibilitySettings *settings, int firstAnswerWaitMs, QObject *parent, int changeIntervalMs)
    : QObject(parent)
    , m_settings(settings)
    , m_firstAnswerWaitMs(firstAnswerWaitMs)
{
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(changeIntervalMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &DesktopSettings::applyChanges);
}

void DesktopSettings::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        useFallback();
        return;
    }
    // The whole message: a slot taking QDBusVariant would need that type registered by name first,
    // and the connection would silently not be made.
    if (!bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
            this, SLOT(onSettingChanged(QDBusMessage))))
        qCDebug(lcSettings) << "cannot follow the desktop portal's changes";
    // The first question must not start a portal that is not running yet: that would hold the
    // first frame. If none answers, a second question may start one.
    m_firstAnswer = readAll(false, m_firstAnswerWaitMs);
}

QDBusPendingCallWatcher *DesktopSettings::readAll(bool startPortal, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        portalService, portalPath, settingsInterface, QStringLiteral("ReadAll"));
    message << QStringList { interfaceNamespace };
    message.setAutoStartService(startPortal);
    auto *watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(message, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, startPortal](QDBusPendingCallWatcher *answer) {
            answer->deleteLater();
            takeAnswer(*answer, startPortal);
        });
    return watcher;
}

void DesktopSettings::awaitFirstAnswer()
{
    // Delivers the answer, if it comes in time, before this returns.
    if (m_firstAnswer)
        m_firstAnswer->waitForFinished();
}

void DesktopSettings::takeAnswer(const QDBusPendingCallWatcher &answer, bool startedPortal)
{
    const QDBusMessage reply = answer.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcSettings) << "the desktop portal did not answer:" << reply.errorName();
        useFallback();
        // Not running yet (the bus says its name has no owner), or too slow for the first frame:
        // ask once more, now letting the bus start it.
        if (!startedPortal)
            readAll(true, laterAnswerTimeoutMs);
        return;
    }

    // a{sa{sv}}: namespace to key to value.
    const QDBusArgument all = reply.arguments().constFirst().value<QDBusArgument>();
    QVariantMap values;
    all.beginMap();
    while (!all.atEnd()) {
        QString nameSpace;
        QVariantMap keys;
        all.beginMapEntry();
        all >> nameSpace >> keys;
        all.endMapEntry();
        if (nameSpace == interfaceNamespace)
            values = keys;
    }
    all.endMap();

    if (values.contains(textScalingKey))
        apply(textScalingKey, values.value(textScalingKey));
    else
        useFallback();
    if (values.contains(animationsKey))
        apply(animationsKey, values.value(animationsKey));
}

void DesktopSettings::onSettingChanged(const QDBusMessage &message)
{
    // (namespace, key, value)
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3 || arguments.at(0).toString() != interfaceNamespace)
        return;
    const QString key = arguments.at(1).toString();
    if (key != textScalingKey && key != animationsKey)
        return;
    m_changes.insert(key, arguments.at(2));
    if (!m_changeTimer.isActive())
        m_changeTimer.start();
}

void DesktopSettings::applyChanges()
{
    const QVariantMap changes = std::exchange(m_changes, {});
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        apply(it.key(), it.value());
}

void DesktopSettings::apply(const QString &key, const QVariant &value)
{
    if (key == textScalingKey) {
        m_settings->reportTextScale(unwrapped(value), portalSource);
        qCDebug(lcSettings) << "text size" << m_settings->textScale() << "from the desktop portal";
    } else if (key == animationsKey) {
        m_settings->reportAnimationsEnabled(unwrapped(value), portalSource);
        qCDebug(lcSettings) << "animations" << (m_settings->animationsEnabled() ? "on" : "off")
                            << "from the desktop portal";
    }
}

void DesktopSettings::useFallback()
{
    // Plasma and X resources (Xft.dpi) give larger text as a font DPI above 96; what the display
    // scale already covers is not in it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    if (dpi > 96.0)
        m_settings->reportTextScale(dpi / 96.0, QStringLiteral("the font DPI"));
    qCDebug(lcSettings) << "no text size from a desktop portal; font DPI" << dpi << "gives"
                        << m_settings->textScale();
}
