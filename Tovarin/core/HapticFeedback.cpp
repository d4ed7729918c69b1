#include "HapticFeedback.h"

#include "Services.h"
#include "UserDefaults.h"

using namespace Qt::StringLiterals;

bool HapticFeedback::isEnabled()
{
    const QVariant value = Services::defaults().object(u"hapticsEnabled"_s);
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
