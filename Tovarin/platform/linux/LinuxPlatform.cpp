#include "LinuxPlatform.h"

#include "FontConfiguration.h"
#include "PhoneShell.h"
#include "PlatformStart.h"
#include "RatingRequest.h"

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

QString Platform::emojiFamily()
{
    // Asked once: fontconfig's configuration is made current before the application exists.
    static const QString family = FontConfiguration::emojiFamily();
    return family;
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
    // SIGINT and SIGTERM quit as a normal quit does, so the store saves at once (it follows the
    // application itself).
    QObject::connect(
        &m_terminationSignals, &TerminationSignals::received, qApp, &QCoreApplication::quit);
}

LinuxPlatform::~LinuxPlatform() = default;

bool LinuxPlatform::presentRatingRequests(RatingRequest &request)
{
    QObject::connect(
        &request, &RatingRequest::rated, &m_connections, [] { Desktop::openUrl(storePage()); });
    return true;
}

QUrl LinuxPlatform::storePage()
{
    // Without "//" the id is a path, not a host, so it keeps its capitals.
    return QUrl(QStringLiteral("appstream:" TOVARIN_APP_ID));
}

void LinuxPlatform::awaitDesktopSettings()
{
    m_desktopSettings->awaitFirstAnswer();
}
