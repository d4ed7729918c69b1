#include "PropertyList.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray errors;
    long faults = -1; // injected, as the preloaded tally counted them; -1 when it said nothing
};

struct Faults
{
    QStringList points;
    double probability = 0;
    quint32 seed = 0;
    // What a failed call sets errno to. libfiu would draw it at random, but from a source that
    // no seed fixes, and an EINTR that Qt retries changes the calls that follow.
    int error = EIO;
    // "rename:3": the tool kills itself with SIGKILL in place of its third rename.
    QString killAt = {};
};

} // namespace

// The store tool with its system calls failing at random under libfiu, as on a dying SD card or a
// full phone, or killed mid-write: whatever fails, the file stays one whole version, nothing sound
// is set aside as corrupt, a launch that cannot read never writes over what it could not read, and
// the next run saves at once and leaves the folder as it found it, but for the file and its lock.
class TestStoreFaults : public QObject
{
    Q_OBJECT

    static constexpr int bound = 120000; // each run; generous for a loaded machine under sanitizers

    QTemporaryDir m_dir { folderForRuns() };
    QTemporaryDir m_outside { folderForRuns() };

    // The faults come from the injector, not from the disk: a folder in memory, where there is
    // one, spares thousands of runs the disk's flushes.
    static QString folderForRuns()
    {
        const QFileInfo shm(u"/dev/shm"_s);
        const QString folder = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        return folder + u"/tst_storefaults-XXXXXX"_s;
    }

    QString path() const { return m_dir.filePath(u"defaults.plist"_s); }

