/*
 * Tests the start-up checks: which window system Qt would try and whether it can open a window,
 * which scale-factor variables are dropped, and which relative XDG paths are removed. Each case
 * sets only the variables it names through Environment, which records every variable the checks
 * read and puts each back when the case ends, so no case leaks into the next or into the runner's
 * own environment. initTestCase fills a temporary runtime folder with one listening Unix socket
 * and one bound but closed socket, so the Wayland cases have a compositor that answers and one
 * that does not.
 */
#include "PlatformStart.h"
#include "StartChecks.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The variables the checks read, set for one case and put back after it.
class Environment
{
public:
    // For each watched name, records whether it was set as well as its value, since qgetenv gives
    // an empty array both for an unset variable and for one set to empty.
    Environment()
    {
        for (const char *name : names())
            m_saved.append({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
    }
    // Because each test holds an Environment as a local, this runs however the test function
    // returns, including when a QCOMPARE fails and returns early; a variable that was set to empty
    // is set to empty again, not unset.
    ~Environment()
    {
        for (const auto &[name, set, value] : std::as_const(m_saved)) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    // Not copyable: each snapshot is put back by exactly one destructor.
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    // "NAME=value" entries; every other variable the checks read is unset.
    static void use(const QStringList &entries)
    {
        // Clears every watched variable first, so a case sees only the entries it lists.
        for (const char *name : names())
            qunsetenv(name);
        // Splits at the first '=' only: "QT_QPA_PLATFORM=xcb:nothing=1" sets QT_QPA_PLATFORM to
        // "xcb:nothing=1", and "QT_SCALE_FACTOR=" sets the variable to an empty value rather than
        // unsetting it.
        for (const QString &entry : entries)
            qputenv(entry.section(u'=', 0, 0).toLatin1(), entry.section(u'=', 1).toLocal8Bit());
    }

private:
    // Every variable the checks under test read; one missing here would keep the runner's value
    // during a case and not be restored after it.
    static QList<const char *> names()
    {
        return { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
            "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
            "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_DATA_DIRS",
            "XDG_CONFIG_DIRS" };
    }
    // One snapshot entry; set tells an unset variable from one set to an empty value.
    struct Saved
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

// Puts a program name in front of the given options, so the list has the shape of argv with the
// options from its second entry on.
QList<QByteArray> arguments(const QStringList &given)
{
    QList<QByteArray> list { "tovarin" };
    for (const QString &argument : given)
        list << argument.toLocal8Bit();
    return list;
}

} // namespace

class TestPlatformStart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    // -1 until initTestCase opens it; it keeps listening until cleanupTestCase, so every Wayland
    // case can reach it.
    int m_compositor = -1;

private slots:
    // A runtime folder with a socket someone listens on, as a compositor's, and one no one does.
    void initTestCase()
    {
        // Both socket files are made inside this folder, so it must exist before bind.
        QVERIFY(m_runtime.isValid());
        const QByteArray path = QFile::encodeName(m_runtime.filePath(u"wayland-live"_s));
        m_compositor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The zero-initialised address supplies the terminating NUL after the copied path, so the
        // path must be shorter than sun_path.
        std::copy(path.cbegin(), path.cend(), address.sun_path);
        QCOMPARE(::bind(m_compositor, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        // Nothing ever accepts on this socket; connects made by the checks wait in its backlog of
        // 4.
        QCOMPARE(::listen(m_compositor, 4), 0);

        // The socket file stays after close, but a connect to it is refused.
        const QByteArray dead = QFile::encodeName(m_runtime.filePath(u"wayland-dead"_s));
        const int gone = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un deadAddress = {};
        deadAddress.sun_family = AF_UNIX;
        std::copy(dead.cbegin(), dead.cend(), deadAddress.sun_path);
        QCOMPARE(::bind(gone, reinterpret_cast<sockaddr *>(&deadAddress), sizeof(deadAddress)), 0);
        // Bound and closed without listening: what a compositor that died leaves.
        ::close(gone);
    }

    // Closes the listener; both socket files go with the temporary folder when it is destroyed.
    void cleanupTestCase() { ::close(m_compositor); }

    // Which window systems Qt would try, and whether one of them can open a window; the first
    // words of the line when none can.
    void windowSystem_data()
    {
        // environment is applied through Environment::use, given holds command-line options, and
        // problem is the expected message prefix, or empty when a window can open.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("problem");
        const QString runtime = u"XDG_RUNTIME_DIR="_s + m_runtime.path();
        QTest::addRow("X display") << QStringList { u"DISPLAY=:0"_s } << QStringList() << QString();
        QTest::addRow("nothing") << QStringList() << QStringList() << u"DISPLAY is not set"_s;
        // A -display option on the command line takes the place of DISPLAY.
        QTest::addRow("-display given")
            << QStringList() << QStringList { u"-display"_s, u":3"_s } << QString();
        // A bare socket name in WAYLAND_DISPLAY is looked up in XDG_RUNTIME_DIR, where
        // wayland-live listens.
        QTest::addRow("compositor") << QStringList { runtime, u"WAYLAND_DISPLAY=wayland-live"_s }
                                    << QStringList() << QString();
        // An absolute WAYLAND_DISPLAY is used as it stands, with no XDG_RUNTIME_DIR set.
        QTest::addRow("compositor by path")
            << QStringList { u"WAYLAND_DISPLAY="_s + m_runtime.filePath(u"wayland-live"_s) }
            << QStringList() << QString();
        QTest::addRow("dead compositor")
            << QStringList { runtime, u"WAYLAND_DISPLAY=wayland-dead"_s } << QStringList()
            << u"no Wayland compositor answers"_s;
        // With the compositor dead, a set DISPLAY still lets the default choice fall back to X.
        QTest::addRow("dead compositor, X display")
            << QStringList { runtime, u"WAYLAND_DISPLAY=wayland-dead"_s, u"DISPLAY=:0"_s }
            << QStringList() << QString();
        // XDG_SESSION_TYPE=wayland makes Wayland expected even without WAYLAND_DISPLAY, and no
        // default socket exists in the runtime folder.
        QTest::addRow("Wayland session, default socket missing") << QStringList { runtime,
            u"XDG_SESSION_TYPE=wayland"_s } << QStringList() << u"no Wayland compositor answers"_s;
        // Naming a Wayland plugin (wayland-egl counts) leaves no X fallback, so DISPLAY does not
        // help.
        QTest::addRow("wayland asked, X display")
            << QStringList { runtime, u"QT_QPA_PLATFORM=wayland-egl"_s, u"DISPLAY=:0"_s }
            << QStringList() << u"no Wayland compositor answers"_s;
        // A ';' list is tried in order: Wayland fails, then xcb finds DISPLAY.
        QTest::addRow("wayland then xcb")
            << QStringList { runtime, u"QT_QPA_PLATFORM=wayland;xcb"_s, u"DISPLAY=:0"_s }
            << QStringList() << QString();
        // Wayland asked for with no runtime folder is reported as the missing XDG_RUNTIME_DIR.
        QTest::addRow("no runtime folder") << QStringList { u"QT_QPA_PLATFORM=wayland"_s }
                                           << QStringList() << u"XDG_RUNTIME_DIR is not set"_s;
        QTest::addRow("offscreen needs nothing")
            << QStringList { u"QT_QPA_PLATFORM=offscreen"_s } << QStringList() << QString();
        // Plugin options after ':' are cut off, so "xcb:nothing=1" is checked as xcb and needs
        // DISPLAY.
        QTest::addRow("plugin options") << QStringList { u"QT_QPA_PLATFORM=xcb:nothing=1"_s }
                                        << QStringList() << u"DISPLAY is not set"_s;
        // Both -platform and --platform are read, and the later one wins: minimal needs no
        // display.
        QTest::addRow("the last -platform wins")
            << QStringList()
            << QStringList { u"-platform"_s, u"xcb"_s, u"--platform"_s, u"minimal"_s } << QString();
        // The command line overrides QT_QPA_PLATFORM, so xcb is checked instead of offscreen.
        QTest::addRow("-platform over the variable")
            << QStringList { u"QT_QPA_PLATFORM=offscreen"_s }
            << QStringList { u"-platform"_s, u"xcb"_s } << u"DISPLAY is not set"_s;
        // An unknown plugin is reported by name even though DISPLAY is set.
        QTest::addRow("no such plugin")
            << QStringList { u"DISPLAY=:0"_s } << QStringList { u"-platform"_s, u"bogus"_s }
            << u"there is no window system plugin \"bogus\""_s;
        // An unknown first entry is passed over when a later entry can start.
        QTest::addRow("no such plugin, then X")
            << QStringList { u"DISPLAY=:0"_s, u"QT_QPA_PLATFORM=bogus;xcb"_s } << QStringList()
            << QString();
    }

    void windowSystem()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, given);
        QFETCH(QString, problem);
        Environment saved;
        Environment::use(environment);
        // found is empty when a window system can start; otherwise it holds the message, compared
        // by prefix so the rest of the line is free to change.
        const auto found = PlatformStart::windowSystemProblem(arguments(given));
        if (problem.isEmpty()) {
            // On failure the unexpected message is printed.
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        } else {
            QVERIFY(found);
            QVERIFY2(found->startsWith(problem), qPrintable(*found));
        }
    }

    void scaleFactors_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        // kept says whether the variable is still set after the check; each dropped variable gives
        // exactly one line.
        QTest::addColumn<bool>("kept");
        QTest::addRow("2") << u"QT_SCALE_FACTOR"_s << u"2"_s << true;
        QTest::addRow("1.25") << u"QT_SCALE_FACTOR"_s << u"1.25"_s << true;
        // Zero, negatives, NaN and infinity are rejected, while 2 and 1.25 pass.
        QTest::addRow("0") << u"QT_SCALE_FACTOR"_s << u"0"_s << false;
        QTest::addRow("negative") << u"QT_SCALE_FACTOR"_s << u"-1"_s << false;
        QTest::addRow("NaN") << u"QT_SCALE_FACTOR"_s << u"nan"_s << false;
        QTest::addRow("infinite") << u"QT_SCALE_FACTOR"_s << u"inf"_s << false;
        // 1e9 is finite and positive but still rejected as too large.
        QTest::addRow("1e9") << u"QT_SCALE_FACTOR"_s << u"1e9"_s << false;
        QTest::addRow("a word") << u"QT_SCALE_FACTOR"_s << u"big"_s << false;
        // Set to an empty value, not unset; an empty factor is rejected.
        QTest::addRow("empty") << u"QT_SCALE_FACTOR"_s << QString() << false;
        // Per-screen factors are split at ';', either as NAME=factor or as bare factors in screen
        // order.
        QTest::addRow("per screen")
            << u"QT_SCREEN_SCALE_FACTORS"_s << u"HDMI-1=2;eDP-1=1.5"_s << true;
        QTest::addRow("per screen in order") << u"QT_SCREEN_SCALE_FACTORS"_s << u"1;2"_s << true;
        // One bad factor among several drops the whole variable.
        QTest::addRow("per screen, one 0")
            << u"QT_SCREEN_SCALE_FACTORS"_s << u"HDMI-1=2;eDP-1=0"_s << false;
    }

    void scaleFactors()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, kept);
        Environment saved;
        Environment::use({ variable + u'=' + value });
        const QStringList lines = StartChecks::ignoreBadScaleFactors();
        // The check itself unsets a rejected variable.
        QCOMPARE(qEnvironmentVariableIsSet(variable.toLatin1().constData()), kept);
        QCOMPARE(lines.size(), kept ? 0 : 1);
        // The line starts with the variable's name and '=', so the user sees which one was
        // dropped.
        if (!kept)
            QVERIFY2(lines.first().startsWith(variable + u'='), qPrintable(lines.first()));
    }

    void relativeXdgPaths_data()
    {
        QTest::addColumn<QStringList>("environment");
        // after lists NAME=value for what must remain or a bare NAME for what must be unset; lines
        // is how many lines the call returns.
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("lines");
        QTest::addRow("absolute") << QStringList { u"XDG_CONFIG_HOME=/home/p/.config"_s }
                                  << QStringList { u"XDG_CONFIG_HOME=/home/p/.config"_s } << 0;
        // "~/state" counts as relative: it does not start with '/', and nothing expands the tilde.
        QTest::addRow("relative") << QStringList { u"XDG_CONFIG_HOME=relative/config"_s,
            u"XDG_CACHE_HOME=/c"_s, u"XDG_STATE_HOME=~/state"_s }
                                  << QStringList { u"XDG_CONFIG_HOME"_s, u"XDG_CACHE_HOME=/c"_s,
                                         u"XDG_STATE_HOME"_s }
                                  << 2;
        // In a list only the relative entries go: "share", the empty entry and "./more" are
        // dropped, leaving "/usr/share", and a list with nothing left is unset. Two lines for
        // three dropped entries shows the count is one per variable changed.
        QTest::addRow("relative entries of a list")
            << QStringList { u"XDG_DATA_DIRS=share:/usr/share::./more"_s,
                   u"XDG_CONFIG_DIRS=etc/xdg"_s }
            << QStringList { u"XDG_DATA_DIRS=/usr/share"_s, u"XDG_CONFIG_DIRS"_s } << 2;
    }

    // Each relative path is removed before anything reads it (NAME alone: unset), one line each.
    void relativeXdgPaths()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, after);
        QFETCH(int, lines);
        Environment saved;
        Environment::use(environment);
        QCOMPARE(PlatformStart::ignoreRelativeXdgPaths().size(), lines);
        // Checks each listed variable against its final value, or that a bare NAME is unset.
        for (const QString &entry : after) {
            const QByteArray name = entry.section(u'=', 0, 0).toLatin1();
            if (entry.contains(u'='))
                QCOMPARE(qEnvironmentVariable(name.constData()), entry.section(u'=', 1));
            else
                QVERIFY2(!qEnvironmentVariableIsSet(name.constData()), name.constData());
        }
    }
};

// Runs without a GUI application object, so the test runner itself opens no window system.
QTEST_GUILESS_MAIN(TestPlatformStart)
#include "tst_platformstart.moc"
