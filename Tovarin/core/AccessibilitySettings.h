#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

// The player's own text size and motion preference, as the desktop reports them. Every text
// style on the screens is scaled by textScale; with animations off, springs, slides and fades
// land at once. Reported values come from outside the game, so each is checked before use.
class AccessibilitySettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double textScale READ textScale NOTIFY textScaleChanged)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY animationsEnabledChanged)

public:
    // The sizes every screen is laid out and tested for. GNOME offers 0.5 to 3; below 0.8 the
    // statements are hard to read across a table, above 2 a phone holds only a few words a line.
    static constexpr double minimumTextScale = 0.8;
    static constexpr double maximumTextScale = 2.0;

    explicit AccessibilitySettings(QObject *parent = nullptr);

    [[nodiscard]] double textScale() const { return m_textScale; }
    [[nodiscard]] bool animationsEnabled() const { return m_animationsEnabled; }

    // A reported text-size factor: a number in range is used as it is, one out of range is
    // clamped, anything else (not a number, zero, negative, infinite) leaves the size as it
    // was. The last two say one line on stderr naming `source`.
    void reportTextScale(const QVariant &reported, const QString &source);
    // A reported animation switch: only a Boolean counts.
    void reportAnimationsEnabled(const QVariant &reported, const QString &source);

    // The factor a report stands for, or none when it is to be ignored; `problem` says why a
    // value was clamped or ignored.
    [[nodiscard]] static std::optional<double> acceptedTextScale(
        const QVariant &reported, QString *problem = nullptr);

    // For tests and for the desktop's own fallbacks, which are known to be sound.
    void setTextScale(double scale);
    void setAnimationsEnabled(bool enabled);

signals:
    void textScaleChanged();
    void animationsEnabledChanged();

private:
    double m_textScale = 1.0;
    bool m_animationsEnabled = true;
};