    // The tool's "versions" mode: `versions` more versions of n, each saved at once.
    Run runTool(int versions, const Faults &faults = {}) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString tallyPath = m_dir.filePath(u"tally"_s);
        QFile::remove(tallyPath);
        if (!faults.points.isEmpty() || !faults.killAt.isEmpty()) {
            // What fiu-run -x sets, with the sanitizer runtime first where there is one: ASan
            // refuses to start when another preloaded library comes before it.
            env.insert(u"LD_PRELOAD"_s, QStringLiteral(FAULT_PRELOAD));
            env.insert(u"FIU_CTRL_FIFO"_s, QString());
            env.insert(u"FIU_PRNG_SEED"_s, QString::number(faults.seed));
            QStringList enable;
            for (const QString &point : faults.points) {
                enable << u"enable_random name=%1,probability=%2,failinfo=%3"_s.arg(point)
                              .arg(faults.probability)
                              .arg(faults.error);
            }
            env.insert(u"FIU_ENABLE"_s, enable.join(u'\n'));
            env.insert(u"FAULT_TALLY"_s, tallyPath);
            env.insert(u"FAULT_KILL_AT"_s, faults.killAt);
            // libfiu keeps what it was given until the process ends; the sanitizer must not call
            // that a leak, nor tell of the suppression on standard error.
            env.insert(u"LSAN_OPTIONS"_s,
                u"suppressions=%1:print_suppressions=0"_s.arg(QFINDTESTDATA("fiu-lsan.supp")));
        }
        tool.setProcessEnvironment(env);
        tool.start(
            QStringLiteral(STORETOOL_PATH), { u"versions"_s, path(), QString::number(versions) });
        Run run;
        run.finished = tool.waitForStarted(bound) && tool.waitForFinished(bound);
        if (!run.finished) {
            tool.kill();
            tool.waitForFinished(bound);
        }
        run.status = tool.exitStatus();
        run.exitCode = tool.exitCode();
        run.errors = tool.readAllStandardError();
        QFile tally(tallyPath);
        if (tally.open(QIODevice::ReadOnly))
            run.faults = tally.readAll().trimmed().toLong();
        return run;
    }

    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Everything in the folder but the tally: hidden names and links included.
    QStringList entries() const
    {
        QStringList names
            = QDir(m_dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::Name);
        names.removeAll(u"tally"_s);
        return names;
    }

    // The player's own files, there before any run: a copy with a six-letter suffix, a file set
    // aside earlier, and a link by the very name of the store's temporaries to a file elsewhere.
    static inline const QMap<QString, QByteArray> planted {
        { u"defaults.plist.backup"_s, "the player's copy" },
        { u"defaults.plist.corrupt-20240101T000000Z"_s, "set aside long ago" },
    };
    static inline const QString plantedLink = u".defaults.plist.PlantedLink0.tmp"_s;
    QString linkTarget() const { return m_outside.filePath(u"elsewhere.plist"_s); }

    bool plant() const
    {
        for (auto it = planted.cbegin(); it != planted.cend(); ++it) {
            QFile f(m_dir.filePath(it.key()));
            if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
                return false;
        }
        QFile target(linkTarget());
        return target.open(QIODevice::WriteOnly) && target.write("elsewhere") == 9
            && QFile::link(linkTarget(), m_dir.filePath(plantedLink));
    }

    // A failed check unless the planted files are as they were.
    void checkPlanted(const QString &where) const
    {
        for (auto it = planted.cbegin(); it != planted.cend(); ++it) {
            QFile f(m_dir.filePath(it.key()));
            QVERIFY2(f.open(QIODevice::ReadOnly) && f.readAll() == it.value(),
                qPrintable(u"%1: %2 is gone or changed"_s.arg(where, it.key())));
        }
        const QFileInfo link(m_dir.filePath(plantedLink));
        QVERIFY2(link.isSymLink() && link.symLinkTarget() == linkTarget(),
            qPrintable(u"%1: the planted link is gone or changed"_s.arg(where)));
        QFile target(linkTarget());
        QVERIFY2(target.open(QIODevice::ReadOnly) && target.readAll() == "elsewhere",
            qPrintable(u"%1: the file the planted link names is gone or changed"_s.arg(where)));
    }

    // What the folder holds beyond the file, its lock and the planted files.
    QStringList unexpected() const
    {
        QStringList names = entries();
        names.removeAll(u"defaults.plist"_s);
        names.removeAll(u"defaults.plist.lock"_s);
        names.removeAll(plantedLink);
        for (const QString &name : planted.keys())
            names.removeAll(name);
        return names;
    }

    // The store's temporary files: plain files of its own name.
    QStringList temporaries() const
    {
        static const QRegularExpression name(u"^\\.defaults\\.plist\\.[A-Za-z0-9]{12}\\.tmp$"_s);
        QStringList found;
        for (const QString &entry : entries()) {
            if (name.match(entry).hasMatch() && !QFileInfo(m_dir.filePath(entry)).isSymLink())
                found.append(entry);
        }
        return found;
    }

    // After a clean run: one line for each temporary an earlier run left, and the folder back to
    // the file, its lock and the planted files, all as they were. A failed check otherwise.
    void checkLeftClean(const QString &where, const Run &clean, qsizetype temporaries) const
    {
        QVERIFY2(removalLines(clean.errors) == temporaries,
            qPrintable(u"%1: %2 temporaries left, the clean run after: %3"_s.arg(where)
                           .arg(temporaries)
                           .arg(describe(clean))));
        QVERIFY2(unexpected().isEmpty(),
            qPrintable(u"%1: left in the folder: %2"_s.arg(where, unexpected().join(u", "_s))));
        checkPlanted(where);
    }

    static qsizetype removalLines(const QByteArray &errors)
    {
        qsizetype count = 0;
        for (const QByteArray &line : errors.split('\n'))
            count += line.startsWith("tovarin: removed ") ? 1 : 0;
        return count;
    }

    // n of the one whole version the file holds, with the key the tool never writes as it was;
    // a failed check otherwise.
    void checkVersion(const QString &keep, qint64 *n) const
    {
        const QByteArray bytes = fileBytes();
        const auto parsed = PropertyList::parse(bytes);
        QVERIFY2(parsed.root,
            qPrintable(u"the file does not parse (%1): %2"_s.arg(
                parsed.error, QString::fromUtf8(bytes.left(300)))));
        const QVariantMap &values = *parsed.root;
        *n = values.value(u"n"_s).toLongLong();
        QCOMPARE(values.value(u"s"_s).toString(), QString::number(*n));
        QCOMPARE(
            values.value(u"list"_s).toList(), QVariantList(int(*n % 50) + 1, QString::number(*n)));
        QVERIFY2(values.value(u"keep"_s).toString() == keep,
            "the key no run writes is gone: the file was written over from an empty store");
    }

    // Version 0, and a key the tool never writes.
    bool startWith(const QString &keep) const
    {
        QFile f(path());
        const QByteArray bytes = PropertyList::serialize({ { u"n"_s, 0 }, { u"s"_s, u"0"_s },
            { u"list"_s, QVariantList { u"0"_s } }, { u"keep"_s, keep } });
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    static QString describe(const Run &run)
    {
        return u"exit %1 (%2), standard error: %3"_s.arg(run.exitCode)
            .arg(run.status == QProcess::NormalExit ? u"normal"_s : u"crash"_s)
            .arg(QString::fromUtf8(run.errors.right(1500)));
    }

    enum class Kill { FromOutside, AsATemporaryShows, AtACall };

    // Starts the tool's endless loop of saves, waits for a few, and kills it after a random spin
    // or as soon as a temporary file shows. The last version it reported saved.
    qint64 killLoop(QRandomGenerator &random, bool asATemporaryShows, const QString &where) const
    {
        QProcess writer;
        writer.start(QStringLiteral(STORETOOL_PATH), { u"loop"_s, path() });
        if (!writer.waitForStarted(bound)) {
            QTest::qFail(qPrintable(where + u": the tool did not start"_s), __FILE__, __LINE__);
            return -1;
        }
        qint64 acknowledged = -1;
        for (int lines = 1 + int(random.bounded(4)); lines > 0;) {
            if (!writer.canReadLine() && !writer.waitForReadyRead(bound)) {
                QTest::qFail(qPrintable(where + u": no version saved; "_s
                                 + QString::fromUtf8(writer.readAllStandardError())),
                    __FILE__, __LINE__);
                return -1;
            }
            while (lines > 0 && writer.canReadLine()) {
                acknowledged = writer.readLine().trimmed().toLongLong();
                --lines;
            }
        }
        if (asATemporaryShows) {
            // A save takes milliseconds at most; past that, the kill comes anyway.
            const QDeadlineTimer deadline(10000);
            while (temporaries().isEmpty() && !deadline.hasExpired()
                && writer.state() == QProcess::Running)
                writer.waitForReadyRead(0); // keeps its output from filling the pipe
        } else {
            for (int spin = int(random.bounded(2000)); spin > 0; --spin)
                writer.canReadLine();
        }
        if (writer.state() != QProcess::Running) {
            QTest::qFail(qPrintable(where + u": the tool stopped; "_s
                             + QString::fromUtf8(writer.readAllStandardError())),
                __FILE__, __LINE__);
            return -1;
        }
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished(bound);
        return acknowledged;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid() && m_outside.isValid()); }

    void init()
    {
        // Files and links only: nothing here makes a folder.
        const QDir dir(m_dir.path());
        for (const QString &name :
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            QVERIFY2(
                ::unlink(QFile::encodeName(dir.filePath(name)).constData()) == 0, qPrintable(name));
        }
        QVERIFY(plant());
    }

    // Each failure point, failing every time, reaches the store: the outcome shows it, or the
    // faults grow with the number of writes.
    void everyPointReachesTheStore_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("eachWrite");
        // 4: the file could not be read at launch, so nothing more was tried.
        QTest::addRow("open") << u"posix/io/oc/open"_s << 4 << false;
        QTest::addRow("read") << u"posix/io/rw/read"_s << 4 << false;
        // 3: the last version did not reach the disk.
        QTest::addRow("write") << u"posix/io/rw/write"_s << 3 << true;
        QTest::addRow("fsync") << u"posix/io/sync/fsync"_s << 3 << true;
        QTest::addRow("rename") << u"posix/io/dir/rename"_s << 3 << true;
        QTest::addRow("flock") << u"posix/io/lock/flock"_s << 3 << true;
        // Shrugged off: the file was flushed by the fsync before, a lock file left behind is held
        // by no one, and stale temporaries wait for the next write.
        QTest::addRow("close") << u"posix/io/oc/close"_s << 0 << true;
        QTest::addRow("unlink") << u"posix/io/dir/unlink"_s << 0 << true;
        QTest::addRow("opendir") << u"posix/io/dir/opendir"_s << 0 << true;
        QTest::addRow("readdir") << u"posix/io/dir/readdir"_s << 0 << true;
    }

    void everyPointReachesTheStore()
    {
        QFETCH(QString, point);
        QFETCH(int, exitCode);
        QFETCH(bool, eachWrite);
        constexpr int writes = 20;
        QVERIFY(startWith(u"kept"_s));
        const Run one = runTool(1, { { point }, 1.0, 1 });
        QVERIFY2(one.finished && one.status == QProcess::NormalExit && one.exitCode == exitCode,
            qPrintable(describe(one)));
        QVERIFY(one.faults > 0);
        const Run more = runTool(1 + writes, { { point }, 1.0, 1 });
        QVERIFY2(more.finished && more.status == QProcess::NormalExit && more.exitCode == exitCode,
            qPrintable(describe(more)));
        if (eachWrite)
            QVERIFY2(more.faults - one.faults >= writes,
                qPrintable(u"%1 faults in 1 write, %2 in %3"_s.arg(one.faults)
                               .arg(more.faults)
                               .arg(1 + writes)));
        qint64 n = -1;
        checkVersion(u"kept"_s, &n);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(n, exitCode == 0 ? 2 + writes : 0);
    }

    void randomFaults_data()
    {
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<double>("probability");
        QTest::addColumn<int>("error");
        QTest::addColumn<QList<quint32>>("seeds");
        QTest::addColumn<int>("versions");
        QTest::addColumn<int>("keepSize");

        const QString open = u"posix/io/oc/open"_s;
        const QString read = u"posix/io/rw/read"_s;
        const QString write = u"posix/io/rw/write"_s;
        const QString fsync = u"posix/io/sync/fsync"_s;
        const QString rename = u"posix/io/dir/rename"_s;
        const QString close = u"posix/io/oc/close"_s;
        const QString unlink = u"posix/io/dir/unlink"_s;
        const QString opendir = u"posix/io/dir/opendir"_s;
        const QString readdir = u"posix/io/dir/readdir"_s;
        const QString flock = u"posix/io/lock/flock"_s;
        const QStringList calls { open, read, write, fsync, rename, close, unlink, opendir, readdir,
            flock };
        for (const QString &call : calls) {
            QTest::addRow("%s", qPrintable(call.section(u'/', -1)))
                << QStringList { call } << 0.05 << EIO << QList<quint32> { 1, 2, 3 } << 120 << 4;
        }
        QTest::addRow("every call")
            << calls << 0.03 << EIO << QList<quint32> { 1, 2, 3, 4, 5, 6, 7, 8 } << 120 << 4;
        QTest::addRow("every call at 10 %%")
            << calls << 0.1 << EIO << QList<quint32> { 1, 2, 3, 4, 5, 6 } << 30 << 4;
        QTest::addRow("every call at 30 %%")
            << calls << 0.3 << EIO << QList<quint32> { 1, 2, 3, 4, 5, 6 } << 30 << 4;
        // Qt tries these calls again; the store's own must cope too.
        QTest::addRow("every call interrupted")
            << calls << 0.03 << EINTR << QList<quint32> { 1, 2, 3, 4 } << 100 << 4;
        QTest::addRow("a dying disk")
            << calls + QStringList { u"posix/io/rw/read/short"_s, u"posix/io/rw/write/short"_s }
            << 0.1 << EIO << QList<quint32> { 1, 2, 3, 4, 5, 6 } << 50 << (1 << 14);
        // A save that fails after its temporary file is made, and the removal of that file
        // failing too: each run's own are removed by a later write of the run, quietly, and the
        // next run removes the rest, one line each. Always, every save leaves one.
        QTest::addRow("rename and its clean-up always")
            << QStringList { rename, unlink } << 1.0 << EIO << QList<quint32> { 1 } << 10 << 4;
        QTest::addRow("renames and removals")
            << QStringList { rename, unlink } << 0.3 << EIO
            << QList<quint32> { 1, 2, 3, 4, 5, 6, 7, 8 } << 30 << 4;
        QTest::addRow("flushes and removals") << QStringList { fsync, unlink } << 0.3 << EIO
                                              << QList<quint32> { 1, 2, 3, 4 } << 30 << 4;
        QTest::addRow("closes and removals") << QStringList { close, unlink } << 0.3 << EIO
                                             << QList<quint32> { 1, 2, 3, 4 } << 30 << 4;
        QTest::addRow("the folder's listing and removals")
            << QStringList { opendir, readdir, rename, unlink } << 0.3 << EIO
            << QList<quint32> { 1, 2, 3, 4 } << 30 << 4;
        // The launch's read failing often: the store keeps to memory and never writes over the
        // file it could not read.
        QTest::addRow("launch reads") << QStringList { open, read } << 0.3 << EIO
                                      << QList<quint32> { 1, 2, 3, 4, 5, 6, 7, 8 } << 10 << 4;
        // A read that stops part of the way through the file and then fails looks, through QFile,
        // like the end of the file with no error: the part read must not pass for a corrupt file.
        // Seeds 2, 3 and 7 do just that, at launch or under the lock.
        QTest::addRow("reads failing midway")
            << QStringList { read, u"posix/io/rw/read/short"_s } << 0.3 << EIO
            << QList<quint32> { 2, 3, 7, 1, 4, 5 } << 10 << (1 << 16);
        QTest::addRow("writes failing midway")
            << QStringList { write, u"posix/io/rw/write/short"_s } << 0.3 << EIO
            << QList<quint32> { 1, 2, 3, 4, 5, 6 } << 10 << (1 << 16);
    }

    // Each seed from version 0: a run under faults, then a clean run, the file checked after each
    // and the folder after the clean run.
    void randomFaults()
    {
        QFETCH(QStringList, points);
        QFETCH(double, probability);
        QFETCH(int, error);
        QFETCH(QList<quint32>, seeds);
        QFETCH(int, versions);
        QFETCH(int, keepSize);
        const QString keep(keepSize, u'k');
        // Where standard error is not failing too, a launch that cannot read says one line.
        const bool outputCanFail = points.contains(u"posix/io/rw/write"_s);
        long faults = 0;
        int saved = 0;
        int unread = 0;
        qsizetype temporariesLeft = 0;
        for (const quint32 seed : seeds) {
            const QString where = u"seed %1"_s.arg(seed);
            init();
            QVERIFY(startWith(keep));
            const QByteArray before = fileBytes();
            const Run run = runTool(versions, { points, probability, seed, error });
            QVERIFY2(run.finished, qPrintable(where + u": the run hung"_s));
            QVERIFY2(run.status == QProcess::NormalExit
                    && (run.exitCode == 0 || run.exitCode == 3 || run.exitCode == 4),
                qPrintable(where + u": "_s + describe(run)));
            QVERIFY2(run.faults >= 0, qPrintable(where + u": no tally of faults"_s));
            faults += run.faults;

            qint64 n = -1;
            checkVersion(keep, &n);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(n >= 0 && n <= versions, qPrintable(u"%1: n is %2"_s.arg(where).arg(n)));
            if (run.exitCode == 0) {
                ++saved;
                QVERIFY2(n == versions,
                    qPrintable(u"%1: reported saved, but n is %2"_s.arg(where).arg(n)));
            }
            if (run.exitCode == 4) {
                ++unread;
                QVERIFY2(fileBytes() == before,
                    qPrintable(where + u": written over a file it could not read"_s));
                const QList<QByteArray> lines = run.errors.trimmed().split('\n');
                QVERIFY2(outputCanFail
                        || (lines.size() == 1 && lines.first().startsWith("tovarin: cannot read")),
                    qPrintable(where + u": "_s + describe(run)));
            }
            QVERIFY2(unexpected().filter(u".corrupt-"_s).isEmpty(),
                qPrintable(
                    u"%1: set aside as corrupt: %2"_s.arg(where, unexpected().join(u", "_s))));
            // The folder started clean: every temporary the run met was its own.
            QVERIFY2(removalLines(run.errors) == 0,
                qPrintable(where + u": told of removing its own temporary: "_s + describe(run)));
            checkPlanted(where);
            if (QTest::currentTestFailed())
                return;
            const qsizetype temporaries = this->temporaries().size();
            temporariesLeft += temporaries;

            // No lock left held, nothing in the way: a clean run saves at once, and takes away
            // what the faulted run left, saying so.
            const Run clean = runTool(1);
            QVERIFY2(clean.finished && clean.status == QProcess::NormalExit && clean.exitCode == 0,
                qPrintable(where + u", the clean run after: "_s + describe(clean)));
            const qint64 faulted = n;
            checkVersion(keep, &n);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(n, faulted + 1);
            checkLeftClean(where + u", after the clean run"_s, clean, temporaries);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(faults > 0, "no fault was injected");
        qInfo("%lld runs, %lld versions, %ld faults injected; %d saved the last version, %d could "
              "not read the file at launch, %lld temporary files left, all removed by the next run",
            qlonglong(seeds.size()), qlonglong(seeds.size()) * versions, faults, saved, unread,
            qlonglong(temporariesLeft));
    }

    void killedWrites_data()
    {
        QTest::addColumn<int>("kill");
        QTest::addColumn<int>("rounds");
        QTest::addRow("from outside, at a random moment") << int(Kill::FromOutside) << 10;
        QTest::addRow("from outside, as a temporary file shows")
            << int(Kill::AsATemporaryShows) << 10;
        // Every moment of a save can be reached this way, and the same seed reaches the same ones.
        QTest::addRow("at a random call of a save") << int(Kill::AtACall) << 35;
    }

    // The store tool saving version after version, killed; after each kill, a clean run leaves
    // the folder as it was. The seed is random unless STOREFAULTS_SEED gives one; every failure
    // says it.
    void killedWrites()
    {
        QFETCH(int, kill);
        QFETCH(int, rounds);
        const quint32 seed = qEnvironmentVariableIsSet("STOREFAULTS_SEED")
            ? quint32(qEnvironmentVariableIntValue("STOREFAULTS_SEED"))
            : QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        // Large enough that a save takes a while, so that kills from outside can land in one.
        const QString keep(1 << 16, u'k');
        QVERIFY(startWith(keep));
        qint64 acknowledged = 0;
        qsizetype temporariesLeft = 0;
        for (int round = 0; round < rounds; ++round) {
            QString where = u"seed %1, round %2"_s.arg(seed).arg(round);
            QString call;
            if (kill == int(Kill::AtACall)) {
                // Each call in turn, at one of the first saves.
                static const QStringList calls { u"open"_s, u"read"_s, u"write"_s, u"fsync"_s,
                    u"close"_s, u"rename"_s, u"unlink"_s, u"flock"_s };
                call = calls.at(round % calls.size());
                const QString at = call + u':' + QString::number(1 + random.bounded(30));
                where += u", killed at "_s + at;
                const Run run = runTool(1000, { {}, 0, 0, EIO, at });
                QVERIFY2(run.finished && run.status == QProcess::CrashExit,
                    qPrintable(where + u": "_s + describe(run)));
            } else {
                acknowledged = killLoop(random, kill == int(Kill::AsATemporaryShows), where);
                if (QTest::currentTestFailed())
                    return;
            }

            qint64 n = -1;
            checkVersion(keep, &n);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(n >= acknowledged, qPrintable(u"%1: n is %2"_s.arg(where).arg(n)));
            const qsizetype temporaries = this->temporaries().size();
            // Killed in place of the rename that was to put it in place.
            if (call == u"rename")
                QVERIFY2(temporaries == 1, qPrintable(where));
            temporariesLeft += temporaries;

            const Run clean = runTool(1);
            QVERIFY2(clean.finished && clean.status == QProcess::NormalExit && clean.exitCode == 0,
                qPrintable(where + u", the clean run after: "_s + describe(clean)));
            checkVersion(keep, &n);
            if (QTest::currentTestFailed())
                return;
            acknowledged = n;
            checkLeftClean(where, clean, temporaries);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("seed %u: %d kills, %lld temporary files left, all removed by the clean run after",
            seed, rounds, qlonglong(temporariesLeft));
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
