#pragma once

#include "AccessibilitySettings.h"
#include "RatingRequest.h"
#include "ServiceDoubles.h"
#include "TovarinApp.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QTranslator;
class QQmlEngine;

// What the screen tests drive from QML: the manual clock behind the deck's second phases, the
// store, the recorded haptics and review requests, and fresh launch states and rating requests.
// The impacts the screens' taps make, as the tests compare them; the screens themselves never
// name one.
namespace ImpactStyleForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ImpactStyle)
QML_NAMED_ELEMENT(ImpactStyle)
} // namespace ImpactStyleForeign

class TestServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The game's languages besides English, as the build lists them.
    Q_PROPERTY(QStringList languages READ languages CONSTANT)

public:
    explicit TestServices(QObject *parent = nullptr);
    ~TestServices() override;

    // One instance for every engine; each test file gets its own engine.
    static void setInstance(TestServices *services);
    static TestServices *create(QQmlEngine *, QJSEngine *);

    // The settings the screens read through Game, for every instance.
    static void setAccessibility(AccessibilitySettings *settings);

    // A fresh store, clock, queue and recordings, a foreground-active window, the default text
    // size and animations on.
    Q_INVOKABLE void reset();
    // As the desktop would report them, through the same checks.
    Q_INVOKABLE void setTextScale(double scale);
    Q_INVOKABLE void setAnimationsEnabled(bool enabled);
    // The game's texts in that language (one of languages), or English for ""; for windows made
    // after the call. False when there is no catalogue for it.
    Q_INVOKABLE bool setLanguage(const QString &code);
    [[nodiscard]] QStringList languages() const;
    // The catalogue's longest statement: { theme, index } of it in catalogue order.
    [[nodiscard]] Q_INVOKABLE QVariantMap longestStatement() const;
    // The first statement holding `word`: { theme, index } of it in catalogue order, or empty.
    [[nodiscard]] Q_INVOKABLE QVariantMap statementWith(const QString &word) const;
    Q_INVOKABLE void advance(int ms);
    [[nodiscard]] Q_INVOKABLE QDateTime now() const;

    [[nodiscard]] Q_INVOKABLE QVariantList impacts() const;
    Q_INVOKABLE void clearImpacts();
    [[nodiscard]] Q_INVOKABLE int reviewRequests() const;

    Q_INVOKABLE void setStored(const QString &key, const QVariant &value);
    [[nodiscard]] Q_INVOKABLE QVariant stored(const QString &key) const;

    // The game on the current doubles; gone at the next reset.
    Q_INVOKABLE TovarinApp *makeApp();
    // A request of its own, so a test never sees another test's; gone at the next reset.
    Q_INVOKABLE RatingRequest *makeRatingRequest();
    // As the review scheduler asks it, into a foreground-active window.
    Q_INVOKABLE void requestReview(RatingRequest *request);

    // The window as drawn, in device pixels: { width, height, colours }, with the colour at each
    // point (logical pixels) averaged over the device pixels that cover that logical pixel.
    [[nodiscard]] Q_INVOKABLE QVariantMap grab(
        QQuickWindow *window, const QVariantList &points) const;

private:
    void dropMade();

    std::optional<ServiceDoubles> m_services;
    std::unique_ptr<QTranslator> m_translator;
    QList<QPointer<QObject>> m_made;
};
