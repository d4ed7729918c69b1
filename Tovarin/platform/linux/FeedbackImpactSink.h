#pragma once

#include "ImpactSink.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Impacts as haptic events of the feedback daemon (feedbackd), which Linux phones use for their
// vibration motor. It is called on the session bus through Qt's own D-Bus client, which the
// toolkit has loaded anyway, and only asynchronously: the bus is joined once the event loop runs,
// answers come back through it, and nothing ever waits for the bus. Until the daemon is there
// (no bus, no daemon, or not yet known) impacts are dropped.
class FeedbackImpactSink final : public ImpactSink
{
public:
    explicit FeedbackImpactSink(const QString &appId);
    ~FeedbackImpactSink() override;
    FeedbackImpactSink(const FeedbackImpactSink &) = delete;
    FeedbackImpactSink &operator=(const FeedbackImpactSink &) = delete;

    void impactOccurred(ImpactStyle::Value style) override;

    // The daemon's event for each style: the input events its event names leave to applications,
    // which the default theme plays as a short rumble.
    [[nodiscard]] static QByteArray eventName(ImpactStyle::Value style);
    // Impacts go to the daemon's profile for haptics alone: a tap should not also click.
    [[nodiscard]] static QByteArray profile();

private:
    class Link;
    const QString m_appId;
    // Owns every watcher of the bus: an answer that comes back after the sink is gone finds no
    // one to tell.
    std::unique_ptr<Link> m_link;
};
