/*
 * Every impact first checks the stored haptics setting, read afresh each time, and only then
 * reaches the sink; softImpact is just impact with the Soft style.
 */
#include "HapticFeedback.h"

#include "StoredKeys.h"
#include "UserDefaults.h"

HapticFeedback::HapticFeedback(const UserDefaults &defaults, ImpactSink &sink)
    : m_defaults(defaults)
    , m_sink(sink)
{ }

bool HapticFeedback::isEnabled() const
{
    return m_defaults.value(StoredKeys::hapticsEnabled);
}

void HapticFeedback::impact(ImpactStyle::Value style)
{
    if (!isEnabled())
        return;
    m_sink.impactOccurred(style);
}

void HapticFeedback::softImpact()
{
    impact(ImpactStyle::Soft);
}
