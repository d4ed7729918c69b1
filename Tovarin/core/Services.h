#pragma once

class UserDefaults;
class ImpactSink;

// The platform services the rules reach without an owner to hand them in: the store every
// component reads and the haptic motor. Each starts at a working default (an in-memory store,
// no motor); the app entry puts the real ones in place, tests put their doubles in place.
namespace Services {

[[nodiscard]] UserDefaults &defaults();
[[nodiscard]] ImpactSink &impactSink();

// Null puts the default back.
void setDefaults(UserDefaults *defaults);
void setImpactSink(ImpactSink *sink);

} // namespace Services
