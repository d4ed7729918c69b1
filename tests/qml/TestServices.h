#pragma once

#include "RatingSheetPrompt.h"
#include "ServiceDoubles.h"
#include "TovarinApp.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// What the screen tests drive from QML: the manual clock behind the deck's second phases, the
// store, the recorded haptics and review requests, and fresh launch states and rating sheets.
class TestServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TestServices(QObject *parent = nullptr);
    ~TestServices() override;

    // One instance for every engine; each test file gets its own engine.
    static void setInstance(TestServices *services);
    static TestServices *create(QQmlEngine *, QJSEngine *);

    // A fresh store, clock, queue and recordings, and a foreground-active window.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void advance(int ms);
    [[nodiscard]] Q_INVOKABLE QDateTime now() const;

    [[nodiscard]] Q_INVOKABLE QVariantList impacts() const;
    Q_INVOKABLE void clearImpacts();
    [[nodiscard]] Q_INVOKABLE int reviewRequests() const;

    Q_INVOKABLE void setStored(const QString &key, const QVariant &value);
    [[nodiscard]] Q_INVOKABLE QVariant stored(const QString &key) const;

    // Launch state on the current store; gone at the next reset.
    Q_INVOKABLE TovarinApp *makeApp();
    // A sheet of its own, so a test never sees another test's; gone at the next reset.
    Q_INVOKABLE RatingSheetPrompt *makeRatingSheet();
    // As the review scheduler asks it, into a foreground-active window.
    Q_INVOKABLE void requestReview(RatingSheetPrompt *sheet);

    // The window as drawn, in device pixels: { width, height, colours }, with the colour at each
    // point (logical pixels) averaged over the device pixels that cover that logical pixel.
    [[nodiscard]] Q_INVOKABLE QVariantMap grab(
        QQuickWindow *window, const QVariantList &points) const;

private:
    void dropMade();

    std::optional<ScopedServices> m_services;
    QList<QPointer<QObject>> m_made;
};
