#pragma once

#include "ImpactSink.h"

class UserDefaults;

// The one place that decides whether a control's tap plays an impact, and which.
class HapticFeedback
{
public:
    HapticFeedback(const UserDefaults &defaults, ImpactSink &sink);

    // The stored setting (StoredKeys::hapticsEnabled), read afresh on each call.
    [[nodiscard]] bool isEnabled() const;
    // One impact of this style, unless haptics are off.
    void impact(ImpactStyle::Value style);
    void softImpact();

private:
    const UserDefaults &m_defaults;
    ImpactSink &m_sink;
};
