#pragma once

#include "Scenes.h"

// Each top-level window of the app is a scene; it is in the foreground and active when it is
// shown, exposed and focused while the application itself is active.
class WindowScenes final : public SceneProvider
{
public:
    [[nodiscard]] QList<Scene> connectedScenes() const override;
};
