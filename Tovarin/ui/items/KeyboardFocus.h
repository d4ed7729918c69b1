#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the player is finding their way by keys: true from a key press until the next tap,
// click or touch. The focus ring shows only then, as on the desktops, so pointing and tapping
// look exactly as they would without a keyboard.
class KeyboardFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Game.keyboardFocus is the one instance")
    Q_PROPERTY(bool ringVisible READ ringVisible NOTIFY ringVisibleChanged FINAL)

public:
    explicit KeyboardFocus(QObject *parent = nullptr);

    // Watches every event that reaches `source` (the application, in the game).
    void watch(QObject *source);

    [[nodiscard]] bool ringVisible() const { return m_ringVisible; }
    // Whether `key` presses the control that has the keys: Return, Enter or Space.
    Q_INVOKABLE static bool presses(int key);

signals:
    void ringVisibleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setRingVisible(bool visible);

    bool m_ringVisible = false;
};
