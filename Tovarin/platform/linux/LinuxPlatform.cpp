#include "LinuxPlatform.h"

#include "FontConfiguration.h"
#include "PhoneShell.h"
#include "PlatformStart.h"

#include <QDesktopServices>
#include <QGuiApplication>

namespace {
// Opens a link with the desktop's handler: appstream: links in the software centre.
using Desktop = QDesktopServices;
} // namespace

void Platform::beforeApplication()
{
    PlatformStart::beforeApplication();
    // The game's faces, before Qt lists the fonts.
    FontConfiguration::makeCurrent();
}

std::optional<QString> Platform::windowSystemProblem(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return PlatformStart::windowSystemProblem(arguments);
}

std::unique_ptr<Platform> Platform::create(AccessibilitySettings &accessibility)
{
    PlatformStart::afterApplication();
    auto desktopSettings = std::make_unique<DesktopSettings>(&accessibility);
    desktopSettings->start();
    return std::make_unique<LinuxPlatform>(std::move(desktopSettings));
}

LinuxPlatform::LinuxPlatform(std::unique_ptr<DesktopSettings> desktopSettings)
    : m_desktopSettings(std::move(desktopSettings))
    , m_defaults(PlistUserDefaults::standardFilePath())
    , m_impactSink(QStringLiteral(TOVARIN_APP_ID))
    , m_edgeToEdge(PhoneShell::detect())
{
    QObject::connect(&m_ratingSheet, &RatingSheetPrompt::openUrlRequested, &m_connections,
        [](const QUrl &url) { Desktop::openUrl(url); });

    // Settings reach the disk at once on a normal quit, on SIGINT and SIGTERM, and when the app
    // leaves the foreground; otherwise within a moment of each change.
    QObject::connect(
        &m_terminationSignals, &TerminationSignals::received, qApp, &QCoreApplication::quit);
    QObject::connect(
        qApp, &QCoreApplication::aboutToQuit, &m_connections, [this] { m_defaults.sync(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &m_connections,
        [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                m_defaults.flushSoon();
        });
}

LinuxPlatform::~LinuxPlatform() = default;

void LinuxPlatform::awaitDesktopSettings()
{
    m_desktopSettings->awaitFirstAnswer();
}
