/*
 * Runs the store tool, whose path is set at build time, as real child processes and then checks
 * the plist file each one leaves on disk. One writer loops and is killed with SIGKILL at random
 * points. Two writers add keys at the same time. A holder is stopped with SIGTERM or SIGINT. After
 * each scenario, parsed reads the file through PropertyList and the test inspects the root map.
 * The looping writer reports its progress as one number per line, which waitForLines reads. The
 * random seed and round number appear in failure messages.
 */
#include "PropertyList.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

// The store seen from outside: real processes writing, killed, and racing each other.
class TestStoreProcesses : public QObject
{
    Q_OBJECT

    static constexpr int bound = 60000; // generous: a loaded CI machine under sanitizers

    static QString tool() { return QStringLiteral(STORETOOL_PATH); }

    // Gives nullopt when the file cannot be opened, for example before anything has been written.
    // Otherwise it gives the parsed root.
    static std::optional<QVariantMap> parsed(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return PropertyList::parse(f.readAll()).root;
    }

    // Reads whole lines from the process until it has printed `count` of them; the last one read.
    static qint64 waitForLines(QProcess &process, int count)
    {
        // Returns -1 if no new line arrives within bound. A line that is not a number reads as 0.
        qint64 last = 0;
        for (int seen = 0; seen < count;) {
            // Lines that are already buffered are read before waiting, because waitForReadyRead
            // blocks for new data even when whole lines are waiting. For example, with count 3,
            // output "5\n6\n" and then "7\n" returns 7.
            if (!process.canReadLine() && !process.waitForReadyRead(bound))
                return -1;
            while (process.canReadLine() && seen < count) {
                last = process.readLine().trimmed().toLongLong();
                ++seen;
            }
        }
        return last;
    }

private slots:
    void killedWriterLeavesACompleteFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.plist"_s);
        // The seed comes from the global generator, so each run uses a different kill schedule.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qint64 acknowledged = 0;
        // Each round starts a new writer on the file the previous kill left behind.
        for (int round = 0; round < 40; ++round) {
            QProcess writer;
            writer.start(tool(), { u"loop"_s, path });
            QVERIFY2(writer.waitForStarted(bound), qPrintable(writer.errorString()));
            // bounded(8) gives 0 to 7, so the test waits for 1 to 8 reported writes.
            const qint64 last = waitForLines(writer, 1 + int(random.bounded(8)));
            // The new writer must report a value past the last known one. A timeout result of -1
            // also fails here.
            QVERIFY2(last > acknowledged, qPrintable(u"seed %1 round %2"_s.arg(seed).arg(round)));
            // Let the next write get under way by a random amount before the kill.
            for (int spin = int(random.bounded(2000)); spin > 0; --spin)
                writer.canReadLine();
            ::kill(pid_t(writer.processId()), SIGKILL);
            // Reaps the killed writer before the file is read.
            QVERIFY(writer.waitForFinished(bound));
            acknowledged = last;

            const auto values = parsed(path);
            QVERIFY2(values,
                qPrintable(u"unparsable after kill, seed %1 round %2"_s.arg(seed).arg(round)));
            // A missing "n" reads as 0.
            const qint64 n = values->value(u"n"_s).toLongLong();
            // Either the version the writer last reported or a later one, never a mix.
            QVERIFY(n >= acknowledged);
            // All three values are derived from n, so a write that mixes two versions fails. For
            // example, n = 123 needs s "123" and a list of 24 copies of "123".
            QCOMPARE(values->value(u"s"_s).toString(), QString::number(n));
            QCOMPARE(values->value(u"list"_s).toList(),
                QVariantList(int(n % 50) + 1, QString::number(n)));
            // The next round's floor is what the file actually held, which may be later than the
            // last report.
            acknowledged = n;
        }
    }

    // Each writer stores keys from its prefix plus 0 to 39, with the index as the value. The final
    // file must hold every key from both writers.
    void twoWritersLoseNoKey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.plist"_s);
        constexpr int count = 40;
        QProcess a;
        QProcess b;
        a.start(tool(), { u"keys"_s, path, u"a"_s, QString::number(count) });
        b.start(tool(), { u"keys"_s, path, u"b"_s, QString::number(count) });
        QVERIFY(a.waitForFinished(bound) && b.waitForFinished(bound));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const auto values = parsed(path);
        QVERIFY(values);
        // Exactly 80 entries: none lost, none extra.
        QCOMPARE(values->size(), 2 * count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(values->value(u"a"_s + QString::number(i)).toLongLong(), i);
            QCOMPARE(values->value(u"b"_s + QString::number(i)).toLongLong(), i);
        }
    }

    void terminationSignalSaves_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("SIGINT") << SIGINT;
    }

    void terminationSignalSaves()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        // The subdirectory does not exist in the new temporary directory, so the save that follows
        // the signal also has to create it.
        const QString path = dir.filePath(u"tovarin/defaults.plist"_s);
        QProcess holder;
        holder.start(tool(), { u"hold"_s, path, u"review_questionCount"_s, u"42"_s });
        QVERIFY(holder.waitForStarted(bound));
        QVERIFY(holder.waitForReadyRead(bound));
        // The holder is only signalled after it prints "ready".
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        // The change is still only in memory: it is written an hour after it was made.
        QVERIFY(!QFile::exists(path));
        ::kill(pid_t(holder.processId()), signalNumber);
        QVERIFY(holder.waitForFinished(bound));
        // A normal exit with code 0 means the tool handled the signal and was not terminated by
        // it.
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder.exitCode(), 0);
        const auto values = parsed(path);
        QVERIFY(values);
        // The argument "42" must be stored as a 64-bit integer, not as a string.
        QCOMPARE(values->value(u"review_questionCount"_s), QVariant::fromValue<qint64>(42));
    }
};

QTEST_GUILESS_MAIN(TestStoreProcesses)
#include "tst_storeprocesses.moc"
