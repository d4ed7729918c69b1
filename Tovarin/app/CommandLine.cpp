#include "CommandLine.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

// As getopt-style programs do: a mistake on the command line is status 2, not a failed run.
constexpr int usageError = 2;

void describe(QCommandLineParser &parser)
{
    QCoreApplication::setApplicationName(QStringLiteral(TOVARIN_APP_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVARIN_VERSION));
    parser.setApplicationDescription(QStringLiteral(
        "Never Have I Ever: a party card game for adults and couples.\n"
        "Opens the game's window. --help-all also lists Qt's own options, such as -platform and "
        "-qwindowgeometry."));
    // Qt's own options are single-dash words (-platform); "-reverse" must not read as -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
}

// Runs `use` on an application object of the offscreen platform, which takes Qt's options off
// the list as a real one would and needs no display; the last -platform given wins.
template<typename Use>
int withoutDisplay(int argc, char *argv[], Use use)
{
    // What the platform says while it starts (no runtime folder, say) is not the answer asked for.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s: %s\n", TOVARIN_APP_NAME, qPrintable(message));
    });
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    std::vector<char *> withPlatform(argv, argv + argc);
    withPlatform.push_back(platformOption);
    withPlatform.push_back(offscreen);
    withPlatform.push_back(nullptr);
    int count = argc + 2;
    QGuiApplication app(count, withPlatform.data());
    const int status = use(app);
    qInstallMessageHandler(nullptr);
    return status;
}

} // namespace

std::optional<int> CommandLine::answerWithoutDisplay(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser probe;
    describe(probe);
    // Qt's own options are unknown to this first look; it only asks whether an answer is wanted.
    static_cast<void>(probe.parse(arguments));
    if (!probe.isSet(QStringLiteral("help")) && !probe.isSet(QStringLiteral("help-all"))
        && !probe.isSet(QStringLiteral("version")))
        return std::nullopt;

    return withoutDisplay(argc, argv, [](QGuiApplication &app) {
        if (const auto rejected = rejectUnknown(app))
            return *rejected;
        QCommandLineParser parser;
        describe(parser);
        // Prints the help (with Qt's options for --help-all) or the version, and exits with 0.
        parser.process(app);
        return 0;
    });
}

std::optional<int> CommandLine::rejectUnknownWithoutDisplay(int argc, char *argv[])
{
    const int status = withoutDisplay(
        argc, argv, [](QGuiApplication &app) { return rejectUnknown(app).value_or(0); });
    return status == 0 ? std::nullopt : std::optional<int>(status);
}

std::optional<int> CommandLine::rejectUnknown(const QGuiApplication &app)
{
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for what it accepts.\n", TOVARIN_APP_NAME,
            qPrintable(parser.errorText()), TOVARIN_APP_NAME);
        return usageError;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr,
            "%s: unexpected argument '%s'; the game takes no file or other argument.\n"
            "Try '%s --help' for what it accepts.\n",
            TOVARIN_APP_NAME, qPrintable(parser.positionalArguments().constFirst()),
            TOVARIN_APP_NAME);
        return usageError;
    }
    return std::nullopt;
}
