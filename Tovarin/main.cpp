#include "PlistUserDefaults.h"
#include "TerminationSignals.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tovarin"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Never Have I Ever"));

    PlistUserDefaults defaults(PlistUserDefaults::standardFilePath());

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

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Tovarin/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
