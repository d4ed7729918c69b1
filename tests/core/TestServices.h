#pragma once

#include "ImpactSink.h"
#include "MemoryUserDefaults.h"
#include "Services.h"

#include <QList>

class RecordingImpactSink final : public ImpactSink
{
public:
    void impactOccurred(ImpactStyle::Value style) override { impacts.append(style); }
    QList<ImpactStyle::Value> impacts;
};

// A fresh in-memory store and a recording motor for the length of one test.
struct ScopedServices
{
    ScopedServices()
    {
        Services::setDefaults(&defaults);
        Services::setImpactSink(&impactSink);
    }
    ~ScopedServices()
    {
        Services::setDefaults(nullptr);
        Services::setImpactSink(nullptr);
    }
    ScopedServices(const ScopedServices &) = delete;
    ScopedServices &operator=(const ScopedServices &) = delete;

    MemoryUserDefaults defaults;
    RecordingImpactSink impactSink;
};
