// The baseline: one empty dark phone-sized Qt Quick window that quits after its first frame.
#include "FontConfiguration.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

int main(int argc, char *argv[])
{
    // With "--game-fontconfig", fontconfig configured as the game configures it: the same floor
    // for a game that starts fontconfig its own way.
    if (std::any_of(argv + 1, argv + argc,
            [](const char *argument) { return qstrcmp(argument, "--game-fontconfig") == 0; }))
        FontConfiguration::makeCurrent();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // With "--text", one line of text in it: the floor for any screen that shows words.
    const bool withText = app.arguments().contains(QStringLiteral("--text"));
    engine.load(QUrl(withText ? QStringLiteral("qrc:/EmptyWindow/TextWindow.qml")
                              : QStringLiteral("qrc:/EmptyWindow/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // As the app does: TOVARIN_QUIT_AFTER_FIRST_FRAME above 1 is how many milliseconds after it.
    const int delay = qEnvironmentVariableIntValue("TOVARIN_QUIT_AFTER_FIRST_FRAME");
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [delay] {
            if (delay > 1)
                QTimer::singleShot(delay, QCoreApplication::instance(), &QCoreApplication::quit);
            else
                QCoreApplication::quit();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return QGuiApplication::exec();
}
