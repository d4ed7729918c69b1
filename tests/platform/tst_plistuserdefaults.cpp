/*
 * Tests the property-list settings store through RawUserDefaults: values read back at once and
 * after a reopen, writes land on a timer, on sync and on destruction, and the file on disk is
 * handled with care. init gives each test a fresh temporary folder and a fresh Lines collector,
 * and open() uses a one-hour write delay unless a test wants the timer to fire, so writes happen
 * only on sync or destruction. Unparsable files are moved aside as timestamped .corrupt copies,
 * entries that are not regular files are left untouched while the store keeps values in memory,
 * and a failed save keeps the old file and is retried.
 */
#include "PlistUserDefaults.h"
#include "PropertyList.h"
#include "RawUserDefaults.h"
#include "StoredKeys.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Collects what the store tells the user; the writer thread reports too.
class Lines
{
public:
    // The lambda captures this, so the Lines object must outlive every store given the reporter;
    // m_linesStorage keeps it for the whole test.
    PlistUserDefaults::Reporter reporter()
    {
        return [this](const QString &line) {
            std::lock_guard lock(m_mutex);
            m_lines.append(line);
        };
    }
    // Returns a copy taken under the lock, so callers can index it while the writer thread keeps
    // appending.
    QStringList all() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// A missing or unreadable path reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The odd and bad files the store meets are the plist fuzzer's seeds as well: one copy, in its
// corpus.
QByteArray seed(const QString &name)
{
    // QFINDTESTDATA resolves the relative corpus path from the test's location; a seed that cannot
    // be read comes back empty.
    return readAll(QFINDTESTDATA(u"../fuzz/corpus/propertylist/"_s + name));
}

// Makes missing parent folders first, so a path under a fresh temporary folder can be written; a
// short write returns false.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that does not parse becomes a map with one "<unparsable>" key, so comparing it with
// expected contents fails visibly.
QVariantMap parsedFile(const QString &path)
{
    return PropertyList::parse(readAll(path))
        .root.value_or(QVariantMap { { u"<unparsable>"_s, 1 } });
}

// Only file names, matching "<name>.corrupt-*" in the file's own folder.
QStringList corruptCopies(const QString &path)
{
    const QFileInfo info(path);
    return info.dir().entryList({ info.fileName() + u".corrupt-*"_s }, QDir::Files);
}

// Everything in a folder: hidden names, links that lead nowhere, folders.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Names ending in ".tmp" of any kind, as listed by entries().
QStringList temporaries(const QString &folder)
{
    return entries(folder).filter(QRegularExpression(u"\\.tmp$"_s));
}

// Simulates a full disk: writes beyond this many bytes fail with EFBIG.
class FileSizeLimit
{
public:
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the process.
    // Only the soft limit changes, so the destructor can restore the saved limits.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old {};
};

using Store = RawUserDefaults<PlistUserDefaults>;

// The keys the game stores, spelled as in the file; wrong-types.plist holds exactly these.
const QStringList gameKeys = {
    u"hasCompletedOnboarding"_s,
    u"hapticsEnabled"_s,
    u"FavoriteQuestions"_s,
    u"review_installDate"_s,
    u"review_questionCount"_s,
    u"review_promptedAfterOnboarding"_s,
    u"review_promptedAfterTenQuestions"_s,
    u"review_promptedOnSecondDay"_s,
    u"review_lastPromptDate"_s,
};

} // namespace

class TestPlistUserDefaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to reporters through open(); m_linesStorage owns the object, and init replaces both
    // before every test.
    Lines *m_lines = nullptr;
    std::unique_ptr<Lines> m_linesStorage;

    // The tovarin folder does not exist in a fresh temporary folder until a helper or the store
    // makes it.
    QString path() const { return m_dir->filePath(u"tovarin/defaults.plist"_s); }
    // The default one-hour delay keeps the timer from writing during a test; the second option is
    // passed as zero.
    std::unique_ptr<Store> open(std::chrono::milliseconds delay = std::chrono::hours(1))
    {
        return std::make_unique<Store>(path(),
            PlistUserDefaults::Options {
                delay, std::chrono::milliseconds(0), m_lines->reporter() });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_linesStorage = std::make_unique<Lines>();
        m_lines = m_linesStorage.get();
    }

    void writesAreReadAtOnceAndKept()
    {
        // One millisecond short of a whole second: the date comes back with the 999 ms dropped, as
        // the addMSecs(-999) checks show.
        const QDateTime when(QDate(2070, 1, 1), QTime(0, 0, 1, 999), Qt::UTC);
        const BoolSetting b { u"b"_s };
        const IntegerSetting i { u"i"_s };
        const DateSetting d { u"d"_s };
        const ArraySetting l { u"l"_s };
        {
            auto store = open();
            store->setValue(b, true);
            // qint64's minimum must survive as an integer, both in memory and through the file.
            store->setValue(i, std::numeric_limits<qint64>::min());
            store->setValue(d, when);
            // Non-ASCII quotes check the text encoding both ways.
            store->setObject(u"s"_s, u"‘hi’"_s);
            // A repeated entry stays twice: lists keep their order and duplicates.
            store->setStringList(l.key, { u"x"_s, u"x"_s });
            // Visible before anything reaches the disk.
            QVERIFY(!QFile::exists(path()));
            QCOMPARE(store->value(b), true);
            QCOMPARE(store->value(i), std::numeric_limits<qint64>::min());
            QCOMPARE(store->value(d), when.addMSecs(-999));
            QCOMPARE(store->object(u"s"_s), QVariant(u"‘hi’"_s));
            QCOMPARE(store->value(l), QVariantList({ u"x"_s, u"x"_s }));
            QVERIFY(store->sync());
        }
        auto again = open();
        QCOMPARE(again->value(b), true);
        QCOMPARE(again->value(i), std::numeric_limits<qint64>::min());
        QCOMPARE(again->value(d), when.addMSecs(-999));
        QCOMPARE(again->object(u"s"_s), QVariant(u"‘hi’"_s));
        QCOMPARE(again->value(l), QVariantList({ u"x"_s, u"x"_s }));
        // A plain save reports no line.
        QCOMPARE(m_lines->all(), QStringList());
    }

    void writeLandsWithoutBeingAsked()
    {
        // A 50 ms delay: the value must reach the file without sync, polled for up to 20 seconds.
        auto store = open(std::chrono::milliseconds(50));
        store->setValue(StoredKeys::reviewQuestionCount, 3);
        QTRY_COMPARE_WITH_TIMEOUT(parsedFile(path()).value(u"review_questionCount"_s),
            QVariant::fromValue<qint64>(3), 20000);
    }

    void destructionWritesPendingChanges()
    {
        // The temporary store is destroyed at the end of this statement, and its destructor saves
        // before the file is read.
        open()->setValue(StoredKeys::hasCompletedOnboarding, true);
        QCOMPARE(parsedFile(path()).value(u"hasCompletedOnboarding"_s), QVariant(true));
    }

    void unknownValuesSurvive()
    {
        QVERIFY(writeAll(path(), seed(u"unknown-values.plist"_s)));
        const QVariantMap before = parsedFile(path());
        // The seed holds 10 top-level entries; the count catches a seed that failed to load.
        QCOMPARE(before.size(), 10);
        {
            auto store = open();
            store->setValue(StoredKeys::hasCompletedOnboarding, true);
            QVERIFY(store->sync());
            // Left unsynced, so the destructor's save must merge it with the unknown entries too.
            store->setValue(StoredKeys::reviewQuestionCount, 1);
        }
        QVariantMap expected = before;
        expected.insert(u"hasCompletedOnboarding"_s, true);
        expected.insert(u"review_questionCount"_s, QVariant::fromValue<qint64>(1));
        QCOMPARE(parsedFile(path()), expected);
        const QByteArray bytes = readAll(path());
        // Spellings the parser cannot keep as values are written back byte for byte: a leading
        // zero, an integer beyond the unsigned 64-bit range, and a date that is not one.
        QVERIFY(bytes.contains("<integer>010</integer>"));
        QVERIFY(bytes.contains("<integer>18446744073709551616</integer>"));
        QVERIFY(bytes.contains("<date>yesterday</date>"));
    }

    // Wrong types read as the default, and stay as they are through every rewrite.
    // A save replaces the file with a new one: the player's choice of who may read it stays.
    void saveKeepsTheFilesMode_data()
    {
        // Each mode is set on the file before the save and must be on the new file after it.
        QTest::addColumn<int>("mode");
        QTest::addRow("private") << 0600;
        QTest::addRow("group-readable") << 0640;
        QTest::addRow("world-readable") << 0644;
        // 0700 shows the execute bit is copied as well, not only read and write.
        QTest::addRow("owner read-write only, executable bit set by mistake") << 0700;
    }

    void saveKeepsTheFilesMode()
    {
        QFETCH(int, mode);
        QVERIFY(writeAll(path(), seed(u"unknown-values.plist"_s)));
        const QByteArray file = QFile::encodeName(path());
        QCOMPARE(::chmod(file.constData(), mode_t(mode)), 0);
        struct stat before = {};
        QCOMPARE(::stat(file.constData(), &before), 0);
        {
            auto store = open();
            store->setValue(StoredKeys::hasCompletedOnboarding, true);
            QVERIFY(store->sync());
        }
        struct stat after = {};
        QCOMPARE(::stat(file.constData(), &after), 0);
        // A new file took the old one's place, with its mode.
        QVERIFY(after.st_ino != before.st_ino);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file type.
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(parsedFile(path()).value(u"hasCompletedOnboarding"_s), QVariant(true));
    }

    void wrongTypesAreLeftAlone()
    {
        QVERIFY(writeAll(path(), seed(u"wrong-types.plist"_s)));
        const QVariantMap before = parsedFile(path());
        // QVariantMap keys come sorted, so the expected list is sorted before comparing.
        QCOMPARE(before.keys(), [] {
            auto k = gameKeys;
            k.sort();
            return k;
        }());
        auto store = open();
        // object() still returns the raw value, whatever its type.
        for (const QString &key : gameKeys)
            QVERIFY(store->object(key).isValid());
        // Each key read the way the game reads it: as if it were absent.
        QCOMPARE(store->value(StoredKeys::favoriteQuestions), std::nullopt);
        // hapticsEnabled reads true when unusable, unlike the other booleans, so its default is
        // on.
        QCOMPARE(store->value(StoredKeys::hapticsEnabled), true);
        QCOMPARE(store->value(StoredKeys::hasCompletedOnboarding), false);
        QCOMPARE(store->value(StoredKeys::reviewInstallDate), std::nullopt);
        QCOMPARE(store->value(StoredKeys::reviewLastPromptDate), std::nullopt);
        QCOMPARE(store->value(StoredKeys::reviewPromptedAfterOnboarding), false);
        QCOMPARE(store->value(StoredKeys::reviewPromptedAfterTenQuestions), false);
        QCOMPARE(store->value(StoredKeys::reviewPromptedOnSecondDay), false);
        QCOMPARE(store->value(StoredKeys::reviewQuestionCount), 0);
        // An unrelated save rewrites the file; the wrong-typed entries must come back unchanged,
        // with no corrupt copy and no line.
        store->setValue(BoolSetting { u"unrelated"_s }, true);
        QVERIFY(store->sync());
        QVariantMap after = parsedFile(path());
        after.remove(u"unrelated"_s);
        QCOMPARE(after, before);
        QCOMPARE(corruptCopies(path()), QStringList());
        QCOMPARE(m_lines->all(), QStringList());
    }

    void badFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An empty file counts as bad and is moved aside like the others.
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("NUL bytes") << QByteArray(4096, '\0');
        QTest::addRow("truncated XML") << seed(u"truncated.plist"_s);
        QTest::addRow("binary garbage") << QByteArray("\x7f"
                                                      "ELF\x02\x01\x01\x00\xff\xfe",
            10)
                                               .repeated(50);
        QTest::addRow("root array") << seed(u"root-array.plist"_s);
        // 100000 nested arrays must be rejected as a bad file, not parsed.
        QTest::addRow("100000-deep nesting") << "<plist><dict><key>k</key>"
                + QByteArray("<array>").repeated(100000) + QByteArray("</array>").repeated(100000)
                + "</dict></plist>";
        // An external entity would read as empty text and be saved back empty.
        QTest::addRow("external entity") << seed(u"external-entity.plist"_s);
        // The entity is not expanded: the file is treated as bad, so hasCompletedOnboarding does
        // not read as true.
        QTest::addRow("internal entity")
            << QByteArray("<!DOCTYPE plist [<!ENTITY yes \"<true/>\">]>\n"
                          "<plist><dict><key>hasCompletedOnboarding</key>&yes;</dict></plist>");
        // 9 << 20 bytes is 9 MiB of text; a file this large is treated as bad.
        QTest::addRow("9 MiB") << "<plist><dict><key>k</key><string>" + QByteArray(9 << 20, 'a')
                + "</string></dict></plist>";
    }

    void badFileIsMovedAside()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeAll(path(), bytes));
        auto store = open();
        // Still persistent: the bad file is moved away, leaving the path free for a new one.
        QVERIFY(store->isPersistent());
        QCOMPARE(store->object(u"k"_s), QVariant());
        QCOMPARE(store->object(u"hasCompletedOnboarding"_s), QVariant());

        const QStringList copies = corruptCopies(path());
        QCOMPARE(copies.size(), 1);
        // The copy's suffix is a UTC time in basic ISO 8601 form: eight digits of date, T, six
        // digits of time, Z.
        QVERIFY(copies.first().contains(QRegularExpression(u"corrupt-\\d{8}T\\d{6}Z$"_s)));
        // The copy keeps the bytes exactly, and the one line reported names it.
        QCOMPARE(readAll(QFileInfo(path()).dir().filePath(copies.first())), bytes);
        QCOMPARE(m_lines->all().size(), 1);
        QVERIFY(m_lines->all().first().contains(copies.first()));

        // The next save starts from empty: nothing of the bad file is merged back.
        store->setValue(StoredKeys::hasCompletedOnboarding, true);
        QVERIFY(store->sync());
        QCOMPARE(parsedFile(path()), QVariantMap({ { u"hasCompletedOnboarding"_s, true } }));
    }

    void secondBadFileKeepsTheFirst()
    {
        // Each open() moves the bad file aside and its store is destroyed at once; the second copy
        // must not replace the first.
        QVERIFY(writeAll(path(), "first"));
        open();
        QVERIFY(writeAll(path(), "second"));
        open();
        QStringList copies = corruptCopies(path());
        QCOMPARE(copies.size(), 2);
        QStringList contents;
        for (const QString &name : copies)
            contents << QString::fromLatin1(readAll(QFileInfo(path()).dir().filePath(name)));
        // Sorted by content, since the order of the copies' names is not checked.
        contents.sort();
        QCOMPARE(contents, QStringList({ u"first"_s, u"second"_s }));
    }

    // What stands where the file should be and is not one: never opened for a read that can
    // block or act, never written over nor moved. Root can read any file, so permissions cannot
    // make one unreadable here.
    void notAFileIsNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::addRow("folder") << u"folder"_s << u"a folder"_s;
        QTest::addRow("FIFO") << u"fifo"_s << u"a FIFO"_s;
        QTest::addRow("socket") << u"socket"_s << u"a socket"_s;
        // A link to /dev/zero: a read would never end, so what the link leads to must be checked,
        // not only the link.
        QTest::addRow("device through a link") << u"device"_s << u"a character device"_s;
        // A link to itself: resolving it fails with too many levels of symbolic links, and the
        // line says so.
        QTest::addRow("link loop") << u"loop"_s << u"symbolic links"_s;
    }

    void notAFileIsNeverWrittenOver()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
        const QByteArray at = QFile::encodeName(path());
        // The guard closes the listening socket on every exit, failed checks included.
        int listening = -1;
        const auto closeSocket = qScopeGuard([&] {
            if (listening >= 0)
                ::close(listening);
        });
        if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path()));
            QVERIFY(writeAll(path() + u"/inside"_s, "keep me"));
        } else if (kind == u"fifo") {
            // With no writer, a blocking open of it would wait for ever.
            QCOMPARE(::mkfifo(at.constData(), 0644), 0);
        } else if (kind == u"socket") {
            listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            // sun_path is small, so the temporary path must fit with room for its NUL.
            QVERIFY(size_t(at.size()) < sizeof(address.sun_path));
            std::copy(at.cbegin(), at.cend(), address.sun_path);
            QCOMPARE(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            QCOMPARE(::listen(listening, 1), 0);
        } else if (kind == u"device") {
            QVERIFY(QFile::link(u"/dev/zero"_s, path()));
        } else if (kind == u"loop") {
            QVERIFY(QFile::link(path(), path()));
        }
        struct stat before = {};
        // lstat describes the entry itself, not where a link leads, so a link's own inode and mode
        // are what is compared.
        QCOMPARE(::lstat(at.constData(), &before), 0);

        // Zero delay, so a write would be attempted at once rather than held for an hour.
        auto store = open(std::chrono::milliseconds(0));
        // Not persistent: values are kept in memory only, and every save fails.
        QVERIFY(!store->isPersistent());
        QCOMPARE(m_lines->all().size(), 1);
        QVERIFY2(m_lines->all().first().contains(u"cannot read"_s)
                && m_lines->all().first().contains(said),
            qPrintable(m_lines->all().first()));

        store->setValue(StoredKeys::reviewQuestionCount, 4);
        QCOMPARE(store->value(StoredKeys::reviewQuestionCount), 4);
        QVERIFY(!store->sync());
        // Destroying the store is the last chance to write; the entry must still be the same one
        // afterwards.
        store.reset();
        struct stat after = {};
        QCOMPARE(::lstat(at.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (kind == u"folder")
            QCOMPARE(readAll(path() + u"/inside"_s), QByteArray("keep me"));
        QCOMPARE(corruptCopies(path()), QStringList());
        QCOMPARE(temporaries(QFileInfo(path()).path()), QStringList());
        // Neither the failed sync nor the destruction adds a second line.
        QCOMPARE(m_lines->all().size(), 1);
    }

    void failedWriteKeepsOldFileAndRetries()
    {
        {
            auto first = open();
            first->setValue(StoredKeys::reviewQuestionCount, 1);
            // 200 characters of padding make the file far larger than the 64-byte limit below, so
            // every save in that block fails.
            first->setObject(u"padding"_s, QString(200, u'p'));
            QVERIFY(first->sync());
        }
        const QByteArray old = readAll(path());
        auto store = open();
        store->setValue(StoredKeys::reviewQuestionCount, 2);
        {
            // The limit holds only inside this block.
            FileSizeLimit full(64);
            QVERIFY(!store->sync());
            store->setValue(StoredKeys::reviewQuestionCount, 3);
            QVERIFY(!store->sync());
        }
        QCOMPARE(readAll(path()), old);
        // Each failed write took its temporary file with it.
        QCOMPARE(temporaries(QFileInfo(path()).path()), QStringList());
        // The latest value stays in memory through both failures.
        QCOMPARE(store->value(StoredKeys::reviewQuestionCount), 3);
        // Two failed saves give one line: a repeated failure is not reported again.
        QCOMPARE(m_lines->all().size(), 1);
        QVERIFY(m_lines->all().first().contains(u"cannot save"_s));

        // Once the limit is lifted the same store saves, and the padding read from the first file
        // is kept.
        QVERIFY(store->sync());
        QCOMPARE(
            parsedFile(path()).value(u"review_questionCount"_s), QVariant::fromValue<qint64>(3));
        QCOMPARE(parsedFile(path()).value(u"padding"_s), QVariant(QString(200, u'p')));
    }

    void folderThatCannotBeMadeFailsCleanly()
    {
        // A file where the folder should be.
        QVERIFY(writeAll(m_dir->filePath(u"tovarin"_s), "not a folder"));
        // The store's folder cannot be made because a file holds its name.
        auto store = open();
        store->setValue(StoredKeys::hasCompletedOnboarding, true);
        QVERIFY(!store->sync());
        QCOMPARE(store->value(StoredKeys::hasCompletedOnboarding), true);
        // The file in the folder's place is left as it was.
        QCOMPARE(readAll(m_dir->filePath(u"tovarin"_s)), QByteArray("not a folder"));
        QCOMPARE(m_lines->all().size(), 1);
        // What is wrong, not only what failed.
        QVERIFY2(m_lines->all().first().contains(u"is a file, not a folder"_s),
            qPrintable(m_lines->all().first()));
    }

    // Temporary files of the store's own name left by an earlier run are removed at the next
    // write, one line each; nothing of another name or kind, nor anything outside the folder.
    void staleTemporariesAreRemovedAndNothingElse()
    {
        const QString folder = QFileInfo(path()).path();
        const auto in = [&](const QString &name) { return folder + u'/' + name; };
        // Names the store counts as its own temporaries: a dot, the file's name, exactly 12
        // letters or digits, then ".tmp".
        const QStringList stale { u".defaults.plist.AbCdEfGh1234.tmp"_s,
            u".defaults.plist.000000000000.tmp"_s };
        // Near misses that must all survive: no leading dot, 11 characters, a '-', a trailing '~',
        // another file's name, and a corrupt copy.
        const QStringList files { u"defaults.plist.backup"_s, u"defaults.plist.Ab12Cd"_s,
            u"defaults.plist.corrupt-20240101T000000Z"_s, u"defaults.plist.AbCdEfGh1234.tmp"_s,
            u".defaults.plist.AbCdEfGh1234.tmp~"_s, u".defaults.plist.AbCdEfGh123.tmp"_s,
            u".defaults.plist.AbCdEfGh-234.tmp"_s, u".other.plist.AbCdEfGh1234.tmp"_s };
        for (const QString &name : stale + files)
            QVERIFY(writeAll(in(name), name.toUtf8()));
        // Of the store's name, but not the plain files it makes.
        QVERIFY(writeAll(in(u".defaults.plist.FolderFolder.tmp/inside"_s), "inside"));
        const QString outside = m_dir->filePath(u"outside.plist"_s);
        QVERIFY(writeAll(outside, "outside"));
        // Links with the store's temporary name pattern are left alone whether they lead outside,
        // inside or nowhere; only plain files are removed.
        const QMap<QString, QString> links {
            { u".defaults.plist.LinkOutside0.tmp"_s, outside },
            { u".defaults.plist.LinkInside00.tmp"_s, in(u"defaults.plist.backup"_s) },
            { u".defaults.plist.LinkNowhere0.tmp"_s, in(u"nowhere"_s) },
        };
        for (auto it = links.cbegin(); it != links.cend(); ++it)
            QVERIFY(QFile::link(it.value(), in(it.key())));
        // The same name one folder up is not the store's.
        const QString above = m_dir->filePath(stale.first());
        QVERIFY(writeAll(above, "above"));
        // The folder's entries before any save, compared entry by entry afterwards.
        const QStringList before = entries(folder);

        {
            auto store = open();
            store->setValue(StoredKeys::hasCompletedOnboarding, true);
            QVERIFY(store->sync());
            // The first save reports one line per stale file, each naming its full path.
            QCOMPARE(m_lines->all().size(), stale.size());
            for (const QString &name : stale) {
                QVERIFY2(m_lines->all().filter(in(name)).size() == 1,
                    qPrintable(m_lines->all().join(u'\n')));
            }
            // A second save by the same store removes and reports nothing more.
            store->setValue(StoredKeys::hasCompletedOnboarding, false);
            QVERIFY(store->sync());
        }
        QCOMPARE(m_lines->all().size(), stale.size());
        QStringList expected = before;
        for (const QString &name : stale)
            expected.removeOne(name);
        // The only new entry is the store's own file; no temporary of this run is left.
        expected.append(u"defaults.plist"_s);
        expected.sort();
        QCOMPARE(entries(folder), expected);
        for (const QString &name : files)
            QCOMPARE(readAll(in(name)), name.toUtf8());
        QCOMPARE(readAll(in(u".defaults.plist.FolderFolder.tmp/inside"_s)), QByteArray("inside"));
        for (auto it = links.cbegin(); it != links.cend(); ++it)
            QCOMPARE(QFileInfo(in(it.key())).symLinkTarget(), it.value());
        QCOMPARE(readAll(outside), QByteArray("outside"));
        QCOMPARE(readAll(above), QByteArray("above"));
    }

    // A link the player made to the file stays a link, and the file it names gets the new version.
    void linkedFileIsWrittenThrough()
    {
        const QString real = m_dir->filePath(u"elsewhere/real.plist"_s);
        QVERIFY(writeAll(real, PropertyList::serialize({ { u"kept"_s, true } })));
        QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
        // path() becomes a link to the real file in another folder.
        QVERIFY(QFile::link(real, path()));
        {
            auto store = open();
            QCOMPARE(store->value(BoolSetting { u"kept"_s }), true);
            store->setValue(StoredKeys::reviewQuestionCount, 7);
            QVERIFY(store->sync());
        }
        // Still a link to the same target after the save.
        QCOMPARE(QFileInfo(path()).symLinkTarget(), real);
        QCOMPARE(parsedFile(real),
            QVariantMap({ { u"kept"_s, true },
                { u"review_questionCount"_s, QVariant::fromValue<qint64>(7) } }));
        // No temporaries remain in the target's folder or in the link's.
        QCOMPARE(temporaries(QFileInfo(real).path()), QStringList());
        QCOMPARE(temporaries(QFileInfo(path()).path()), QStringList());
        QCOMPARE(m_lines->all(), QStringList());
    }

    // Two stores on one file, as two app processes would be: neither reverts the other's keys.
    void keysMergeAcrossStores()
    {
        // Both stores open before either writes, each with changes the other lacks.
        auto a = open();
        auto b = open();
        a->setValue(StoredKeys::reviewQuestionCount, 5);
        b->setValue(StoredKeys::hasCompletedOnboarding, true);
        QVERIFY(a->sync());
        // b saves after a; it must merge with a's keys on disk rather than write only its own
        // view.
        QVERIFY(b->sync());
        // a saves again after b; its older view must not undo hasCompletedOnboarding.
        a->setValue(StoredKeys::reviewPromptedOnSecondDay, true);
        QVERIFY(a->sync());
        const QVariantMap onDisk = parsedFile(path());
        QCOMPARE(onDisk.value(u"review_questionCount"_s), QVariant::fromValue<qint64>(5));
        QCOMPARE(onDisk.value(u"hasCompletedOnboarding"_s), QVariant(true));
        QCOMPARE(onDisk.value(u"review_promptedOnSecondDay"_s), QVariant(true));
        // And each sees what the other stored, once it has written.
        QCOMPARE(a->value(StoredKeys::hasCompletedOnboarding), true);
    }
};

// Runs without a GUI application object; QTRY_COMPARE still processes events while it waits.
QTEST_GUILESS_MAIN(TestPlistUserDefaults)
#include "tst_plistuserdefaults.moc"
