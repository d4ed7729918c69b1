#pragma once

#include <QObject>

// Impact styles, with the values the phone's impact generator takes.
namespace ImpactStyle {
Q_NAMESPACE
enum Value { Light = 0, Medium = 1, Heavy = 2, Soft = 3, Rigid = 4 };
Q_ENUM_NS(Value)
} // namespace ImpactStyle

// Where haptic impacts go: one call per impact. A desktop has no motor, so the default drops them.
class ImpactSink
{
public:
    virtual ~ImpactSink() = default;
    virtual void impactOccurred(ImpactStyle::Value style) = 0;
};

class SilentImpactSink final : public ImpactSink
{
public:
    void impactOccurred(ImpactStyle::Value) override { }
};
