/*
 * Reports each top-level window as a scene, in the order Qt lists them: a hidden window is
 * Background, and a shown one is ForegroundActive only when it is also exposed and focused while
 * the application is active, else ForegroundInactive.
 */
#include "WindowScenes.h"

#include <QGuiApplication>
#include <QWindow>

QList<Scene> WindowScenes::connectedScenes() const
{
    QList<Scene> scenes;
    const bool appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        Scene scene;
        scene.window = window;
        if (!window->isVisible())
            scene.activationState = Scene::Background;
        else if (window->isExposed() && window->isActive() && appActive)
            scene.activationState = Scene::ForegroundActive;
        else
            scene.activationState = Scene::ForegroundInactive;
        scenes.append(scene);
    }
    return scenes;
}
