#include "AccessibilitySettings.h"
#include "BenchmarkExit.h"
#include "Clock.h"
#include "CommandLine.h"
#include "Composition.h"
#include "Fonts.h"
#include "MainQueue.h"
#include "Platform.h"
#include "RandomSource.h"
#include "RatingRequest.h"
#include "StartChecks.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

// The one place the game is put together: the platform's services, the rules on them, the
// screens on the rules.
int main(int argc, char *argv[])
{
    if (const auto status = CommandLine::answerWithoutDisplay(argc, argv))
        return *status;
    Platform::beforeApplication();
    if (const auto problem = Platform::windowSystemProblem(argc, argv)) {
        if (const auto status = CommandLine::rejectUnknownWithoutDisplay(argc, argv))
            return *status;
        StartChecks::sayCannotStart(*problem);
        return StartChecks::cannotStartStatus;
    }
    // What the checks above cannot see (an X server that is not there, say) ends as clearly.
    StartChecks::watchStart();
    QGuiApplication app(argc, argv);
    StartChecks::started();
    if (const auto status = CommandLine::rejectUnknown(app))
        return *status;
    // Its name also names the settings folder.
    QGuiApplication::setApplicationName(QStringLiteral(TOVARIN_APP_NAME));
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVARIN_APP_ID));

    // The player's text size and motion preference are asked for now, answered while the rest
    // starts.
    AccessibilitySettings accessibility;
    const std::unique_ptr<Platform> platform = Platform::create(accessibility);

    // The system's language; where a text has no entry, its English key shows.
    QTranslator translator;
    if (translator.load(
            QLocale(), QStringLiteral("tovarin"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);
    // The window manager shows this beside the window's own title unless they are the same. The
    // game's name has a context of its own, "Tovarin", wherever it is shown.
    QGuiApplication::setApplicationDisplayName(
        QCoreApplication::translate("Tovarin", "Never Have I Ever"));

    SystemClock clock;
    TimerMainQueue mainQueue;
    SystemRandomSource random;
    RatingRequest ratingRequest;
    const bool sheet = platform->presentRatingRequests(ratingRequest);
    const Composition game({ platform->defaults(), platform->impactSink(), clock, mainQueue,
                               platform->scenes(), ratingRequest, random },
        { sheet ? &ratingRequest : nullptr, accessibility, platform->edgeToEdge(),
            platform->safeAreaBottom() });

    Fonts::load();
    // The first frame is laid out at the player's text size.
    platform->awaitDesktopSettings();
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Tovarin/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    // For the start-up benchmarks: the first frame shown, or a set time after it, ends the run.
    if (qEnvironmentVariableIsSet("TOVARIN_QUIT_AFTER_FIRST_FRAME")) {
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
            QObject::connect(window, &QQuickWindow::frameSwapped, &app,
                &BenchmarkExit::afterFirstFrame, Qt::QueuedConnection);
            if (qEnvironmentVariableIntValue("TOVARIN_COUNT_FRAMES") == 1) {
                QObject::connect(window, &QQuickWindow::frameSwapped, &app,
                    &BenchmarkExit::countFrame, Qt::QueuedConnection);
                QObject::connect(
                    &app, &QCoreApplication::aboutToQuit, &app, &BenchmarkExit::reportFrames);
            }
        }
    }
    return QGuiApplication::exec();
}
