#include "PlistUserDefaults.h"

#include "PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::milliseconds lockTimeout { 8000 };
constexpr std::chrono::milliseconds lockRetry { 20 };

void writeToStandardError(const QString &line)
{
    const QByteArray bytes = "tovarin: " + line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The rename is only durable once the folder that holds the name is on disk too.
bool syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(folder);
    return true;
#endif
}

// Keeps other processes' writes out while held: flock on a file beside the settings. The kernel
// lets go of a dying holder's lock, so no lock outlives its process, and removing or failing to
// remove the file leaves nothing held. The holder removes the file before letting go, so a taker
// checks that the file it locked is still the one at the path.
class FileLock
{
public:
    explicit FileLock(const QString &path)
        : m_path(QFile::encodeName(path))
    { }
    ~FileLock() { unlock(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Empty on success, else what went wrong.
    QString lock(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0)
                return u"cannot open the lock file: %1"_s.arg(qt_error_string(errno));
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat held = {};
                struct stat atPath = {};
                if (::fstat(fd, &held) == 0 && ::stat(m_path.constData(), &atPath) == 0
                    && held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino) {
                    m_fd = fd;
                    return {};
                }
            } else if (const int error = errno; error != EWOULDBLOCK && error != EINTR) {
                ::close(fd);
                return u"cannot lock the lock file: %1"_s.arg(qt_error_string(error));
            }
            ::close(fd);
            if (std::chrono::steady_clock::now() >= deadline)
                return u"another process holds the lock"_s;
            std::this_thread::sleep_for(lockRetry);
        }
    }

    void unlock()
    {
        if (m_fd < 0)
            return;
        // While held, the file at the path is ours: no one else removes it.
        ::unlink(m_path.constData());
        // Let go before the close, so that a close that fails cannot keep it held.
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }

private:
    const QByteArray m_path;
    int m_fd = -1;
};

} // namespace

PlistUserDefaults::PlistUserDefaults(QString filePath)
    : PlistUserDefaults(std::move(filePath), {})
{ }

PlistUserDefaults::PlistUserDefaults(QString filePath, Options options)
    : m_filePath(std::move(filePath))
    , m_options(std::move(options))
{
    Disk disk = readFile();
    switch (disk.outcome) {
    case ReadOutcome::Missing:
        break;
    case ReadOutcome::Read:
        m_values = std::move(disk.values);
        break;
    case ReadOutcome::Corrupt:
        // Never write over a file we could not keep a copy of.
        m_persistent = moveAside(disk.problem);
        break;
    case ReadOutcome::Unreadable:
        m_persistent = false;
        report(u"cannot read %1 (%2); settings are kept in memory for this run and not saved"_s.arg(
            m_filePath, disk.problem));
        break;
    }
    if (m_persistent)
        m_writer = std::thread([this] { writerLoop(); });
}

PlistUserDefaults::~PlistUserDefaults()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

QString PlistUserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QCoreApplication::applicationName() + u"/defaults.plist"_s;
}

QVariant PlistUserDefaults::object(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

void PlistUserDefaults::setObject(const QString &key, const QVariant &value)
{
    {
        std::lock_guard lock(m_mutex);
        m_values.insert(key, value);
        if (!m_persistent)
            return;
        if (m_pending.isEmpty())
            m_pendingSince = std::chrono::steady_clock::now();
        m_pending.insert(key, value);
        ++m_changes;
    }
    m_wake.notify_all();
}

bool PlistUserDefaults::sync()
{
    std::unique_lock lock(m_mutex);
    if (!m_persistent)
        return false;
    const quint64 target = m_changes;
    const quint64 attemptsBefore = m_attempts;
    m_urgent = true;
    m_wake.notify_all();
    m_written.wait(lock, [&] {
        return m_changesOnDisk >= target || (m_attempts > attemptsBefore && m_lastAttemptFailed);
    });
    return m_changesOnDisk >= target;
}

void PlistUserDefaults::flushSoon()
{
    {
        std::lock_guard lock(m_mutex);
        m_urgent = true;
    }
    m_wake.notify_all();
}

PlistUserDefaults::Disk PlistUserDefaults::readFile() const
{
    Disk disk;
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return disk;
    if (info.isDir()) {
        disk.outcome = ReadOutcome::Unreadable;
        disk.problem = u"it is a folder"_s;
        return disk;
    }
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        disk.outcome = file.error() == QFileDevice::OpenError && !file.exists()
            ? ReadOutcome::Missing
            : ReadOutcome::Unreadable;
        disk.problem = file.errorString();
        return disk;
    }
    const qint64 size = file.size();
    const QByteArray bytes = file.read(PropertyList::maxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        disk.outcome = ReadOutcome::Unreadable;
        disk.problem = file.errorString();
        return disk;
    }
    // QFile keeps quiet about an error that comes after part of the file was read: it looks like
    // the end of the file, and the part read would look corrupt.
    if (bytes.size() < qMin(size, PropertyList::maxFileSize + 1)) {
        disk.outcome = ReadOutcome::Unreadable;
        disk.problem = u"the read stopped %1 bytes into a file of %2"_s.arg(bytes.size()).arg(size);
        return disk;
    }
    if (bytes.size() > PropertyList::maxFileSize) {
        disk.outcome = ReadOutcome::Corrupt;
        disk.problem = u"larger than 8 MiB"_s;
        return disk;
    }
    auto parsed = PropertyList::parse(bytes);
    if (!parsed.root) {
        disk.outcome = ReadOutcome::Corrupt;
        disk.problem = parsed.error;
        return disk;
    }
    disk.outcome = ReadOutcome::Read;
    disk.values = std::move(*parsed.root);
    return disk;
}

