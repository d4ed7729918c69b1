#pragma once

#include <QList>
#include <QPointer>

#include <functional>

// A connected scene as the rating prompt needs it: whether it is a window scene, whether it is
// in the foreground and active, and the window it stands for.
struct Scene
{
    enum ActivationState { ForegroundActive = 0, ForegroundInactive, Background, Unattached };
    bool isWindowScene = true;
    ActivationState activationState = Unattached;
    QPointer<QObject> window;
};

class SceneProvider
{
public:
    virtual ~SceneProvider() = default;
    // In the platform's order.
    [[nodiscard]] virtual QList<Scene> connectedScenes() const = 0;
};

// Asks the platform to show its rating prompt in a scene. Gives no sign of what the user does.
class RatingPrompt
{
public:
    virtual ~RatingPrompt() = default;
    virtual void requestReview(const Scene &scene) = 0;
};
