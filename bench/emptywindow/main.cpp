// The baseline: one empty dark phone-sized Qt Quick window that quits after its first frame.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // With "--text", one line of text in it: the floor for any screen that shows words.
    const bool withText = app.arguments().contains(QStringLiteral("--text"));
    engine.load(QUrl(withText ? QStringLiteral("qrc:/EmptyWindow/TextWindow.qml")
                              : QStringLiteral("qrc:/EmptyWindow/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return QGuiApplication::exec();
}