bool PlistUserDefaults::moveAside(const QString &reason) const
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    QString target = m_filePath + u".corrupt-"_s + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_filePath + u".corrupt-"_s + stamp + u'-' + QString::number(n);
    if (QFile::rename(m_filePath, target)) {
        report(u"%1 is not a readable settings file (%2); moved it to %3 and started afresh"_s.arg(
            m_filePath, reason, target));
        return true;
    }
    report(u"%1 is not a readable settings file (%2) and could not be moved aside; it is left "
           "as it is and settings are not saved over it"_s.arg(m_filePath, reason));
    return false;
}

QString PlistUserDefaults::writeMerged(const QVariantMap &changes, QVariantMap *merged)
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return u"cannot create folder %1"_s.arg(folder);

    FileLock lock(m_filePath + u".lock"_s);
    if (QString problem = lock.lock(lockTimeout); !problem.isEmpty())
        return problem;
    Disk disk = readFile();
    if (disk.outcome == ReadOutcome::Unreadable)
        return u"cannot read the current file: %1"_s.arg(disk.problem);
    if (disk.outcome == ReadOutcome::Corrupt && !moveAside(disk.problem))
        return u"the current file could not be moved aside"_s;
    *merged = std::move(disk.values);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        merged->insert(it.key(), it.value());

    const QByteArray bytes = PropertyList::serialize(*merged);
    QSaveFile out(m_filePath);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const QString problem = out.errorString();
        out.cancelWriting();
        return problem;
    }
#ifdef Q_OS_UNIX
    if (::fsync(out.handle()) != 0) {
        out.cancelWriting();
        return u"cannot flush the file to disk"_s;
    }
#endif
    if (!out.commit())
        return out.errorString();
    syncFolder(folder);
    return {};
}

void PlistUserDefaults::writerLoop()
{
    std::unique_lock lock(m_mutex);
    bool failing = false;
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_urgent || !m_pending.isEmpty(); });
        if (!m_pending.isEmpty() && !m_urgent && !m_stopping) {
            const auto due = m_pendingSince + m_options.writeDelay;
            m_wake.wait_until(lock, due, [&] { return m_stopping || m_urgent; });
        }
        m_urgent = false;
        if (m_pending.isEmpty()) {
            m_changesOnDisk = m_changes;
            m_written.notify_all();
            if (m_stopping)
                break;
            continue;
        }

        const QVariantMap batch = std::exchange(m_pending, {});
        const quint64 target = m_changes;
        lock.unlock();
        QVariantMap merged;
        const QString problem = writeMerged(batch, &merged);
        // One line for a run of failures, not one per retry.
        if (!problem.isEmpty() && !failing) {
            report(
                u"cannot save settings to %1 (%2); keeping them in memory and trying again"_s.arg(
                    m_filePath, problem));
        }
        lock.lock();
        failing = !problem.isEmpty();
        ++m_attempts;
        m_lastAttemptFailed = failing;
        if (!failing) {
            m_changesOnDisk = target;
            // Take in what other processes stored, except where this one has newer changes.
            for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
                if (!m_pending.contains(it.key()))
                    m_values.insert(it.key(), it.value());
            }
        } else {
            for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
                if (!m_pending.contains(it.key()))
                    m_pending.insert(it.key(), it.value());
            }
        }
        m_written.notify_all();
        if (failing) {
            if (m_stopping)
                break;
            m_wake.wait_for(lock, m_options.retryDelay, [&] { return m_stopping || m_urgent; });
        }
    }
}

void PlistUserDefaults::report(const QString &line) const
{
    if (m_options.report)
        m_options.report(line);
    else
        writeToStandardError(line);
}
