#include "HapticFeedback.h"

#include "Services.h"
#include "StoredKeys.h"
#include "UserDefaults.h"

bool HapticFeedback::isEnabled()
{
    const QVariant value = Services::defaults().object(StoredKeys::hapticsEnabled);
    if (value.typeId() != QMetaType::Bool)
        return true;
    return value.toBool();
}

void HapticFeedback::impact(ImpactStyle::Value style)
{
    if (!isEnabled())
        return;
    Services::impactSink().impactOccurred(style);
}

void HapticFeedback::softImpact()
{
    impact(ImpactStyle::Soft);
}
