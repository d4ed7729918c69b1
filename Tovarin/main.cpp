#include "AccessibilitySettings.h"
#include "BenchmarkExit.h"
#include "CommandLine.h"
#include "DesktopSettings.h"
#include "FeedbackImpactSink.h"
#include "FontConfiguration.h"
#include "Fonts.h"
#include "Game.h"
#include "MainQueue.h"
#include "PlatformStart.h"
#include "PlistUserDefaults.h"
#include "RatingSheetPrompt.h"
#include "Services.h"
#include "TerminationSignals.h"
#include "TovarinApp.h"
#include "WindowScenes.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

int main(int argc, char *argv[])
{
    if (const auto status = CommandLine::answerWithoutDisplay(argc, argv))
        return *status;
    PlatformStart::beforeApplication();
    FontConfiguration::makeCurrent();
    QGuiApplication app(argc, argv);
    if (const auto status = CommandLine::rejectUnknown(app))
        return *status;
    PlatformStart::afterApplication();
    QGuiApplication::setApplicationName(QStringLiteral("tovarin"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVARIN_APP_ID));

    // The player's text size and motion preference: asked for now, answered while the rest starts.
    AccessibilitySettings accessibility;
    DesktopSettings desktopSettings(&accessibility);
    desktopSettings.start();

    // The system's language; where a text has no entry, its English key shows.
    QTranslator translator;
    if (translator.load(
            QLocale(), QStringLiteral("tovarin"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);
    // The window manager shows this beside the window's own title unless they are the same. The
    // game's name has a context of its own, "Tovarin", wherever it is shown.
    QGuiApplication::setApplicationDisplayName(
        QCoreApplication::translate("Tovarin", "Never Have I Ever"));

    // The platform's services, as a desktop or a Linux phone provides them.
    PlistUserDefaults defaults(PlistUserDefaults::standardFilePath());
    FeedbackImpactSink impacts(QStringLiteral(TOVARIN_APP_ID));
    TimerMainQueue mainQueue;
    WindowScenes scenes;
    RatingSheetPrompt ratingSheet;
    Services::setDefaults(&defaults);
    Services::setImpactSink(&impacts);
    Services::setMainQueue(&mainQueue);
    Services::setScenes(&scenes);
    Services::setRatingPrompt(&ratingSheet);
    QObject::connect(&ratingSheet, &RatingSheetPrompt::openUrlRequested, &app,
        [](const QUrl &url) { QDesktopServices::openUrl(url); });

    // Settings reach the disk at once on a normal quit, on SIGINT and SIGTERM, and when the app
    // leaves the foreground; otherwise within a moment of each change.
    TerminationSignals terminationSignals;
    QObject::connect(
        &terminationSignals, &TerminationSignals::received, &app, &QCoreApplication::quit);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&defaults] { defaults.sync(); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app,
        [&defaults](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                defaults.flushSoon();
        });

    TovarinApp tovarin;
    Game game(&tovarin, &ratingSheet, &accessibility);
    Game::setInstance(&game);

    Fonts::load();
    // The first frame is laid out at the player's text size.
    desktopSettings.awaitFirstAnswer();
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Tovarin/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    // For the start-up benchmarks: the first frame shown, or a set time after it, ends the run.
    if (qEnvironmentVariableIsSet("TOVARIN_QUIT_AFTER_FIRST_FRAME")) {
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()))
            QObject::connect(window, &QQuickWindow::frameSwapped, &app,
                &BenchmarkExit::afterFirstFrame, Qt::QueuedConnection);
    }
    const int code = QGuiApplication::exec();
    // The stand-ins above end with this function; nothing may reach them afterwards.
    Services::setDefaults(nullptr);
    Services::setImpactSink(nullptr);
    Services::setMainQueue(nullptr);
    Services::setScenes(nullptr);
    Services::setRatingPrompt(nullptr);
    return code;
}
