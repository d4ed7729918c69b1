#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// A session bus of the test's own (session-bus.conf beside this file: nothing on it starts on
// demand), made this process's session bus before anything asks for one.
class PrivateSessionBus
{
public:
    ~PrivateSessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(m_bound);
    }

    // False, with error() saying why, when the bus did not come up within `bound` ms.
    bool start(const QString &config, int bound)
    {
        m_bound = bound;
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--config-file"), config });
        if (!m_daemon.waitForStarted(bound)
            || !QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, bound))
            return false;
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        if (m_address.isEmpty())
            return false;
        // Read by Qt and by GLib when something first asks for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        return true;
    }

    [[nodiscard]] QString address() const { return m_address; }
    [[nodiscard]] QString error() const
    {
        return m_daemon.errorString() + QLatin1Char(' ')
            + QString::fromUtf8(m_daemon.readAllStandardError());
    }

private:
    mutable QProcess m_daemon;
    QString m_address;
    int m_bound = 30000;
};
