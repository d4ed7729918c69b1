#pragma once

#include "AccessibilitySettings.h"
#include "KeyboardFocus.h"
#include "RatingRequest.h"
#include "TovarinApp.h"

#include <QAccessible>
#include <QObject>
#include <QSize>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The window's surroundings, which the screens reach without being handed them: the game for the
// window to hand on to each screen, the rating request where the platform has the screens draw it,
// the statements' lead-in, the player's text size and motion preference, the window's chrome,
// whether keys or taps lead and whether a screen reader listens. Owned by C++.
class Game : public QObject, private QAccessible::ActivationObserver
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(TovarinApp *app READ app CONSTANT)
    Q_PROPERTY(RatingRequest *ratingRequest READ ratingRequest CONSTANT)
    Q_PROPERTY(QString statementLeadIn READ statementLeadIn CONSTANT)
    Q_PROPERTY(QSize windowSize READ windowSize CONSTANT)
    Q_PROPERTY(AccessibilitySettings *accessibility READ accessibility CONSTANT)
    Q_PROPERTY(KeyboardFocus *keyboardFocus READ keyboardFocus CONSTANT)
    // The window draws no title bar or frame: the platform's shell stands around it.
    Q_PROPERTY(bool edgeToEdge READ edgeToEdge CONSTANT)
    // What the device keeps clear under the content (a home indicator), in logical pixels.
    Q_PROPERTY(qreal safeAreaBottom READ safeAreaBottom CONSTANT)
    // An assistive technology such as a screen reader is following the screens.
    Q_PROPERTY(
        bool screenReaderListening READ screenReaderListening NOTIFY screenReaderListeningChanged)

public:
    // `edgeToEdge` and `safeAreaBottom`: what the platform says of the window's chrome and of
    // what the device keeps clear under the content.
    Game(TovarinApp *app, RatingRequest *ratingRequest, AccessibilitySettings *accessibility,
        bool edgeToEdge, qreal safeAreaBottom, QObject *parent = nullptr);
    ~Game() override;

    // The instance QML gets; set before the first QML engine loads anything.
    static void setInstance(Game *game);
    static Game *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] TovarinApp *app() const { return m_app; }
    [[nodiscard]] RatingRequest *ratingRequest() const { return m_ratingRequest; }
    [[nodiscard]] static QString statementLeadIn();
    // The size the window opens at: a phone's, in logical pixels.
    [[nodiscard]] static constexpr QSize windowSize()
    {
        return { TOVARIN_WINDOW_WIDTH, TOVARIN_WINDOW_HEIGHT };
    }
    [[nodiscard]] AccessibilitySettings *accessibility() const { return m_accessibility; }
    // Follows every input event of the application.
    [[nodiscard]] KeyboardFocus *keyboardFocus() { return &m_keyboardFocus; }

    [[nodiscard]] bool edgeToEdge() const { return m_edgeToEdge; }
    [[nodiscard]] qreal safeAreaBottom() const { return m_safeAreaBottom; }
    [[nodiscard]] bool screenReaderListening() const { return m_screenReaderListening; }

signals:
    void screenReaderListeningChanged();

private:
    void accessibilityActiveChanged(bool active) override;

    bool m_screenReaderListening = false;
    TovarinApp *m_app;
    RatingRequest *m_ratingRequest;
    AccessibilitySettings *m_accessibility;
    const bool m_edgeToEdge;
    const qreal m_safeAreaBottom;
    KeyboardFocus m_keyboardFocus;
};
