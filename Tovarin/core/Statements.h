#pragma once

#include <QStringView>

#include <span>

// Each deck's statements: constant data, which the catalogue points at and never copies. The
// catalogue (Theme.cpp) puts them in order.
namespace Statements {

extern const std::span<const QStringView> flirtyStarters;
extern const std::span<const QStringView> dateNight;
extern const std::span<const QStringView> textingAndDms;
extern const std::span<const QStringView> partyAndPublic;
extern const std::span<const QStringView> firstKissesAndFirsts;
extern const std::span<const QStringView> togetherTime;
extern const std::span<const QStringView> confessions;
extern const std::span<const QStringView> travelCrushes;

} // namespace Statements
