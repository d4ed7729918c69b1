#include "PlatformStart.h"

#include "StartChecks.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSet>
#include <QSurfaceFormat>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const char *const inputMethodVariable = "QT_IM_MODULE";
bool g_inputMethodChosen = false;

void say(const QString &line)
{
    const QByteArray bytes = TOVARIN_APP_NAME ": " + line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Platforms that draw without a display server to reach.
bool needsNoServer(const QByteArray &name)
{
    static const QSet<QByteArray> names { "offscreen", "minimal", "minimalegl", "eglfs", "linuxfb",
        "vnc", "vkkhrdisplay" };
    return names.contains(name);
}

// Whether a compositor listens on the socket Wayland clients connect to, and if not, why not.
std::optional<QString> waylandProblem()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return std::nullopt;
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (!runtime.startsWith('/'))
            return u"XDG_RUNTIME_DIR is not set, so there is no Wayland socket to reach"_s;
        path = runtime + '/' + name;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return u"the Wayland socket path %1 is too long"_s.arg(QFile::decodeName(path));
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    // A compositor accepts and then sees this client leave, as it sees any.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return std::nullopt;
    int error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        error = errno;
    ::close(fd);
    if (error == 0 || error == EINPROGRESS || error == EAGAIN || error == EINTR)
        return std::nullopt;
    return u"no Wayland compositor answers on %1 (%2)"_s.arg(
        QFile::decodeName(path), qt_error_string(error));
}

// The window system plugins installed where Qt looks for them, by the keys they answer to.
QStringList installedPlatforms(const QList<QByteArray> &arguments)
{
    QStringList folders;
    if (const auto given = StartChecks::optionValue(arguments, "-platformpluginpath"))
        folders << QFile::decodeName(*given);
    folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString &path :
        qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << path + u"/platforms"_s;
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s;

    QStringList keys;
    const auto addKeys = [&keys](const QJsonObject &metaData) {
        const QJsonArray found
            = metaData.value(u"MetaData"_s).toObject().value(u"Keys"_s).toArray();
        for (const auto &key : found)
            keys << key.toString().toLower();
    };
    for (const QString &folder : std::as_const(folders)) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({ u"*.so"_s }, QDir::Files))
            addKeys(QPluginLoader(dir.filePath(file)).metaData());
    }
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        addKeys(plugin.metaData());
    keys.removeDuplicates();
    keys.sort();
    return keys;
}

} // namespace

void PlatformStart::beforeApplication()
{
    ignoreRelativeXdgPaths();
    StartChecks::ignoreBadScaleFactors();

    // The game has no text to type, so it needs compose (dead keys) and never the compositor's
    // text-input protocol. Qt 6.4's Wayland input context reads the seat on every focus change
    // without checking there is one: under a compositor with text-input and no seat (a headless
    // one, a kiosk whose input devices come later) the first focus change while the screens load
    // crashes. A module the user chose holds.
    if (qEnvironmentVariableIsEmpty(inputMethodVariable)) {
        qputenv(inputMethodVariable, QByteArrayLiteral("compose"));
        g_inputMethodChosen = true;
    }

    // Without a stated depth, Mesa's software GL on Wayland picks 16-bit colour, and the cards'
    // gradients and frosted greys band.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

void PlatformStart::afterApplication()
{
    // The software centre the rating sheet opens gets the on-screen keyboard as it would from
    // the launcher.
    if (g_inputMethodChosen)
        qunsetenv(inputMethodVariable);
    g_inputMethodChosen = false;
}

QStringList PlatformStart::ignoreRelativeXdgPaths()
{
    QStringList lines;
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
             "XDG_STATE_HOME", "XDG_RUNTIME_DIR" }) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty() || value.startsWith('/'))
            continue;
        lines << u"%1=%2 is not an absolute path; it is ignored, as the XDG Base Directory rules "
                 "say"_s.arg(QLatin1StringView(name), QFile::decodeName(value));
        qunsetenv(name);
    }
    for (const char *name : { "XDG_CONFIG_DIRS", "XDG_DATA_DIRS" }) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        QList<QByteArray> kept;
        QStringList dropped;
        for (const QByteArray &entry : value.split(':')) {
            if (entry.startsWith('/'))
                kept << entry;
            else if (!entry.isEmpty())
                dropped << QFile::decodeName(entry);
        }
        if (dropped.isEmpty())
            continue;
        lines << u"%1 holds %2, not absolute; ignored, as the XDG Base Directory rules say"_s.arg(
            QLatin1StringView(name), dropped.join(u", "_s));
        if (kept.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, kept.join(':'));
    }
    for (const QString &line : std::as_const(lines))
        say(line);
    return lines;
}

std::optional<QString> PlatformStart::windowSystemProblem(const QList<QByteArray> &arguments)
{
    QList<QByteArray> candidates;
    if (const QByteArray requested = StartChecks::requestedPlatform(arguments);
        !requested.isEmpty()) {
        candidates = requested.split(';');
    } else {
        // Qt's own choice when none is named: Wayland first in a Wayland session, then X11,
        // and X11 when nothing says which.
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            || qgetenv("XDG_SESSION_TYPE") == "wayland")
            candidates << "wayland";
        candidates << "xcb";
    }

    QStringList problems;
    std::optional<QStringList> installed;
    for (const QByteArray &candidate : std::as_const(candidates)) {
        const QByteArray name = candidate.split(':').constFirst().trimmed().toLower();
        if (name.isEmpty())
            continue;
        if (needsNoServer(name))
            return std::nullopt;
        if (name == "xcb") {
            if (!qEnvironmentVariableIsEmpty("DISPLAY")
                || StartChecks::optionValue(arguments, "-display"))
                return std::nullopt;
            problems << u"DISPLAY is not set, so there is no X display to open it on"_s;
        } else if (name.startsWith("wayland")) {
            const auto problem = waylandProblem();
            if (!problem)
                return std::nullopt;
            problems << *problem;
        } else {
            if (!installed)
                installed = installedPlatforms(arguments);
            if (installed->contains(QString::fromLatin1(name)))
                return std::nullopt;
            problems << u"there is no window system plugin \"%1\" (installed: %2)"_s.arg(
                QString::fromLocal8Bit(name), installed->join(u", "_s));
        }
    }
    if (problems.isEmpty())
        return u"no window system was named"_s;
    return problems.join(u"; and "_s);
}
