#pragma once

#include "DesktopSettings.h"
#include "FeedbackImpactSink.h"
#include "Platform.h"
#include "PlistUserDefaults.h"
#include "TerminationSignals.h"
#include "WindowScenes.h"

#include <QObject>

#include <memory>

// A Linux desktop or phone: the settings in a plist file under the XDG config folder, haptics
// through feedbackd, the player's settings from the desktop portal (both on the session bus), the
// rating sheet drawn by the app and opening the software centre, SIGINT and SIGTERM as a quit.
class LinuxPlatform final : public Platform
{
public:
    // The settings' question already asked, so that it is answered while the rest starts.
    explicit LinuxPlatform(std::unique_ptr<DesktopSettings> desktopSettings);
    ~LinuxPlatform() override;
    LinuxPlatform(const LinuxPlatform &) = delete;
    LinuxPlatform &operator=(const LinuxPlatform &) = delete;

    [[nodiscard]] UserDefaults &defaults() override { return m_defaults; }
    [[nodiscard]] ImpactSink &impactSink() override { return m_impactSink; }
    [[nodiscard]] SceneProvider &scenes() override { return m_scenes; }
    // The screens draw the sheet; a star opens the game's page in the software centre.
    [[nodiscard]] bool presentRatingRequests(RatingRequest &request) override;
    [[nodiscard]] bool edgeToEdge() const override { return m_edgeToEdge; }
    // Qt 6.4 knows no safe areas on Linux; a phone shell's home bar lies outside the window.
    [[nodiscard]] qreal safeAreaBottom() const override { return 0; }
    void awaitDesktopSettings() override;

    // Where the rating sheet's stars take the player: the app's page in the software centre.
    [[nodiscard]] static QUrl storePage();

private:
    std::unique_ptr<DesktopSettings> m_desktopSettings;
    PlistUserDefaults m_defaults;
    FeedbackImpactSink m_impactSink;
    WindowScenes m_scenes;
    TerminationSignals m_terminationSignals;
    const bool m_edgeToEdge;
    // Last, so its connections end before anything they reach.
    QObject m_connections;
};
