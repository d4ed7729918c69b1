#include "PlistUserDefaults.h"

#include "PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype mebibyte = 1024 * 1024;
constexpr std::chrono::milliseconds lockTimeout { 8000 };
constexpr std::chrono::milliseconds lockRetry { 20 };

// A new version is written to ".<name>.<random>.tmp" beside the file: hidden, and a name no
// player's copy is likely to have, so that stale ones can be told apart from the player's files.
constexpr qsizetype randomLength = 12;
const QByteArray temporarySuffix = ".tmp";

QByteArray temporaryPrefix(const QString &filePath)
{
    return '.' + QFile::encodeName(QFileInfo(filePath).fileName()) + '.';
}

bool isTemporaryName(const QByteArray &name, const QByteArray &prefix)
{
    if (name.size() != prefix.size() + randomLength + temporarySuffix.size()
        || !name.startsWith(prefix) || !name.endsWith(temporarySuffix))
        return false;
    const QByteArray random = name.mid(prefix.size(), randomLength);
    return std::all_of(random.cbegin(), random.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

QByteArray randomName(const QByteArray &prefix)
{
    static constexpr char letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = prefix;
    for (qsizetype i = 0; i < randomLength; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return name + temporarySuffix;
}

template<typename Call>
auto retryInterrupted(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

// Temporaries this process made but could not remove. The next write removes them, and saying so
// would be news of this run's own failure, already told.
class OwnLeftovers
{
public:
    static void add(const QByteArray &path)
    {
        std::lock_guard lock(mutex());
        paths().insert(path);
    }
    static bool take(const QByteArray &path)
    {
        std::lock_guard lock(mutex());
        return paths().remove(path);
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QSet<QByteArray> &paths()
    {
        static QSet<QByteArray> p;
        return p;
    }
};

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = retryInterrupted([&] { return ::write(fd, data, size_t(left)); });
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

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

// What is at a path, for the line that says it is not what was wanted.
QString fileKind(mode_t mode)
{
    if (S_ISREG(mode))
        return u"a file"_s;
    if (S_ISDIR(mode))
        return u"a folder"_s;
    if (S_ISFIFO(mode))
        return u"a FIFO (named pipe)"_s;
    if (S_ISSOCK(mode))
        return u"a socket"_s;
    if (S_ISCHR(mode))
        return u"a character device"_s;
    if (S_ISBLK(mode))
        return u"a block device"_s;
    return u"neither a file nor a folder"_s;
}

// mkdir -p that says why it could not.
QString makeFolders(const QByteArray &folder)
{
    struct stat info = {};
    if (::stat(folder.constData(), &info) == 0) {
        return S_ISDIR(info.st_mode)
            ? QString()
            : u"%1 is %2, not a folder"_s.arg(QFile::decodeName(folder), fileKind(info.st_mode));
    }
    if (errno != ENOENT)
        return u"cannot reach folder %1: %2"_s.arg(
            QFile::decodeName(folder), qt_error_string(errno));
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0) {
        if (QString problem = makeFolders(folder.left(slash)); !problem.isEmpty())
            return problem;
    }
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
        return u"cannot create folder %1: %2"_s.arg(
            QFile::decodeName(folder), qt_error_string(errno));
    return {};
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
            // Never a FIFO or a device in its place: that open could wait, or act.
            struct stat there = {};
            if (::stat(m_path.constData(), &there) == 0 && !S_ISREG(there.st_mode)) {
                return u"the lock file %1 is %2"_s.arg(
                    QFile::decodeName(m_path), fileKind(there.st_mode));
            }
            const int fd = ::open(
                m_path.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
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

    // On disk at once when the application quits, and soon when it leaves the foreground, where a
    // phone may end it without a word: wherever the store runs, whoever made it.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        QObject::connect(
            application, &QCoreApplication::aboutToQuit, &m_followsApplication, [this] { sync(); });
        if (auto *gui = qobject_cast<QGuiApplication *>(application)) {
            QObject::connect(gui, &QGuiApplication::applicationStateChanged, &m_followsApplication,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive)
                        flushSoon();
                });
        }
    }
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
    const QByteArray path = QFile::encodeName(m_filePath);
    const auto unreadable = [&disk](QString problem) {
        disk.outcome = ReadOutcome::Unreadable;
        disk.problem = std::move(problem);
        return disk;
    };
    const auto tooLarge = [&disk] {
        static_assert(PropertyList::maxFileSize % mebibyte == 0);
        disk.outcome = ReadOutcome::Corrupt;
        disk.problem = u"larger than %1 MiB"_s.arg(PropertyList::maxFileSize / mebibyte);
        return disk;
    };
    // What is there is looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device does whatever its driver does.
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0) {
        const int error = errno;
        // No file, a link that leads nowhere (a write creates what it names), or a file where
        // the folder should be (a write says so).
        if (error == ENOENT || error == ENOTDIR)
            return disk;
        return unreadable(reachProblem(error));
    }
    if (!S_ISREG(info.st_mode))
        return unreadable(u"it is %1, not a file"_s.arg(fileKind(info.st_mode)));
    const int fd = retryInterrupted(
        [&] { return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return disk;
        return unreadable(qt_error_string(error));
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // The name may have been pointed at something else since it was looked at.
    if (::fstat(fd, &info) != 0)
        return unreadable(qt_error_string(errno));
    if (!S_ISREG(info.st_mode))
        return unreadable(u"it is %1, not a file"_s.arg(fileKind(info.st_mode)));
    if (info.st_size > PropertyList::maxFileSize)
        return tooLarge();

    // One byte more than the file holds, to see its end; more if it grows meanwhile, up to one
    // byte past the largest file taken.
    constexpr qsizetype mostRead = PropertyList::maxFileSize + 1;
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = retryInterrupted(
            [&] { return ::read(fd, bytes.data() + got, size_t(bytes.size() - got)); });
        if (n < 0)
            return unreadable(qt_error_string(errno));
        if (n == 0)
            break;
        got += n;
        if (got == bytes.size()) {
            if (got >= mostRead)
                break;
            bytes.resize(qMin(2 * got, mostRead));
        }
    }
    bytes.truncate(got);
    // An error after part of the file was read can look like its end, and the part read would
    // look corrupt.
    if (got < qMin<qint64>(info.st_size, mostRead)) {
        return unreadable(
            u"the read stopped %1 bytes into a file of %2"_s.arg(got).arg(info.st_size));
    }
    if (bytes.size() > PropertyList::maxFileSize)
        return tooLarge();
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

QString PlistUserDefaults::reachProblem(int error) const
{
    // Permission denied on the way to the file is the folder's doing, and the folder is what the
    // player has to fix.
    if (error == EACCES) {
        const QString folder = QFileInfo(m_filePath).absolutePath();
        if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0) {
            return u"its folder %1 cannot be opened: %2"_s.arg(folder, qt_error_string(errno));
        }
    }
    return qt_error_string(error);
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
    if (QString problem = makeFolders(QFile::encodeName(QFileInfo(m_filePath).absolutePath()));
        !problem.isEmpty())
        return problem;

    FileLock lock(m_filePath + u".lock"_s);
    if (QString problem = lock.lock(lockTimeout); !problem.isEmpty())
        return problem;
    // Every writer holds the lock while its temporary exists, so any found now is stale.
    removeStaleTemporaries();
    Disk disk = readFile();
    if (disk.outcome == ReadOutcome::Unreadable)
        return u"cannot read the current file: %1"_s.arg(disk.problem);
    if (disk.outcome == ReadOutcome::Corrupt && !moveAside(disk.problem))
        return u"the current file could not be moved aside"_s;
    *merged = std::move(disk.values);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        merged->insert(it.key(), it.value());
    return replaceFile(PropertyList::serialize(*merged));
}

QString PlistUserDefaults::replaceFile(const QByteArray &bytes) const
{
    // Through a symlink to the file it names, so that a link the player made stays a link.
    QFileInfo target(m_filePath);
    for (int depth = 0; depth < 128 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    if (target.isSymLink())
        return u"too many symbolic links"_s;
    if (target.exists() && !target.isWritable())
        return u"%1 is read-only"_s.arg(target.filePath());

    const QString folder = target.absolutePath();
    const QByteArray prefix = QFile::encodeName(folder) + '/' + temporaryPrefix(m_filePath);
    struct stat existing = {};
    const bool exists = ::stat(QFile::encodeName(target.filePath()).constData(), &existing) == 0;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        temporary = randomName(prefix);
        // Private until it has the file's own permissions.
        fd = retryInterrupted([&] {
            return ::open(temporary.constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
        });
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return u"cannot create a file in %1: %2"_s.arg(folder, qt_error_string(errno));
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);

    QString problem;
    if (!writeAll(fd, bytes))
        problem = u"cannot write the new version: %1"_s.arg(qt_error_string(errno));
    else if (retryInterrupted([&] { return ::fsync(fd); }) != 0)
        problem = u"cannot flush the new version to disk: %1"_s.arg(qt_error_string(errno));
    // A close that fails after the fsync has lost nothing, and the descriptor is gone either way.
    ::close(fd);
    if (problem.isEmpty()) {
        const QByteArray path = QFile::encodeName(target.filePath());
        if (retryInterrupted([&] { return ::rename(temporary.constData(), path.constData()); })
            == 0) {
            syncFolder(folder);
            return {};
        }
        problem = u"cannot put the new version in place: %1"_s.arg(qt_error_string(errno));
    }
    if (retryInterrupted([&] { return ::unlink(temporary.constData()); }) != 0 && errno != ENOENT)
        OwnLeftovers::add(temporary);
    return problem;
}

void PlistUserDefaults::removeStaleTemporaries() const
{
    const QFileInfo info(m_filePath);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray prefix = temporaryPrefix(m_filePath);
    DIR *dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return;
    QList<QByteArray> names;
    // A listing cut short by an error leaves the rest to the next write.
    while (const dirent *entry = ::readdir(dir)) {
        if (const QByteArray name(entry->d_name); isTemporaryName(name, prefix))
            names.append(name);
    }
    ::closedir(dir);
    for (const QByteArray &name : std::as_const(names)) {
        const QByteArray path = folder + '/' + name;
        // The store only ever makes plain files: a symlink or folder by that name is not one of
        // its temporaries, and unlink would not follow a link in any case.
        struct stat entry = {};
        if (::lstat(path.constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
            continue;
        if (retryInterrupted([&] { return ::unlink(path.constData()); }) != 0) {
            if (errno == ENOENT)
                OwnLeftovers::take(path);
            continue;
        }
        if (!OwnLeftovers::take(path)) {
            report(
                u"removed %1, a temporary file left by an earlier save that did not finish"_s.arg(
                    QFile::decodeName(path)));
        }
    }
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
