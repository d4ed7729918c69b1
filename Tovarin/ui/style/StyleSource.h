#pragma once

#include "Theme.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What Style reads from C++ instead of saying it again: the look's rules the build's shadow
// painter shares (LookRules.h), and the rounded face as Fonts loaded it.
class StyleSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int defaultPixelSize READ defaultPixelSize CONSTANT)
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StyleSource(QObject *parent = nullptr);

    // The rounded face's default size, which is the descriptions'.
    [[nodiscard]] static int defaultPixelSize();

    // The look's name of a theme's or page's colour: Style has a property of that name.
    [[nodiscard]] Q_INVOKABLE static QString colourName(int named);
    // A sample card's glow, from its colours.
    [[nodiscard]] Q_INVOKABLE static QColor sampleGlow(
        const QList<QColor> &colours, const QColor &white, double opacity);
    // The rounded face's family for a weight.
    [[nodiscard]] Q_INVOKABLE static QString family(int weight);
};
