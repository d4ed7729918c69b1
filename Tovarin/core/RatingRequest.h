#pragma once

#include "Scenes.h"

#include <QObject>
#include <QUrl>

// The rating prompt of a desktop: a sheet the app draws in its own window. It appears only when
// the review scheduler asks for it; the scheduler never learns what the player chose.
class RatingSheetPrompt : public QObject, public RatingPrompt
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

public:
    // `storePage`: where a star takes the player, the app's page in the platform's store (none:
    // a star only closes the sheet).
    explicit RatingSheetPrompt(QUrl storePage = {}, QObject *parent = nullptr);

    // The game has one window, so the scene's is where the sheet shows anyway.
    void requestReview(const Scene &scene) override;

    [[nodiscard]] bool isVisible() const { return m_visible; }
    [[nodiscard]] QUrl storePage() const { return m_storePage; }

    // A star: opens the app's page and closes the sheet.
    Q_INVOKABLE void rate(int stars);
    // "Not Now", or Escape.
    Q_INVOKABLE void close();

signals:
    void visibleChanged();
    // Told rather than opened directly, so tests can see it without a software centre.
    void openUrlRequested(const QUrl &url);

private:
    QUrl m_storePage;
    bool m_visible = false;
};
