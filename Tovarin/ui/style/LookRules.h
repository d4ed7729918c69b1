#pragma once

#include "Theme.h"

#include <QColor>
#include <QList>
#include <QMetaEnum>
#include <QString>

// How the look's file is read for what the rules name. The screens (through StyleSource) and the
// build's shadow painter read it alike, so a prepared shadow is the one a screen asks for.
namespace LookRules {

// The look file's name of a theme's or page's colour: its NamedColor name in lower case.
[[nodiscard]] inline QString colourName(NamedColor::Value named)
{
    return QString::fromLatin1(QMetaEnum::fromType<NamedColor::Value>().valueToKey(named))
        .toLower();
}

// A sample card's glow: its first colour, or white on a card with none, at the glow's opacity.
[[nodiscard]] inline QColor sampleGlow(
    const QList<QColor> &colours, const QColor &white, double opacity)
{
    QColor glow = colours.isEmpty() ? white : colours.first();
    // As QML's Qt.rgba takes it: a float.
    glow.setAlphaF(float(opacity));
    return glow;
}

} // namespace LookRules
