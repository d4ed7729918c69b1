#pragma once

#include "UserDefaults.h"

#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The user-defaults store kept in an XML property list.
//
// Reads and writes work on memory; a writer thread puts changes on disk shortly after they are
// made, so a tap never waits for the disk. Each write re-reads the file under a lock and replaces
// only the keys this process changed, so other processes' keys and keys this app does not know
// survive. The file on disk is always a complete version: a new one replaces it by rename.
class PlistUserDefaults : public UserDefaults
{
public:
    using Reporter = std::function<void(const QString &line)>;

    struct Options
    {
        // How long a change may wait in memory, so that a burst of writes costs one file write.
        std::chrono::milliseconds writeDelay { 250 };
        // How long to wait before trying again after a failed write.
        std::chrono::milliseconds retryDelay { 2000 };
        // Where problems are told; one line each. Standard error by default.
        Reporter report;
    };

    explicit PlistUserDefaults(QString filePath);
    PlistUserDefaults(QString filePath, Options options);
    ~PlistUserDefaults() override;

    PlistUserDefaults(const PlistUserDefaults &) = delete;
    PlistUserDefaults &operator=(const PlistUserDefaults &) = delete;

    // ${XDG_CONFIG_HOME:-$HOME/.config}/<the application's name>/defaults.plist on Linux.
    [[nodiscard]] static QString standardFilePath();

    [[nodiscard]] QVariant object(const QString &key) const override;
    [[nodiscard]] QString filePath() const { return m_filePath; }
    // False when the file existed but could not be read: this run keeps its values in memory only.
    [[nodiscard]] bool isPersistent() const { return m_persistent; }

    // Writes every change made so far and waits for the result: for quitting.
    bool sync();
    // Asks for the pending changes to be written now, without waiting: for going to the background.
    void flushSoon();

protected:
    void setObject(const QString &key, const QVariant &value) override;

private:
    enum class ReadOutcome { Missing, Read, Corrupt, Unreadable };
    struct Disk
    {
        ReadOutcome outcome = ReadOutcome::Missing;
        QVariantMap values;
        QString problem;
    };

    // Never blocks: only a regular file is opened.
    [[nodiscard]] Disk readFile() const;
    // Why the file cannot be reached, from the errno of looking at it.
    [[nodiscard]] QString reachProblem(int error) const;
    bool moveAside(const QString &reason) const;
    // Empty on success, else what went wrong.
    QString writeMerged(const QVariantMap &changes, QVariantMap *merged);
    // Puts bytes in place as a new version; empty on success, else what went wrong.
    QString replaceFile(const QByteArray &bytes) const;
    // Only while holding the lock.
    void removeStaleTemporaries() const;
    void writerLoop();
    void report(const QString &line) const;

    const QString m_filePath;
    const Options m_options;
    bool m_persistent = true;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    QVariantMap m_values; // what reads see
    QVariantMap m_pending; // changes not yet on disk
    std::chrono::steady_clock::time_point m_pendingSince;
    quint64 m_changes = 0; // count of changes made
    quint64 m_changesOnDisk = 0; // count of changes known to be on disk
    quint64 m_attempts = 0; // finished write attempts
    bool m_lastAttemptFailed = false;
    bool m_urgent = false;
    bool m_stopping = false;
    std::thread m_writer;
    // Last, so that the application's signals stop reaching the store before anything it saves.
    QObject m_followsApplication;
};
