/*
 * Checks and repairs the start-up environment before the window opens. requestedPlatform and
 * optionValue read command-line options as Qt spells them. ignoreBadScaleFactors unsets scale
 * variables holding values outside the allowed range and tells why on standard error. watchStart
 * installs a handler that holds every Qt message in a shared list; a fatal message reports the
 * first held warning or worse and exits with cannotStartStatus. started must follow watchStart: it
 * restores the previous handler and replays the held messages through it in order.
 */
#include "StartChecks.h"

#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What Qt takes as an option name: "--platform" is "-platform".
QByteArray optionName(const QByteArray &argument)
{
    // "--platform" becomes "-platform"; a single-dash name is returned unchanged.
    return argument.startsWith("--") ? argument.mid(1) : argument;
}

std::optional<double> scale(const QByteArray &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < StartChecks::smallestScale
        || value > StartChecks::largestScale)
        return std::nullopt;
    return value;
}

void say(const QString &line)
{
    const QByteArray bytes = TOVARIN_APP_NAME ": " + line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Flushed at once because holdMessage ends with _exit, which does not flush stdio buffers.
    std::fflush(stderr);
}

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Guards g_held, since Qt may call the handler from any thread.
std::mutex g_heldMutex;
QList<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // What Qt found first (no display, no compositor, no such plugin) says it best; its own
        // last words are about reinstalling, which would not help.
        QString why;
        {
            std::lock_guard lock(g_heldMutex);
            // The first warning, critical or other non-debug, non-info message wins.
            for (const HeldMessage &held : std::as_const(g_held)) {
                if (held.type != QtDebugMsg && held.type != QtInfoMsg) {
                    why = held.text;
                    break;
                }
            }
        }
        // With nothing held, the first line of the fatal text is used.
        if (why.isEmpty())
            why = text.section(u'\n', 0, 0);
        StartChecks::sayCannotStart(why.simplified());
        // Nothing of the half-made application is worth tearing down.
        ::_exit(StartChecks::cannotStartStatus);
    }
    std::lock_guard lock(g_heldMutex);
    // The category is copied because the held entry outlives the context it came from.
    g_held.append({ type, context.category ? QByteArray(context.category) : QByteArray(), text });
}

} // namespace

QByteArray StartChecks::requestedPlatform(const QList<QByteArray> &arguments)
{
    // The command line wins over the environment.
    if (const auto given = optionValue(arguments, "-platform"))
        return *given;
    return qgetenv("QT_QPA_PLATFORM");
}

std::optional<QByteArray> StartChecks::optionValue(
    const QList<QByteArray> &arguments, const QByteArray &name)
{
    std::optional<QByteArray> value;
    // The first argument is the program.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (optionName(arguments.at(i)) == name)
            value = arguments.at(++i);
    }
    return value;
}

QStringList StartChecks::ignoreBadScaleFactors()
{
    QStringList lines;
    const char *const factor = "QT_SCALE_FACTOR";
    // Set but empty is refused here, while an empty per-screen variable below is left alone.
    if (qEnvironmentVariableIsSet(factor)) {
        const QByteArray value = qgetenv(factor);
        if (!scale(value)) {
            lines << u"%1=%2 is not a scale between %3 and %4; it is ignored"_s
                         .arg(QLatin1StringView(factor), QString::fromLocal8Bit(value))
                         .arg(smallestScale)
                         .arg(largestScale);
            qunsetenv(factor);
        }
    }
    // "2;1.5" by screen order, or "HDMI-1=2;eDP-1=1.5" by name.
    const char *const perScreen = "QT_SCREEN_SCALE_FACTORS";
    if (!qEnvironmentVariableIsEmpty(perScreen)) {
        const QByteArray value = qgetenv(perScreen);
        bool good = true;
        for (const QByteArray &entry : value.split(';')) {
            if (entry.isEmpty())
                continue;
            const qsizetype equals = entry.lastIndexOf('=');
            // Text after the last '=' is the scale; one bad entry drops the whole variable.
            good = good && scale(equals < 0 ? entry : entry.mid(equals + 1)).has_value();
        }
        if (!good) {
            lines << u"%1=%2 holds a scale that is not between %3 and %4; it is ignored"_s
                         .arg(QLatin1StringView(perScreen), QString::fromLocal8Bit(value))
                         .arg(smallestScale)
                         .arg(largestScale);
            qunsetenv(perScreen);
        }
    }
    for (const QString &line : std::as_const(lines))
        say(line);
    return lines;
}

void StartChecks::watchStart()
{
    g_previous = qInstallMessageHandler(holdMessage);
}

void StartChecks::started()
{
    // Restored before replay, so replayed messages reach the earlier handler instead of being held
    // again.
    qInstallMessageHandler(g_previous);
    QList<HeldMessage> held;
    {
        std::lock_guard lock(g_heldMutex);
        // Swapped out under the lock, then printed without holding it.
        held.swap(g_held);
    }
    for (const HeldMessage &message : std::as_const(held)) {
        // Only the category survives holding; file, line and function are lost.
        const QMessageLogContext context(nullptr, 0, nullptr,
            message.category.isEmpty() ? nullptr : message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

void StartChecks::sayCannotStart(const QString &why)
{
    say(u"cannot open a window: %1"_s.arg(why));
}
