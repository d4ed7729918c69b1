#include "PropertyList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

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
};

} // namespace

// The store tool with its system calls failing at random under libfiu, as on a dying SD card or a
// full phone: whatever fails, the file stays one whole version, nothing sound is set aside as
// corrupt, a launch that cannot read never writes over what it could not read, and the next run
// saves at once.
class TestStoreFaults : public QObject
{
    Q_OBJECT

    static constexpr int bound = 120000; // each run; generous for a loaded machine under sanitizers

    QTemporaryDir m_dir { folderForRuns() };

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
        if (!faults.points.isEmpty()) {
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

    QStringList others() const
    {
        QStringList names
            = QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeAll(u"defaults.plist"_s);
        names.removeAll(u"tally"_s);
        return names;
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

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QVERIFY(QFile::remove(m_dir.filePath(name)));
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
        QTest::addRow("linkat") << u"posix/io/dir/linkat"_s << 3 << true;
        QTest::addRow("flock") << u"posix/io/lock/flock"_s << 3 << true;
        // Shrugged off: the file was flushed by the fsync before, and a lock file left behind is
        // held by no one.
        QTest::addRow("fdatasync") << u"posix/io/sync/fdatasync"_s << 0 << true;
        QTest::addRow("close") << u"posix/io/oc/close"_s << 0 << true;
        QTest::addRow("unlink") << u"posix/io/dir/unlink"_s << 0 << true;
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

        const QStringList calls {
            u"posix/io/oc/open"_s,
            u"posix/io/rw/read"_s,
            u"posix/io/rw/write"_s,
            u"posix/io/sync/fsync"_s,
            u"posix/io/sync/fdatasync"_s,
            u"posix/io/dir/rename"_s,
            u"posix/io/oc/close"_s,
            u"posix/io/dir/unlink"_s,
            u"posix/io/dir/linkat"_s,
            u"posix/io/lock/flock"_s,
        };
        for (const QString &call : calls) {
            QTest::addRow("%s", qPrintable(call.section(u'/', -1)))
                << QStringList { call } << 0.05 << EIO << QList<quint32> { 1, 2, 3 } << 120 << 4;
        }
        QTest::addRow("every call")
            << calls << 0.03 << EIO << QList<quint32> { 1, 2, 3, 4, 5, 6, 7, 8 } << 120 << 4;
        // Qt tries these calls again; the store's own fsync and flock must cope too.
        QTest::addRow("every call interrupted")
            << calls << 0.03 << EINTR << QList<quint32> { 1, 2, 3, 4 } << 100 << 4;
        QTest::addRow("a dying disk")
            << calls + QStringList { u"posix/io/rw/read/short"_s, u"posix/io/rw/write/short"_s }
            << 0.1 << EIO << QList<quint32> { 1, 2, 3, 4, 5, 6 } << 50 << (1 << 14);
        // The launch's read failing often: the store keeps to memory and never writes over the
        // file it could not read.
        QTest::addRow("launch reads")
            << QStringList { u"posix/io/oc/open"_s, u"posix/io/rw/read"_s } << 0.3 << EIO
            << QList<quint32> { 1, 2, 3, 4, 5, 6, 7, 8 } << 10 << 4;
        // A read that stops part of the way through the file and then fails looks, through QFile,
        // like the end of the file with no error: the part read must not pass for a corrupt file.
        // Seeds 2, 3 and 7 do just that, at launch or under the lock.
        QTest::addRow("reads failing midway")
            << QStringList { u"posix/io/rw/read"_s, u"posix/io/rw/read/short"_s } << 0.3 << EIO
            << QList<quint32> { 2, 3, 7, 1, 4, 5 } << 10 << (1 << 16);
        QTest::addRow("writes failing midway")
            << QStringList { u"posix/io/rw/write"_s, u"posix/io/rw/write/short"_s } << 0.3 << EIO
            << QList<quint32> { 1, 2, 3, 4, 5, 6 } << 10 << (1 << 16);
    }

    // Each seed from version 0: a run under faults, then a clean run, the file checked after each.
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
        int copiesLeft = 0;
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
            QVERIFY2(others().filter(u".corrupt-"_s).isEmpty(),
                qPrintable(u"%1: set aside as corrupt: %2"_s.arg(where, others().join(u", "_s))));

            // No lock left held, nothing in the way: a clean run saves at once.
            const Run clean = runTool(1);
            QVERIFY2(clean.finished && clean.status == QProcess::NormalExit && clean.exitCode == 0,
                qPrintable(where + u", the clean run after: "_s + describe(clean)));
            const qint64 faulted = n;
            checkVersion(keep, &n);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(n, faulted + 1);
            // A rename that fails, and then the removal of the temporary name it was to take away:
            // QSaveFile leaves a copy of that version behind, under its own name.
            QStringList left = others();
            const auto copies = left.removeIf([](const QString &name) {
                static const QRegularExpression temporary(u"^defaults\\.plist\\.[A-Za-z0-9]{6}$"_s);
                return temporary.match(name).hasMatch();
            });
            copiesLeft += int(copies);
            QVERIFY2(left.isEmpty(),
                qPrintable(u"%1: left in the folder: %2"_s.arg(where, left.join(u", "_s))));
        }
        QVERIFY2(faults > 0, "no fault was injected");
        qInfo("%lld runs, %lld versions, %ld faults injected; %d saved the last version, %d could "
              "not read the file at launch, %d temporary copies left",
            qlonglong(seeds.size()), qlonglong(seeds.size()) * versions, faults, saved, unread,
            copiesLeft);
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
