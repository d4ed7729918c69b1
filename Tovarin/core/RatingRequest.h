#pragma once

#include "Scenes.h"

#include <QObject>

// The rating the review scheduler asked for, from the ask until the player answers. Each platform
// presents it its own way: a desktop's screens draw a sheet while it is open and take a star to the
// game's page in the platform's store; a phone's store would show its own dialog. The scheduler
// never learns what the player chose.
class RatingRequest : public QObject, public RatingPrompt
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    explicit RatingRequest(QObject *parent = nullptr);

    // The game has one window, so the scene's is where the request shows anyway.
    void requestReview(const Scene &scene) override;

    [[nodiscard]] bool isOpen() const { return m_open; }

    // A star, 1 to 5: the player would rate the game. Answers the request.
    Q_INVOKABLE void rate(int stars);
    // "Not Now", or Escape: answers the request.
    Q_INVOKABLE void close();

signals:
    void openChanged();
    // The platform takes the player to the game's page in its store.
    void rated(int stars);

private:
    bool m_open = false;
};
