#include "Services.h"

#include "ImpactSink.h"
#include "MemoryUserDefaults.h"

namespace {

// Everything here is used on the UI thread only.
struct Defaults
{
    MemoryUserDefaults store;
    SilentImpactSink sink;
};

Defaults &fallbacks()
{
    static Defaults d;
    return d;
}

UserDefaults *g_defaults = nullptr;
ImpactSink *g_sink = nullptr;

} // namespace

UserDefaults &Services::defaults()
{
    return g_defaults ? *g_defaults : fallbacks().store;
}

ImpactSink &Services::impactSink()
{
    return g_sink ? *g_sink : fallbacks().sink;
}

void Services::setDefaults(UserDefaults *defaults)
{
    g_defaults = defaults;
}

void Services::setImpactSink(ImpactSink *sink)
{
    g_sink = sink;
}
