#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

class AccessibilitySettings;
class QDBusMessage;
class QDBusPendingCallWatcher;

// Where a Linux desktop keeps the player's text size and motion preference: GNOME and Phosh
// hold `text-scaling-factor` and `enable-animations` in org.gnome.desktop.interface, which apps
// read, sandboxed or not, through the desktop portal's Settings interface, and follow through its
// SettingChanged signal. Without a portal, the font DPI the desktop gives Qt stands in for the
// text size. Nothing here ever holds the game up for longer than the first answer's short wait.
class DesktopSettings : public QObject
{
    Q_OBJECT

public:
    // A running portal answers within a few milliseconds; one that does not is not waited for.
    static constexpr int defaultFirstAnswerWaitMs = 100;
    // Changes heard within one 60 Hz frame are applied together, the last value of each key:
    // each text size costs the screens a full relayout, and a flood of them would keep the game
    // seconds behind.
    static constexpr int defaultChangeIntervalMs = 16;

    explicit DesktopSettings(AccessibilitySettings *settings,
        int firstAnswerWaitMs = defaultFirstAnswerWaitMs, QObject *parent = nullptr,
        int changeIntervalMs = defaultChangeIntervalMs);

    // Asks the portal, without waiting. Call as early as possible: the answer is on its way
    // while the rest of the app starts.
    void start();
    // Waits for the first answer until at most the first answer's wait after start(): the first
    // frame is then drawn at the player's size. A portal slower than that is heard later, as a
    // change.
    void awaitFirstAnswer();

private slots:
    void onSettingChanged(const QDBusMessage &message);

private:
    QDBusPendingCallWatcher *readAll(bool startPortal, int timeoutMs);
    void takeAnswer(const QDBusPendingCallWatcher &answer, bool startedPortal);
    void useFallback();
    void apply(const QString &key, const QVariant &value);
    void applyChanges();

    AccessibilitySettings *m_settings;
    int m_firstAnswerWaitMs;
    QPointer<QDBusPendingCallWatcher> m_firstAnswer;
    // Changes heard and not yet applied, by key.
    QVariantMap m_changes;
    QTimer m_changeTimer;
};
