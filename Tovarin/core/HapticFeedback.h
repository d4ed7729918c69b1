#pragma once

#include "ImpactSink.h"

// The one place that decides whether a control's tap plays an impact, and which.
namespace HapticFeedback {

// Only a stored Boolean false under "hapticsEnabled" turns haptics off; read afresh on each call.
[[nodiscard]] bool isEnabled();
// One impact of this style, unless haptics are off.
void impact(ImpactStyle::Value style);
void softImpact();

} // namespace HapticFeedback
