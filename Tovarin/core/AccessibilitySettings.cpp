/*
 * Checks text-size and animation values reported from outside before they reach the stored
 * settings. reportTextScale runs acceptedTextScale, warns with any problem it names, and applies
 * what is accepted. The setters emit only on a real change.
 */
#include "AccessibilitySettings.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

AccessibilitySettings::AccessibilitySettings(QObject *parent)
    : QObject(parent)
{ }

std::optional<double> AccessibilitySettings::acceptedTextScale(
    const QVariant &reported, QString *problem)
{
    const auto say = [problem](const QString &text) {
        if (problem)
            *problem = text;
    };
    // Only numeric variant types pass; a string such as "1.5" is ignored, not converted.
    switch (reported.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        break;
    default:
        say(QStringLiteral("ignored: not a number"));
        return std::nullopt;
    }
    const double value = reported.toDouble();
    // NaN and the infinities fail isfinite; zero and negatives are not sizes.
    if (!std::isfinite(value) || value <= 0) {
        say(QStringLiteral("ignored: %1 is not a size").arg(value));
        return std::nullopt;
    }
    // For example, 3.0 becomes 2.0 with a note, while 1.2 passes and leaves `problem` untouched,
    // so reportTextScale warns about nothing.
    const double clamped = std::clamp(value, minimumTextScale, maximumTextScale);
    if (clamped != value)
        say(QStringLiteral("%1 is outside %2 to %3, using %4")
                .arg(value)
                .arg(minimumTextScale)
                .arg(maximumTextScale)
                .arg(clamped));
    return clamped;
}

void AccessibilitySettings::reportTextScale(const QVariant &reported, const QString &source)
{
    QString problem;
    const std::optional<double> scale = acceptedTextScale(reported, &problem);
    if (!problem.isEmpty())
        qWarning("tovarin: text size from %s: %s", qPrintable(source), qPrintable(problem));
    if (scale)
        setTextScale(*scale);
}

void AccessibilitySettings::reportAnimationsEnabled(const QVariant &reported, const QString &source)
{
    // Only a true Bool counts; an int 0 or 1, or the string "true", is ignored with a warning.
    if (reported.typeId() != QMetaType::Bool) {
        qWarning("tovarin: animation setting from %s: ignored: not a Boolean", qPrintable(source));
        return;
    }
    setAnimationsEnabled(reported.toBool());
}

void AccessibilitySettings::setTextScale(double scale)
{
    // qFuzzyCompare treats nearly equal factors as the same, so reporting the same size again
    // emits nothing.
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    emit textScaleChanged();
}

void AccessibilitySettings::setAnimationsEnabled(bool enabled)
{
    if (enabled == m_animationsEnabled)
        return;
    m_animationsEnabled = enabled;
    emit animationsEnabledChanged();
}
