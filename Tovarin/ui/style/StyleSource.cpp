/*
 * Static forwards for QML's Style singleton: each returns what Fonts or LookRules gives, so QML
 * reads the values the C++ uses.
 */
#include "StyleSource.h"

#include "Fonts.h"
#include "LookRules.h"

StyleSource::StyleSource(QObject *parent)
    : QObject(parent)
{ }

int StyleSource::defaultPixelSize()
{
    return Fonts::defaultPixelSize;
}

// QML passes the enum as an int; it is cast back here.
QString StyleSource::colourName(int named)
{
    return LookRules::colourName(NamedColor::Value(named));
}

QColor StyleSource::sampleGlow(const QList<QColor> &colours, const QColor &white, double opacity)
{
    return LookRules::sampleGlow(colours, white, opacity);
}

QString StyleSource::family(int weight)
{
    return Fonts::family(weight);
}
